#pragma once

#include "foundation/activity_status_enum.h"
#include "model/account.h"
#include "model/avatar.h"
#include "widgets/table/cell_value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace zentavo {

class Activity;
class ActivityTemplate;
class TimeService;

// The cells and column values the activity tables share (the activities screen's current,
// completed and scheduled tables, its catalogue and the child summary's table): the activity
// cell (picture, name, due line, tags, child ribbon), the assigned people, the reward, the
// status with its dated tooltip, and what the columns filter, sort and search on.
class ActivityTableCells {
public:
    ActivityTableCells() = delete;

    struct ActivityCellOptions {
        // Shows the due line under the name, on this clock.
        const TimeService* dueTime = nullptr;
        // The orange bomb after the picture, for an activity with a consequence.
        bool consequenceMark = false;
        // The picture greyed (done work).
        bool greyed = false;
    };

    static QWidget* activityCell(const Activity& activity, const QList<Avatar>& avatars,
        const ActivityCellOptions& options, QWidget* parent);
    // The catalogue's first cell: the template's picture, name and tags.
    static QWidget* templateCell(const ActivityTemplate& activityTemplate, QWidget* parent);
    // The people as chips, named `testId`; nobody assigned shows the fallback (the account's
    // name: a record for the whole family), or "—" without one.
    static QWidget* assignedCell(
        const QList<Avatar>& assigned, const QString& fallback, const QString& testId, QWidget* parent);
    static QWidget* rewardCell(const Activity& activity, TimeService& time, QWidget* parent);
    // The status badge with its dated tooltip and the status's text; a done activity shows
    // no badge.
    static QWidget* statusCell(const Activity& activity, QWidget* parent);
    // "rejected_date_tooltip", "completed_date_tooltip", "approved_date_tooltip" or
    // "created_date_tooltip" with its date ("?????" when missing); empty for done.
    static QString statusTooltip(const Activity& activity);
    // The orange circle with the bomb, for activities with a consequence.
    static QWidget* consequenceMark(QWidget* parent);
    static bool hasConsequence(const Activity& activity);

    // The activity column's value: the tags with "#", then the name.
    static CellValue activityValue(const QStringList& tags, const QString& name);
    // The assigned column's value: one entry per assigned avatar (its name shown, its id
    // compared), or the account when nobody is assigned.
    static CellValue assignedValue(const QList<Avatar>& assigned, const std::optional<Account>& account);
    static CellValue avatarValue(const Avatar& avatar);
    static CellValue statusValue(ActivityStatusEnum status);
    // The avatars an activity is for: those of its members ("avat_" + id) and of its map.
    static QList<Avatar> assignedAvatars(const Activity& activity, const QList<Avatar>& avatars);
    // The names a filter of the assigned column holds.
    static QStringList filterNames(const QList<CellValue>& values);
};

} // namespace zentavo
