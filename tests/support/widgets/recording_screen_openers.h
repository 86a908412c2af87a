#pragma once

#include "widgets/navigation/screen_openers.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace zentavo {

// Screen openers that show nothing and write down each call as "<view> <arguments>", e.g.
// "MobileModeView m1 0" or "MobileDeviceDetailScreen d1 false". Installed as the shared
// openers while it lives; the previous ones come back afterwards.
class RecordingScreenOpeners final : public ScreenOpeners {
public:
    RecordingScreenOpeners();
    ~RecordingScreenOpeners() override;
    RecordingScreenOpeners(const RecordingScreenOpeners&) = delete;
    RecordingScreenOpeners& operator=(const RecordingScreenOpeners&) = delete;

    QCoro::Task<void> openMobileAvatarSettingsView(QWidget* context, MobileAvatarSettingsArgs args) override;
    QCoro::Task<void> openMobileModeView(QWidget* context, MobileModeViewArguments args) override;
    QCoro::Task<void> openMobileDeviceDetailScreen(QWidget* context, QString deviceId, bool flag) override;

    QStringList calls;
    // The context of the last call.
    QPointer<QWidget> lastContext;

private:
    ScreenOpeners* previous_;
};

} // namespace zentavo
