#pragma once

#include <QString>

namespace zentavo {

// Titles of the add and edit dialogs.
// Every member reads its text anew, so a language switch shows at the next read.
class DialogTitle {
public:
    DialogTitle() = delete;

    static QString ACCOUNT_EDIT();
    static QString ACTIVITY_ADD();
    static QString ACTIVITY_ADD_TEMPLATE();
    static QString ACTIVITY_EDIT();
    static QString ACTIVITY_EDIT_TEMPLATE();
    static QString CALENDAR_ADD();
    static QString CALENDAR_EDIT();
    static QString GOAL_ADD();
    static QString GOAL_EDIT();
    static QString MODE_RULE_ADD();
    static QString MODE_RULE_EDIT();
    static QString RELEASE_NOTES_ADD();
    static QString RELEASE_NOTES_EDIT();
    static QString RELEASE_NOTIFICATION_ADD();
    static QString RELEASE_NOTIFICATION_EDIT();
};

} // namespace zentavo
