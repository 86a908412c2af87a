#include "foundation/dialog_title.h"

#include "foundation/loc_key.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

} // namespace

QString DialogTitle::ACCOUNT_EDIT()
{
    return _loc(QStringLiteral("edit_family")).text();
}

QString DialogTitle::ACTIVITY_ADD()
{
    return _loc(QStringLiteral("add_new_activity")).text();
}

QString DialogTitle::ACTIVITY_ADD_TEMPLATE()
{
    return _loc(QStringLiteral("add_new_activity_template")).text();
}

QString DialogTitle::ACTIVITY_EDIT()
{
    return _loc(QStringLiteral("edit_activity")).text();
}

QString DialogTitle::ACTIVITY_EDIT_TEMPLATE()
{
    return _loc(QStringLiteral("edit_activity_template")).text();
}

QString DialogTitle::CALENDAR_ADD()
{
    return _loc(QStringLiteral("add_calendar")).text();
}

QString DialogTitle::CALENDAR_EDIT()
{
    return _loc(QStringLiteral("edit_calendar")).text();
}

QString DialogTitle::GOAL_ADD()
{
    return _loc(QStringLiteral("add_new_goal")).text();
}

QString DialogTitle::GOAL_EDIT()
{
    return _loc(QStringLiteral("edit_goal")).text();
}

QString DialogTitle::MODE_RULE_ADD()
{
    return _loc(QStringLiteral("add_mode_rule"), QStringLiteral("page_mode_rule")).text();
}

QString DialogTitle::MODE_RULE_EDIT()
{
    return _loc(QStringLiteral("edit_mode_rule"), QStringLiteral("page_mode_rule")).text();
}

QString DialogTitle::RELEASE_NOTES_ADD()
{
    return _loc(QStringLiteral("add_release_notes")).text();
}

QString DialogTitle::RELEASE_NOTES_EDIT()
{
    return _loc(QStringLiteral("edit_release_notes")).text();
}

QString DialogTitle::RELEASE_NOTIFICATION_ADD()
{
    return _loc(QStringLiteral("add_release_notification")).text();
}

QString DialogTitle::RELEASE_NOTIFICATION_EDIT()
{
    return _loc(QStringLiteral("edit_release_notification")).text();
}

} // namespace zentavo
