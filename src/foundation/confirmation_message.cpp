/*
 * Builds the texts that ask the user to confirm a deletion. The methods for a ConfirmationItem
 * kind fetch its name, put it in lower case and pass it to item(), which places it in one shared
 * sentence. The reward and multi-template messages are complete texts of their own and bypass
 * item(). Nothing is cached here, so each call looks its texts up again.
 */
#include "foundation/confirmation_message.h"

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

// Uses the name exactly as given, so callers lower it first; the item() of the titles does that
// itself.
QString ConfirmationMessage::item(const QString& name)
{
    return StringExtensions::inject(_loc(QStringLiteral("delete_confirmation_msg")).text(), name);
}

QString ConfirmationMessage::ACTIVITY()
{
    return item(confirmationItemName(ConfirmationItem::ACTIVITY).text().toLower());
}

QString ConfirmationMessage::ACTIVITY_TEMPLATE()
{
    return item(confirmationItemName(ConfirmationItem::ACTIVITY_TEMPLATE).text().toLower());
}

QString ConfirmationMessage::CALENDAR()
{
    return item(confirmationItemName(ConfirmationItem::CALENDAR).text().toLower());
}

QString ConfirmationMessage::GOAL()
{
    return item(confirmationItemName(ConfirmationItem::GOAL).text().toLower());
}

QString ConfirmationMessage::IMAGE()
{
    return item(confirmationItemName(ConfirmationItem::IMAGE).text().toLower());
}

QString ConfirmationMessage::MODE_RULE()
{
    return item(confirmationItemName(ConfirmationItem::MODE_RULE).text().toLower());
}

QString ConfirmationMessage::RELEASE_NOTE()
{
    return item(confirmationItemName(ConfirmationItem::RELEASE_NOTE).text().toLower());
}

QString ConfirmationMessage::RELEASE_NOTIFICATION()
{
    return item(confirmationItemName(ConfirmationItem::RELEASE_NOTIFICATION).text().toLower());
}

QString ConfirmationMessage::SURVEY()
{
    return item(confirmationItemName(ConfirmationItem::SURVEY).text().toLower());
}

QString ConfirmationMessage::TIME_SLOT()
{
    return item(confirmationItemName(ConfirmationItem::TIME_SLOT).text().toLower());
}

// No name is filled in, and the text comes from the "global" page rather than the default
// "app_constants".
QString ConfirmationMessage::REWARD()
{
    return _loc(QStringLiteral("confirm_will_no_longer_appear"), QStringLiteral("global")).text();
}

// Speaks of several templates at once, so it has its own entry instead of the shared sentence.
QString ConfirmationMessage::ACTIVITY_TEMPLATE_MULTI()
{
    return _loc(QStringLiteral("activity_template_multi_message")).text();
}

} // namespace zentavo
