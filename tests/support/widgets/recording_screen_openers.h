#pragma once

#include "widgets/navigation/screen_openers.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace zentavo {

// Screen openers that show nothing and write down each call as "<view> <arguments>", e.g.
// "MobileModeView m1 0", "MobileDeviceDetailScreen d1 false" or
// "SwitchProfileView avatar=a1 current=a1 device=pc from=pc close=false viewOnly=false". Installed as the
// shared openers while it lives; the previous ones come back afterwards.
class RecordingScreenOpeners final : public ScreenOpeners {
public:
    RecordingScreenOpeners();
    ~RecordingScreenOpeners() override;
    RecordingScreenOpeners(const RecordingScreenOpeners&) = delete;
    RecordingScreenOpeners& operator=(const RecordingScreenOpeners&) = delete;

    QCoro::Task<void> openMobileAvatarSettingsView(QWidget* context, MobileAvatarSettingsArgs args) override;
    QCoro::Task<void> openMobileModeView(QWidget* context, MobileModeViewArguments args) override;
    QCoro::Task<void> openMobileDeviceDetailScreen(QWidget* context, QString deviceId, bool flag) override;
    QCoro::Task<void> openSwitchProfileView(QWidget* context, MobileSwitchProfileArgs args) override;
    QCoro::Task<void> openMobileSwitchUserView(QWidget* context) override;

    QStringList calls;
    // The context of the last call.
    QPointer<QWidget> lastContext;

private:
    ScreenOpeners* previous_;
};

} // namespace zentavo
