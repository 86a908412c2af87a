#pragma once

#include "model/account.h"
#include "model/avatar.h"
#include "ui/activities/activities_screen_arguments.h"
#include "widgets/activity/activity_row_actions.h"

#include <QList>

#include <functional>
#include <optional>

class QWidget;

namespace zentavo {

// What the activities screen's tables read of the screen while they live: its arguments, the
// family's avatars and account as the hub last delivered them, the viewer's roles and the row
// actions; and what they ask of the screen (a rebuild after approve all, the add button).
struct ActivitiesScreenState {
    ActivitiesScreenArguments arguments {};
    QList<Avatar> avatars {};
    std::optional<Account> account {};
    bool manager = false;
    bool superAdmin = false;
    const ActivityRowActions* actions = nullptr;
    // The viewer as the row actions read it, at the moment of asking.
    std::function<ActivityRowActions::Viewer()> viewer {};
    std::function<void()> rebuild {};
    // The "add_activity_new" button beside a table's search field.
    std::function<QWidget*(QWidget* parent)> addActivityButton {};

    // The children among the avatars.
    QList<Avatar> children() const
    {
        QList<Avatar> kids;
        for (const Avatar& avatar : avatars) {
            if (avatar.userType() == UserType::CHILD || avatar.userType() == UserType::TRUSTED_CHILD)
                kids.append(avatar);
        }
        return kids;
    }
    QString accountId() const { return account ? account->id() : QString(); }
};

} // namespace zentavo
