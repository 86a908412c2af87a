/*
 * Maps each kind of deletable item to the localisation key of its name, a page plus an entry on
 * that page, and leaves turning the key into text to the caller.
 */
#include "foundation/confirmation_item.h"

namespace zentavo {

namespace {

// The page comes second here but first in LocKey, so take care not to swap the two strings.
LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

} // namespace

LocKey confirmationItemName(ConfirmationItem item)
{
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // without a name.
    switch (item) {
    case ConfirmationItem::ACTIVITY:
        return _loc(QStringLiteral("page_title"), QStringLiteral("mobile_preview_activity"));
    case ConfirmationItem::ACTIVITY_TEMPLATE:
        return _loc(QStringLiteral("activity_template"), QStringLiteral("global"));
    case ConfirmationItem::CALENDAR:
        return _loc(QStringLiteral("calendar"), QStringLiteral("global"));
    case ConfirmationItem::GOAL:
        return _loc(QStringLiteral("goal"), QStringLiteral("global"));
    case ConfirmationItem::IMAGE:
        return _loc(QStringLiteral("image"), QStringLiteral("global"));
    case ConfirmationItem::MODE_RULE:
        return _loc(QStringLiteral("mode_rule"), QStringLiteral("global"));
    case ConfirmationItem::RELEASE_NOTE:
        return _loc(QStringLiteral("release_notes"), QStringLiteral("page_super_admin"));
    case ConfirmationItem::RELEASE_NOTIFICATION:
        return _loc(QStringLiteral("release_notifications"), QStringLiteral("page_super_admin"));
    case ConfirmationItem::SURVEY:
        return _loc(QStringLiteral("survey"), QStringLiteral("global"));
    case ConfirmationItem::TIME_SLOT:
        return _loc(QStringLiteral("time_slot"), QStringLiteral("global"));
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return _loc(QString());
}

} // namespace zentavo
