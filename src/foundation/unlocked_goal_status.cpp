/*
 * Maps a goal status to wording keys and texts, and a name back to a status. The child's key is
 * the value name itself. The parent's key is chosen case by case and falls back to the child's for
 * rejected.
 */
#include "foundation/unlocked_goal_status.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("unlocked_goal_status"))
{
    return LocKey(pageKey, key);
}

} // namespace

LocKey titleKey(UnlockedGoalStatus status)
{
    return _loc(valueName(status));
}

QString title(UnlockedGoalStatus status)
{
    return titleKey(status).text();
}

LocKey parentTitleKey(UnlockedGoalStatus status)
{
    switch (status) {
    case UnlockedGoalStatus::waiting_approval:
        // This key and the one for received live on other pages, so the default page is
        // overridden.
        return _loc(QStringLiteral("for_approval_button"), QStringLiteral("activity_mobile_widget"));
    case UnlockedGoalStatus::approved_not_received:
        return _loc(QStringLiteral("to_provide"));
    case UnlockedGoalStatus::rejected:
        return titleKey(status);
    case UnlockedGoalStatus::received:
        return _loc(QStringLiteral("provided"), QStringLiteral("global"));
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return titleKey(status);
}

QString parentTitle(UnlockedGoalStatus status)
{
    return parentTitleKey(status).text();
}

std::optional<UnlockedGoalStatus> UnlockedGoalStatusParser::toUnlockedGoalStatus(const QString& text)
{
    return findEnum<UnlockedGoalStatus>(
        [&text](UnlockedGoalStatus status) { return valueName(status) == text; });
}

} // namespace zentavo
