#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class Device;

// The screens the desktop router opens, one maker each, filled in by the application's
// wiring. The router decides which one a route shows and what it is given.
struct DesktopPages {
    using Page = std::function<std::unique_ptr<QWidget>()>;

    Page splash;
    // The sign-in view: sign-up flag and sign-in hand-off id.
    std::function<std::unique_ptr<QWidget>(bool signUp, const std::optional<QString>& handoffId)> auth;
    Page postLogin;
    Page onboarding;
    // The set-up of the local device not yet registered.
    std::function<std::unique_ptr<QWidget>(const Device& device)> setupDevice;
    Page selectUser;
    // The parent area; its section comes from the desktop section stream.
    Page mainScreen;
    std::function<std::unique_ptr<QWidget>(const QString& avatarId)> avatarDetails;
    // The child's avatar settings, given the route's arguments as they are.
    std::function<std::unique_ptr<QWidget>(const QVariant& arguments)> mobileAvatarSettings;
};

} // namespace zentavo
