#pragma once

#include "widgets/navigation/screen_openers.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

namespace zentavo {

// The views the screen openers show, one maker each with the view's arguments, filled in by
// the app shell.
struct ScreenPages {
    template <class... Args> using Maker = std::function<std::unique_ptr<QWidget>(Args...)>;

    Maker<const MobileAvatarSettingsArgs&> mobileAvatarSettingsView;
    Maker<const MobileModeViewArguments&> mobileModeView;
    Maker<const QString& /* device id */, bool> mobileDeviceDetailScreen;
    Maker<const QString& /* avatar id */> mobileAvatarSessionsOverlay;
    Maker<const MobileSwitchProfileArgs&> switchProfileView;
    Maker<const QString& /* session id */> sessionDetailDialog;
    Maker<const QString& /* avatar id */, bool> avatarHistoryMapView;
    Maker<const Avatar&, const std::optional<ModeRule>&> blockUserDialog;
    Maker<const Avatar&, const std::optional<ModeRule>&> accessPassUserDialog;
    Maker<> mobileSwitchUserView;
    // The named views of other features (ScreenOpeners::openView and makeView), by name.
    QHash<QString, Maker<const QVariantMap&>> namedViews;
};

} // namespace zentavo
