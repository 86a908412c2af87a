/*
 * Works out the tour panel's place from plain numbers, with no widget involved, so the caller can
 * repeat it with a newly measured height until the two agree.
 */
#include "ui/main/dashboard_coach_mark_layout.h"

#include <algorithm>

namespace zentavo {

DashboardCoachMarkLayout DashboardCoachMarkLayout::compute(const Inputs& in)
{
    // A window 1000 wide gives the fixed 380; one 400 wide gives 400 - 40 = 360.
    const double width = in.window.width() > wideWindow ? panelWidth : in.window.width() - 2 * sideMargin;
    // Kept at the left margin when the window is too narrow for both margins.
    const double left = std::max(
        sideMargin, std::min(in.hole.center().x() - width / 2, in.window.width() - width - sideMargin));
    const double roomBelow = in.window.height() - in.bottomInset - holeGap - (in.hole.bottom() + holeGap);
    const bool below = in.step == 0 && roomBelow > in.panelHeight;
    double top = 0;
    double maxHeight = 0;
    if (below) {
        top = in.hole.bottom() + holeGap;
        maxHeight = roomBelow;
    } else {
        maxHeight = in.hole.top() - aboveGap - in.topInset - edgeGap;
        const double lowest = in.topInset + edgeGap;
        // The inner maximum keeps this from falling under lowest, which std::clamp requires:
        // without insets, a window 200 high and a panel of 218 give -30, raised to 12.
        const double highest
            = std::max(in.topInset + edgeGap, in.window.height() - in.bottomInset - in.panelHeight - edgeGap);
        top = std::clamp(in.hole.top() - in.panelHeight - aboveGap, lowest, highest);
    }
    return DashboardCoachMarkLayout {
        .panel = QRectF(left, top, width, in.panelHeight),
        .maxHeight = std::max(maxHeight, minimumHeight),
        .below = below,
    };
}

} // namespace zentavo
