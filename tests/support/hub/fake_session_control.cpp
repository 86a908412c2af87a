#include "support/hub/fake_session_control.h"

namespace zentavo {

QCoro::Task<void> FakeSessionControl::toggleSession(bool start, std::optional<QString> reason)
{
    if (start) {
        ++starts_;
        journal_.record(QStringLiteral("session.start"));
        co_return;
    }
    stopReasons_.append(reason);
    journal_.record(QStringLiteral("session.stop:") + reason.value_or(QStringLiteral("<none>")));
}

QCoro::Task<Outcome<void>> FakeSessionControl::clearWebRules()
{
    journal_.record(QStringLiteral("session.clearWebRules"));
    co_return clearOutcome_;
}

} // namespace zentavo
