#pragma once

#include "services/provider_sign_in_popup.h"

#include <QList>
#include <QPair>

#include <functional>

namespace zentavo {

// A pop-up that answers at once with the scripted result and records each request. The hook
// runs before a successful answer, to sign the web application in as a real pop-up would.
class FakeSignInPopup : public ProviderSignInPopup {
public:
    Outcome<Result> answer = Result {};
    std::function<QCoro::Task<void>()> onSignIn;
    QList<QPair<QString, QStringList>> requests;

    [[nodiscard]] QCoro::Task<Outcome<Result>> signIn(QString providerId, QStringList scopes) override
    {
        requests.append({ providerId, scopes });
        if (onSignIn && answer.ok()) {
            auto hook = onSignIn;
            co_await hook();
        }
        const Outcome<Result> result = answer;
        co_return result;
    }
};

} // namespace zentavo
