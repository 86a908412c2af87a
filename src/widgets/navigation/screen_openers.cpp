#include "widgets/navigation/screen_openers.h"

#include "foundation/log_service.h"

#include <QWidget>

namespace zentavo {

namespace {
// Stands in until the app shell installs its openers: a tap on a chip then only logs.
class UninstalledScreenOpeners final : public ScreenOpeners {
public:
    QCoro::Task<void> openMobileAvatarSettingsView(QWidget*, MobileAvatarSettingsArgs) override
    {
        missing(QStringLiteral("MobileAvatarSettingsView"));
        co_return;
    }
    QCoro::Task<void> openMobileModeView(QWidget*, MobileModeViewArguments) override
    {
        missing(QStringLiteral("MobileModeView"));
        co_return;
    }
    QCoro::Task<void> openMobileDeviceDetailScreen(QWidget*, QString, bool) override
    {
        missing(QStringLiteral("MobileDeviceDetailScreen"));
        co_return;
    }
    QCoro::Task<void> openSwitchProfileView(QWidget*, MobileSwitchProfileArgs) override
    {
        missing(QStringLiteral("SwitchProfileView"));
        co_return;
    }
    QCoro::Task<void> openMobileSwitchUserView(QWidget*) override
    {
        missing(QStringLiteral("MobileSwitchUserView"));
        co_return;
    }

private:
    static void missing(const QString& view)
    {
        LogService::instance().warnN(QStringLiteral("No screen openers installed; not opening ") + view);
    }
};

ScreenOpeners*& installedScreenOpeners()
{
    static ScreenOpeners* openers = nullptr;
    return openers;
}
} // namespace

namespace {
void screenOpenerNotOpened(const QString& view)
{
    LogService::instance().warnN(
        QStringLiteral("Not opening ") + view + QStringLiteral(": not available here"));
}
} // namespace

QCoro::Task<void> ScreenOpeners::openMobileAvatarSessionsOverlay(QWidget*, QString)
{
    screenOpenerNotOpened(QStringLiteral("MobileAvatarSessionsOverlay"));
    co_return;
}

QCoro::Task<void> ScreenOpeners::openSessionDetailDialog(QWidget*, QString)
{
    screenOpenerNotOpened(QStringLiteral("SessionDetailDialog"));
    co_return;
}

QCoro::Task<bool> ScreenOpeners::openMobilePinVerifyView(QWidget*, QStringList, std::optional<Avatar>)
{
    screenOpenerNotOpened(QStringLiteral("MobilePinVerifyView"));
    co_return false;
}

QCoro::Task<void> ScreenOpeners::openAvatarHistoryMapView(QWidget*, QString, bool)
{
    screenOpenerNotOpened(QStringLiteral("AvatarHistoryMapView"));
    co_return;
}

QCoro::Task<void> ScreenOpeners::openBlockUserDialog(QWidget*, Avatar, std::optional<ModeRule>)
{
    screenOpenerNotOpened(QStringLiteral("BlockUserDialog"));
    co_return;
}

QCoro::Task<void> ScreenOpeners::openAccessPassUserDialog(QWidget*, Avatar, std::optional<ModeRule>)
{
    screenOpenerNotOpened(QStringLiteral("AccessPassUserDialog"));
    co_return;
}

QCoro::Task<std::optional<QVariant>> ScreenOpeners::openView(
    QWidget*, QString view, QVariantMap, Presentation)
{
    LogService::instance().warnN(QStringLiteral("No view named ") + view + QStringLiteral(" to open"));
    co_return std::nullopt;
}

std::unique_ptr<QWidget> ScreenOpeners::makeView(const QString&, const QVariantMap&)
{
    return nullptr;
}

ScreenOpeners& ScreenOpeners::shared()
{
    static UninstalledScreenOpeners uninstalled;
    ScreenOpeners* openers = installedScreenOpeners();
    return openers ? *openers : uninstalled;
}

ScreenOpeners* ScreenOpeners::installed()
{
    return installedScreenOpeners();
}

void ScreenOpeners::setShared(ScreenOpeners* openers)
{
    installedScreenOpeners() = openers;
}

} // namespace zentavo
