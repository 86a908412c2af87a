/*
 * Keeps one process-wide meeting point for widgets that do not know each other.
 */
#include "widgets/tour/dashboard_coach_mark_targets.h"

namespace zentavo {

DashboardCoachMarkTargets& DashboardCoachMarkTargets::instance()
{
    static DashboardCoachMarkTargets targets;
    return targets;
}

void DashboardCoachMarkTargets::raiseLearningCardReady()
{
    // Counted up before the signal, so a slot that reads learningCardReady() sees the new value.
    ++learningCardReady_;
    Q_EMIT learningCardReadyChanged(learningCardReady_);
}

bool DashboardCoachMarkTargets::isRendered(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->width() > 0 && widget->height() > 0;
}

} // namespace zentavo

#include "moc_dashboard_coach_mark_targets.cpp"
