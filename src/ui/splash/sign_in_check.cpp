#include "ui/splash/sign_in_check.h"

#include "cloud/firebase_auth.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/auth_service.h"
#include "ui/splash/splash_services.h"

#include <QPointer>

namespace zentavo {

SignInCheck::SignInCheck(const SplashServices& services, QObject* parent)
    : QObject(parent)
    , services_(services)
{
}

void SignInCheck::start()
{
    ++generation_;
    account_.reset();
    user_.reset();
    checked_ = false;
    run().then([] {});
}

QCoro::Task<void> SignInCheck::run()
{
    const QPointer<SignInCheck> self = this;
    const int generation = generation_;
    const std::optional<AuthUser> current = services_.auth.currentUser();
    const std::optional<AuthUser> user = co_await services_.authService.handleUser(current);
    if (!self || generation != generation_)
        co_return;
    if (!user) {
        Q_EMIT finished(Result::notSignedIn);
        co_return;
    }
    // Each fires at once when its value is there, else on its next change.
    services_.hub.streams().selectedAccount.oneTimeListen(
        this, [this, generation](const std::optional<Account>& account) {
            if (generation != generation_)
                return;
            account_ = account;
            checkLater();
        });
    services_.holder.loggedUser().oneTimeListen(this, [this, generation](const std::optional<User>& user) {
        if (generation != generation_)
            return;
        user_ = user;
        checkLater();
    });
}

void SignInCheck::checkLater()
{
    // After the publication in progress: the hub publishes the signed-in user before its avatar.
    QMetaObject::invokeMethod(
        this, [this] { check().then([] {}); }, Qt::QueuedConnection);
}

QCoro::Task<void> SignInCheck::check()
{
    if (!account_ || !user_ || checked_)
        co_return;
    checked_ = true;
    const QPointer<SignInCheck> self = this;
    const int generation = generation_;
    const Account account = *account_;
    const User user = *user_;
    const std::optional<OnboardingEntity> onboarding
        = co_await services_.authService.isOnBoardRequiredNew(account, user);
    if (!self || generation != generation_)
        co_return;
    Q_EMIT finished(onboarding ? Result::toOnboard : Result::onboarded);
}

} // namespace zentavo

#include "moc_sign_in_check.cpp"
