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

} // namespace zentavo
