#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// The web application's provider sign-in: a browser pop-up in which the person signs in with
// Google or Apple, which leaves the web application signed in. The desktop program has no such
// pop-up; only the web build provides one.
class ProviderSignInPopup {
public:
    static inline const QString google = QStringLiteral("google.com");
    static inline const QString apple = QStringLiteral("apple.com");

    // What the finished pop-up gave: the OAuth access token of the provider's credential and
    // the ID token of the user now signed in; either may be missing.
    struct Result {
        std::optional<QString> accessToken;
        std::optional<QString> idToken;
    };

    virtual ~ProviderSignInPopup() = default;

    // Signs in with the provider asking for the scopes; a closed pop-up or a refused sign-in
    // is an error.
    [[nodiscard]] virtual QCoro::Task<Outcome<Result>> signIn(QString providerId, QStringList scopes) = 0;
};

} // namespace zentavo
