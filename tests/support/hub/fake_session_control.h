#pragma once

#include "hub/session_control.h"
#include "support/hub/call_journal.h"

#include <QList>

namespace zentavo {

// A session engine that records "session.start", "session.stop:<reason or none>" and
// "session.clearWebRules" in a journal; clearing the rules answers a preset outcome.
class FakeSessionControl final : public SessionControl {
public:
    explicit FakeSessionControl(CallJournal& journal)
        : journal_(journal)
    {
    }

    // The stop reasons received, in order (none for a stop without reason).
    const QList<std::optional<QString>>& stopReasons() const { return stopReasons_; }
    int startCount() const { return starts_; }
    void setClearWebRulesOutcome(Outcome<void> outcome) { clearOutcome_ = std::move(outcome); }

    QCoro::Task<void> toggleSession(bool start, std::optional<QString> reason = std::nullopt) override;
    QCoro::Task<Outcome<void>> clearWebRules() override;

private:
    CallJournal& journal_;
    QList<std::optional<QString>> stopReasons_;
    int starts_ = 0;
    Outcome<void> clearOutcome_ = Outcome<void>::success();
};

} // namespace zentavo
