#pragma once

#include "foundation/document_map.h"
#include "model/avatar.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace zentavo {

// What the hub asks of the application shell above it: navigation, the sign-out
// confirmation and the blocking progress card, and ending a guided tour. The shell
// implements it and binds it at start-up; tests use a recording fake.
class HubShell {
public:
    // Where a child's sign-out leaves the desktop: it locks the screen and asks who is next.
    static inline const QString postLoginRoute = QStringLiteral("/desktop_post_login");

    virtual ~HubShell() = default;

    // Whether a navigator is mounted (sign-out needs one).
    virtual bool hasNavigator() const = 0;
    // Pops the root navigator to its first route; failures are ignored by the caller.
    virtual void popToFirstRoute() = 0;
    virtual void navigateToSplash() = 0;
    virtual void navigateToDashboard() = 0;
    virtual void replaceTo(const QString& route, const DocumentMap& arguments = {}) = 0;
    // The account sign-out confirmation with its 3 s countdown; true when confirmed.
    virtual QCoro::Task<bool> confirmSignOut() = 0;
    // A modal progress card that nothing but the next navigation removes.
    virtual void showBlockingProgress(const QString& text) = 0;
    virtual void clearGuide() = 0;
    // The PIN pad as a popup for the child, accepting only the PIN of the stored verifier;
    // true when it was entered, false when the pad was dismissed.
    virtual QCoro::Task<bool> showPinPad(QString pinVerifier, Avatar avatar) = 0;
    // An error toast after the current frame, when a navigator is mounted; nothing otherwise.
    virtual void showErrorToast(const QString& message) = 0;
};

} // namespace zentavo
