#pragma once

#include "model/activity.h"
#include "widgets/table/cell_widget.h"

#include <QList>
#include <QStringList>

class QWidget;

namespace zentavo {

struct ActivitiesScreenServices;
struct ActivitiesScreenState;
template <class T> class AdvancedTableWidget;

// The activities screen's "current" tab: today's open work of the family (or of one child),
// what waits for approval and what was rejected, approvals first; rows are approved, rejected
// or completed from their buttons and previewed on a tap. Without a child the assigned column
// offers the quick filters: the children's, everyone's and the viewer's own.
class CurrentActivitiesTable {
public:
    CurrentActivitiesTable() = delete;

    static inline const QList<ActivityStatusEnum> statusOrder { ActivityStatusEnum::approval_required,
        ActivityStatusEnum::rejected, ActivityStatusEnum::due };

    static AdvancedTableWidget<Activity>* make(const ActivitiesScreenServices& services,
        const ActivitiesScreenState* state, std::optional<bool> mobileStyle, QWidget* parent);

    // Which quick filters show as selected for the assigned column's current names.
    struct QuickSelection {
        bool kids = false;
        bool all = false;
        bool mine = false;
    };
    static QuickSelection quickSelection(const QStringList& names, const QStringList& childNames,
        int avatarCount, const QString& approverName);

private:
    static QWidget* quickFilters(const ActivitiesScreenServices& services, const ActivitiesScreenState* state,
        const QList<TableFilter>& filters, TableFilterChange onChange, QWidget* parent);
    static QWidget* groupHeader(
        const ActivitiesScreenState* state, const QList<Activity>& rows, int index, QWidget* parent);
};

} // namespace zentavo
