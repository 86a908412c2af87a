#pragma once

#include "hub/hub_shell.h"
#include "support/hub/call_journal.h"

namespace zentavo {

// A shell that records every call as "shell.<call>[:argument]" in a journal and answers the
// sign-out confirmation with a preset choice.
class FakeHubShell final : public HubShell {
public:
    explicit FakeHubShell(CallJournal& journal)
        : journal_(journal)
    {
    }

    void setNavigatorPresent(bool present) { navigatorPresent_ = present; }
    void setConfirmAnswer(bool confirmed) { confirmAnswer_ = confirmed; }
    // The route of the last splash, dashboard or replace call ("" before any).
    const QString& route() const { return route_; }

    bool hasNavigator() const override { return navigatorPresent_; }
    void popToFirstRoute() override { journal_.record(QStringLiteral("shell.popToFirst")); }
    void navigateToSplash() override;
    void navigateToDashboard() override;
    void replaceTo(const QString& route, const DocumentMap& arguments = {}) override;
    QCoro::Task<bool> confirmSignOut() override;
    void showBlockingProgress(const QString& text) override;
    void clearGuide() override { journal_.record(QStringLiteral("shell.clearGuide")); }

private:
    CallJournal& journal_;
    bool navigatorPresent_ = true;
    bool confirmAnswer_ = true;
    QString route_;
};

} // namespace zentavo
