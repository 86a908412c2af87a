#pragma once

#include "model/mode_rule.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

class TimeService;

// The checks of the mode rule dialog before a rule may be saved: the four empty lists in turn,
// the rule's own calendars clashing, then clashes with the related rules (same type, another id,
// and the same children, modes and devices, "ALL" on either side matching; disabled, expired and
// excluded rules count alike).
class ModeRuleDialogController {
public:
    explicit ModeRuleDialogController(TimeService& time);

    // The text of the first check that fails, or nothing when the rule may be saved. A clash is
    // "error_calendar_overlap" with "{name}" replaced by the first clashing calendar's title at
    // the corrected now, the related rules' calendars looked at before the rule's own.
    std::optional<QString> validate(const QList<ModeRule>& rules, const ModeRule& rule) const;

    // The rules of `rules` the edited rule is compared with.
    static QList<ModeRule> relatedRules(const QList<ModeRule>& rules, const ModeRule& rule);

private:
    QString overlapText(const Calendar& calendar) const;

    TimeService& time_;
};

} // namespace zentavo
