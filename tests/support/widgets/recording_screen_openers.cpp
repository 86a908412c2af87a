#include "support/widgets/recording_screen_openers.h"

namespace zentavo {

RecordingScreenOpeners::RecordingScreenOpeners()
    : previous_(ScreenOpeners::installed())
{
    ScreenOpeners::setShared(this);
}

RecordingScreenOpeners::~RecordingScreenOpeners()
{
    if (ScreenOpeners::installed() == this)
        ScreenOpeners::setShared(previous_);
}

QCoro::Task<void> RecordingScreenOpeners::openMobileAvatarSettingsView(
    QWidget* context, MobileAvatarSettingsArgs args)
{
    lastContext = context;
    calls.append(QStringLiteral("MobileAvatarSettingsView %1 %2").arg(args.index).arg(args.avatarId));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openMobileModeView(QWidget* context, MobileModeViewArguments args)
{
    lastContext = context;
    calls.append(QStringLiteral("MobileModeView %1 %2").arg(args.modeId).arg(args.tabIndex));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openMobileDeviceDetailScreen(
    QWidget* context, QString deviceId, bool flag)
{
    lastContext = context;
    calls.append(QStringLiteral("MobileDeviceDetailScreen %1 %2")
                     .arg(deviceId, flag ? QStringLiteral("true") : QStringLiteral("false")));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openSwitchProfileView(
    QWidget* context, MobileSwitchProfileArgs args)
{
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    lastContext = context;
    calls.append(
        QStringLiteral("SwitchProfileView avatar=%1 current=%2 device=%3 from=%4 close=%5 viewOnly=%6")
            .arg(args.avatarId, args.currentAvatarId, args.deviceId.value_or(QStringLiteral("none")),
                args.currentDeviceId, flag(args.showClose), flag(args.viewOnly)));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openMobileSwitchUserView(QWidget* context)
{
    lastContext = context;
    calls.append(QStringLiteral("MobileSwitchUserView"));
    co_return;
}

} // namespace zentavo
