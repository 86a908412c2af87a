#include "support/hub/fake_hub_shell.h"

namespace zentavo {

void FakeHubShell::navigateToSplash()
{
    route_ = QStringLiteral("/");
    journal_.record(QStringLiteral("shell.splash"));
}

void FakeHubShell::navigateToDashboard()
{
    route_ = QStringLiteral("/dashboard");
    journal_.record(QStringLiteral("shell.dashboard"));
}

void FakeHubShell::replaceTo(const QString& route, const DocumentMap&)
{
    route_ = route;
    journal_.record(QStringLiteral("shell.replaceTo:") + route);
}

QCoro::Task<bool> FakeHubShell::confirmSignOut()
{
    journal_.record(QStringLiteral("shell.confirm"));
    co_return confirmAnswer_;
}

void FakeHubShell::showBlockingProgress(const QString& text)
{
    journal_.record(QStringLiteral("shell.progress:") + text);
}

QCoro::Task<bool> FakeHubShell::showPinPad(QString, Avatar avatar)
{
    journal_.record(QStringLiteral("shell.pinPad:") + avatar.id());
    if (pinPadGate_ && !pinPadGate_->isOpen())
        co_await pinPadGate_->passage();
    co_return pinPadAnswer_;
}

void FakeHubShell::releasePinPads()
{
    if (pinPadGate_)
        pinPadGate_->open();
}

void FakeHubShell::showErrorToast(const QString& message)
{
    journal_.record(QStringLiteral("shell.toast:") + message);
}

} // namespace zentavo
