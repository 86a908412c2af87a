/*
 * Builds the titles of deletion confirmations, the counterpart of the confirmation messages. Each
 * method except the multi-template one gets a display name and hands it to item(), which lowers
 * its case and places it in the shared title sentence. Names come from confirmationItemName()
 * where a ConfirmationItem kind exists and straight from the "global" page otherwise.
 */
#include "foundation/confirmation_title.h"

#include "foundation/confirmation_item.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

} // namespace

// Callers pass the name as it is displayed, since the lowering happens here: "Goal" goes into the
// sentence as "goal".
QString ConfirmationTitle::item(const QString& name)
{
    // The name stands inside the sentence ("Delete bonus?"), in lower case as in the messages.
    return StringExtensions::inject(_loc(QStringLiteral("delete_confirmation_title")).text(), name.toLower());
}

QString ConfirmationTitle::ACTIVITY()
{
    return item(confirmationItemName(ConfirmationItem::ACTIVITY).text());
}

QString ConfirmationTitle::ACTIVITY_TEMPLATE()
{
    return item(confirmationItemName(ConfirmationItem::ACTIVITY_TEMPLATE).text());
}

QString ConfirmationTitle::CALENDAR()
{
    return item(confirmationItemName(ConfirmationItem::CALENDAR).text());
}

QString ConfirmationTitle::GOAL()
{
    return item(confirmationItemName(ConfirmationItem::GOAL).text());
}

QString ConfirmationTitle::IMAGE()
{
    return item(confirmationItemName(ConfirmationItem::IMAGE).text());
}

QString ConfirmationTitle::MODE_RULE()
{
    return item(confirmationItemName(ConfirmationItem::MODE_RULE).text());
}

QString ConfirmationTitle::RELEASE_NOTE()
{
    return item(confirmationItemName(ConfirmationItem::RELEASE_NOTE).text());
}

QString ConfirmationTitle::RELEASE_NOTIFICATION()
{
    return item(confirmationItemName(ConfirmationItem::RELEASE_NOTIFICATION).text());
}

QString ConfirmationTitle::SURVEY()
{
    return item(confirmationItemName(ConfirmationItem::SURVEY).text());
}

QString ConfirmationTitle::TIME_SLOT()
{
    return item(confirmationItemName(ConfirmationItem::TIME_SLOT).text());
}

// Bonus is not a ConfirmationItem kind, so its name is looked up directly by key.
QString ConfirmationTitle::BONUS()
{
    return item(_loc(QStringLiteral("bonus"), QStringLiteral("global")).text());
}

// Also outside ConfirmationItem. The title names the reward through the shared sentence, although
// the matching message is a fixed text.
QString ConfirmationTitle::REWARD()
{
    return item(_loc(QStringLiteral("reward"), QStringLiteral("global")).text());
}

// A complete title with no name to fill in, so it skips item() and keeps its own letter case.
QString ConfirmationTitle::ACTIVITY_TEMPLATE_MULTI()
{
    return _loc(QStringLiteral("activity_template_multi_title")).text();
}

} // namespace zentavo
