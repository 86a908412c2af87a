/*
 * Chooses the text a rule is shown under by trying cases in order. A first calendar with an end
 * date, or the one reserved name, gives a localised text looked up by the rule's name. A rule not
 * tied to an activity keeps its own name, and the rest depends on the activities that point at the
 * rule.
 */
#include "model/mode_rule_display_name.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "model/activity.h"
#include "model/mode_rule.h"

namespace zentavo {

QString getDisplayName(const ModeRule& rule, const QList<Activity>& activities)
{
    const bool ends = !rule.calendars().isEmpty() && rule.calendars().first().endDate().has_value();
    if (ends || rule.name() == QStringLiteral("Blocked in Device Settings"))
        return LocKey(QStringLiteral("mode_rule_static"), rule.name()).text();
    if (!rule.isConsequencesForActivity())
        return rule.name();
    QList<const Activity*> linked;
    // A rule without an id links to no activity and ends with its own name.
    for (const Activity& activity : activities)
        if (rule.id() && activity.consequencesModeRuleId() == rule.id())
            linked.append(&activity);
    const auto message = [](const char* key, const Activity& activity) {
        return StringExtensions::inject(
            LocKey(QStringLiteral("page_activity"), QString::fromLatin1(key)).text(),
            activity.instance().displayName());
    };
    // Two passes over the list, so an incomplete activity at any place wins over an earlier one
    // that waits for approval.
    for (const Activity* activity : linked)
        if (!activity->isComplete())
            return message("consequences_block_msg", *activity);
    for (const Activity* activity : linked)
        if (activity->status() == ActivityStatusEnum::approval_required)
            return message("consequences_approval_required_msg", *activity);
    return rule.name();
}

} // namespace zentavo
