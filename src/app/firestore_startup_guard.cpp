#include "app/firestore_startup_guard.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/log_service.h"

#include <memory>

namespace zentavo {

FirestoreStartupGuard::FirestoreStartupGuard(AppSharedPreferences& preferences, ClearCaches clearCaches,
    LogService& log, Report report, ValueStreamController<AppLifecycleState>& lifecycle)
    : preferences_(preferences)
    , clearCaches_(std::move(clearCaches))
    , log_(log)
    , report_(std::move(report))
    , lifecycle_(lifecycle)
{
}

FirestoreStartupGuard::~FirestoreStartupGuard()
{
    dispose();
}

QCoro::Task<void> FirestoreStartupGuard::run()
{
    const qint64 count = preferences_.getStartupFailedCount();
    if (count >= clearFromCount) {
        Outcome<void> cleared = Outcome<void>::success();
        try {
            cleared = co_await clearCaches_();
        } catch (const std::exception& e) {
            cleared = Outcome<void>(Error(QStringLiteral("internal"), QString::fromUtf8(e.what())));
        }
        if (!cleared.ok()) {
            const QString text = clearFailedText + cleared.error().toString();
            log_.error(text);
            if (report_)
                report_(text);
        }
    }
    const qint64 next = count < clearFromCount ? count + 1 : 1;
    if (!co_await preferences_.setStartupFailedCount(next))
        log_.warnN(QStringLiteral("Firestore startup guard: the start count was not stored"));

    dispose();
    healthTimer_ = ClockSource::singleShot(healthyAfterMs, nullptr, [this] { markHealthy(); });
    // Only a hide from now on counts, not the state the window is already in.
    auto arming = std::make_shared<bool>(true);
    lifecycleListener_ = lifecycle_.listen([this, arming](const std::optional<AppLifecycleState>& state) {
        if (!*arming && state == AppLifecycleState::hidden)
            markHealthy();
    });
    *arming = false;
}

void FirestoreStartupGuard::markHealthy()
{
    dispose();
    // Nobody waits for the write; a failure only means the next start counts this one.
    preferences_.setStartupFailedCount(0).then([](bool) {});
}

void FirestoreStartupGuard::dispose()
{
    healthTimer_.cancel();
    if (lifecycleListener_) {
        lifecycle_.removeListener(*lifecycleListener_);
        lifecycleListener_.reset();
    }
}

bool FirestoreStartupGuard::isArmed() const
{
    return healthTimer_.isActive() || lifecycleListener_.has_value();
}

} // namespace zentavo
