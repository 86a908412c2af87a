#pragma once

#include "model/activity.h"

#include <optional>

class QWidget;

namespace zentavo {

struct ActivitiesScreenServices;
struct ActivitiesScreenState;
class TimeService;
template <class T> class AdvancedTableWidget;

// The activities screen's "completed" tab: the approved one-time activities of a date window
// (the last 30 days at first, never without a window), newest first, with when each was
// completed and approved; a manager sends one back with "reject".
class CompletedActivitiesTable {
public:
    CompletedActivitiesTable() = delete;

    static AdvancedTableWidget<Activity>* make(const ActivitiesScreenServices& services,
        const ActivitiesScreenState* state, std::optional<bool> mobileStyle, QWidget* parent);

    // The dates cell: one line when completion and approval are the same moment, else up to two.
    static QWidget* datesCell(const Activity& activity, QWidget* parent);
};

} // namespace zentavo
