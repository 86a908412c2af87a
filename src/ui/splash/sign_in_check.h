#pragma once

#include "model/account.h"
#include "model/user.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace zentavo {

struct SplashServices;

// The part of the checks after a start or a sign-in that the web splash and the post-login
// check share: the current user through the sign-in service, then the selected account and
// the signed-in user (each listened to once, in either order), then whether the account
// still has to be onboarded. The answer comes as finished(), on a later turn than the
// publications it waited for, so the hub has settled the signed-in avatar with the user.
class SignInCheck : public QObject {
    Q_OBJECT

public:
    enum class Result { notSignedIn, toOnboard, onboarded };

    SignInCheck(const SplashServices& services, QObject* parent);

    // Runs the check (again, from the start, when called again).
    void start();

Q_SIGNALS:
    void finished(zentavo::SignInCheck::Result result);

private:
    QCoro::Task<void> run();
    void checkLater();
    QCoro::Task<void> check();

    const SplashServices& services_;
    std::optional<Account> account_;
    std::optional<User> user_;
    bool checked_ = false;
    int generation_ = 0;
};

} // namespace zentavo
