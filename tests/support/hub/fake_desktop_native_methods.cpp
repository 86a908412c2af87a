#include "support/hub/fake_desktop_native_methods.h"

namespace zentavo {

QCoro::Task<bool> FakeDesktopNativeMethods::setUninstallProtection(bool enabled)
{
    protection_ = enabled;
    journal_.record(
        QStringLiteral("native.protection:") + (enabled ? QStringLiteral("on") : QStringLiteral("off")));
    co_return enabled;
}

QCoro::Task<Outcome<void>> FakeDesktopNativeMethods::setWebRules(WebRules)
{
    journal_.record(QStringLiteral("native.setWebRules"));
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> FakeDesktopNativeMethods::clearWebRules()
{
    journal_.record(QStringLiteral("native.clearWebRules"));
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<DocumentValue>> FakeDesktopNativeMethods::fetchRunningApps()
{
    co_return DocumentValue(QStringLiteral("[]"));
}

QCoro::Task<Outcome<bool>> FakeDesktopNativeMethods::terminateApps(QStringList)
{
    co_return true;
}

QCoro::Task<Outcome<QString>> FakeDesktopNativeMethods::getProcessDisplayName(QString processName)
{
    co_return processName;
}

QCoro::Task<Outcome<bool>> FakeDesktopNativeMethods::isOrvaneInstalled()
{
    co_return false;
}

Stream<QString> FakeDesktopNativeMethods::nativeEventsStream()
{
    return Stream<QString>::closed();
}

} // namespace zentavo
