#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

// The screens the web router opens, one maker each, filled in by the application's wiring.
// The router decides which one an address shows and what it is given.
struct WebPages {
    using Page = std::function<std::unique_ptr<QWidget>()>;

    // What a one-off e-mail action link carries.
    struct OneOffAction {
        std::optional<QString> email;
        std::optional<QString> deviceId;
        std::optional<QString> timestamp;
        std::optional<QString> action;
        std::optional<QString> hash;

        bool operator==(const OneOffAction&) const = default;
    };

    // The small spinner shown at the bare address.
    Page spinner;
    // The account settings in their general view.
    Page accountSettings;
    // The sign-in view: sign-up flag and sign-in hand-off id.
    std::function<std::unique_ptr<QWidget>(bool signUp, const std::optional<QString>& handoffId)> auth;
    Page onboarding;
    Page onboardingFinish;
    Page redirectToSettingsNotifications;
    std::function<std::unique_ptr<QWidget>(const OneOffAction& action)> oneOffAction;
    // The browser halves of the desktop program's sign-in; the hand-off id, "" when absent.
    std::function<std::unique_ptr<QWidget>(const QString& handoffId)> desktopGoogleLogin;
    std::function<std::unique_ptr<QWidget>(const QString& handoffId)> desktopAppleLogin;
    std::function<std::unique_ptr<QWidget>(
        const std::optional<QString>& handoffId, const std::optional<QString>& innerVerify)>
        confirmEmail;
    Page qrCodeEducation;
    // The web parent area; its section comes from the desktop section stream.
    Page mainScreen;
    std::function<std::unique_ptr<QWidget>(const QString& avatarId)> avatarDetails;
    // The child's avatar settings, given the route's arguments as they are.
    std::function<std::unique_ptr<QWidget>(const QVariant& arguments)> mobileAvatarSettings;
    // The staff console; it chooses its body from the web page path.
    Page superAdminDashboard;
    // Where every other address goes; it decides where to go next.
    Page splash;
};

} // namespace zentavo
