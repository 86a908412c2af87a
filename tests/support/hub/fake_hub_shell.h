#pragma once

#include "hub/hub_shell.h"
#include "support/foundation/gate.h"
#include "support/hub/call_journal.h"

#include <memory>

namespace zentavo {

// A shell that records every call as "shell.<call>[:argument]" in a journal and answers the
// sign-out confirmation and the PIN pad with preset choices. A held PIN pad stays open until
// the test releases it.
class FakeHubShell final : public HubShell {
public:
    explicit FakeHubShell(CallJournal& journal)
        : journal_(journal)
    {
    }

    void setNavigatorPresent(bool present) { navigatorPresent_ = present; }
    void setConfirmAnswer(bool confirmed) { confirmAnswer_ = confirmed; }
    void setPinPadAnswer(bool accepted) { pinPadAnswer_ = accepted; }
    // Pads shown from now on wait for releasePinPads().
    void holdPinPads() { pinPadGate_ = std::make_unique<Gate>(); }
    void releasePinPads();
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
    QCoro::Task<bool> showPinPad(QString pinVerifier, Avatar avatar) override;
    void showErrorToast(const QString& message) override;

private:
    CallJournal& journal_;
    bool navigatorPresent_ = true;
    bool confirmAnswer_ = true;
    bool pinPadAnswer_ = false;
    std::unique_ptr<Gate> pinPadGate_;
    QString route_;
};

} // namespace zentavo
