#pragma once

#include "foundation/activity_status_enum.h"

#include <QPixmap>

class QLabel;
class QWidget;

namespace zentavo {

// The activity status icons: a small circle with 2 px of padding around a white 16 px icon,
// each drawn once on first use. Cards, tables and group headers place them beside an
// activity's name.
class ActivityStatelessWidgets {
public:
    ActivityStatelessWidgets() = delete;

    static constexpr int size = 20;

    // Approved: a check in a circle on green.
    static const QPixmap& completedIcon();
    // Rejected: a replay arrow on orange.
    static const QPixmap& rejectedIcon();
    // Awaiting approval: a clock on pink.
    static const QPixmap& approvalRequiredIcon();
    // To do: an hourglass on blue.
    static const QPixmap& toDoIcon();

    // The icon of a status: rejected, approval required and approved their own, every other
    // status the to-do icon.
    static const QPixmap& iconFor(ActivityStatusEnum status);
    // A label showing the icon of `status`, named "status_icon_" + the status's name.
    static QLabel* label(ActivityStatusEnum status, QWidget* parent = nullptr);
};

} // namespace zentavo
