/*
 * Decides whether an edited rule may be saved and words the reason if not. validate() works from
 * cheap to wide: empty lists, then clashes inside the rule, then clashes with the rules that
 * relatedRules() selects. It stops at the first failure, so later steps can rely on non-empty
 * lists. Nothing is stored between calls; the time service serves only to word a calendar's title.
 */
#include "ui/mode_rules/mode_rule_dialog_controller.h"

#include "foundation/loc_key.h"
#include "foundation/time_service.h"

namespace zentavo {

namespace {
QString dialogText(const char* key)
{
    return LocKey(QStringLiteral("mode_rule_dialog"), QString::fromLatin1(key)).text();
}

// The edited rule's list matches the other's when it holds "ALL", or when the other's list
// shares an entry with it ("ALL" added, so an "ALL" in the other's list matches too).
bool listMatches(const QStringList& edited, const QStringList& other)
{
    if (edited.contains(ModeRule::all))
        return true;
    // With "a" edited and "ALL" in the other rule, the widened list is "a", "ALL" and matches.
    QStringList widened = edited;
    widened.append(ModeRule::all);
    for (const QString& entry : other) {
        if (widened.contains(entry))
            return true;
    }
    return false;
}
} // namespace

ModeRuleDialogController::ModeRuleDialogController(TimeService& time)
    : time_(time)
{
}

QList<ModeRule> ModeRuleDialogController::relatedRules(const QList<ModeRule>& rules, const ModeRule& rule)
{
    QList<ModeRule> related;
    for (const ModeRule& other : rules) {
        if (other.ruleType() != rule.ruleType())
            continue;
        // A rule without id differs from every stored one.
        if (rule.id() && other.id() == rule.id())
            continue;
        // All three lists must match: rules for the same child and mode but for different devices
        // do not compete.
        if (listMatches(rule.avatars(), other.avatars()) && listMatches(rule.modes(), other.modes())
            && listMatches(rule.devices(), other.devices()))
            related.append(other);
    }
    return related;
}

std::optional<QString> ModeRuleDialogController::validate(
    const QList<ModeRule>& rules, const ModeRule& rule) const
{
    if (rule.modes().isEmpty())
        return dialogText("error_no_mode_selected");
    if (rule.avatars().isEmpty())
        return dialogText("error_no_avatar_selected");
    if (rule.devices().isEmpty())
        return dialogText("error_no_device_selected");
    if (rule.calendars().isEmpty())
        return dialogText("error_no_calendar");
    // The rule's own calendars come first, so a clash within them is reported even when no other
    // rule is related.
    const QList<Calendar> own = Calendar::overlapCalendars(rule.calendars());
    if (!own.isEmpty())
        return overlapText(own.first());
    QList<Calendar> combined;
    for (const ModeRule& other : relatedRules(rules, rule))
        combined.append(other.calendars());
    combined.append(rule.calendars());
    const QList<Calendar> clashing = Calendar::overlapCalendars(combined);
    if (clashing.isEmpty())
        return std::nullopt;
    return overlapText(clashing.first());
}

QString ModeRuleDialogController::overlapText(const Calendar& calendar) const
{
    QString text = dialogText("error_calendar_overlap");
    // The placeholder must stay spelled "{name}" in the localised text, or the title is left out.
    text.replace(QStringLiteral("{name}"), calendar.prettyTitle(time_.now()));
    return text;
}

} // namespace zentavo
