#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace zentavo {

// Where the first-run tour's panel goes for a lit hole: below the hole when there is room in
// the first step, above it otherwise and always in the second step, kept inside the window.
struct DashboardCoachMarkLayout {
    static constexpr double wideWindow = 600;
    static constexpr double panelWidth = 380;
    static constexpr double sideMargin = 20;
    static constexpr double holeGap = 16;
    static constexpr double aboveGap = 18;
    static constexpr double edgeGap = 12;
    static constexpr double minimumHeight = 120;

    struct Inputs {
        QRectF hole;
        QSizeF window;
        double topInset = 0;
        double bottomInset = 0;
        // The panel's measured height.
        double panelHeight = 0;
        // 0 for the first step, 1 for the second.
        int step = 0;
    };

    // The panel's left, top and width (its height is the measured one), and the greatest
    // height it may take.
    QRectF panel;
    double maxHeight = 0;
    bool below = false;

    bool operator==(const DashboardCoachMarkLayout&) const = default;

    static DashboardCoachMarkLayout compute(const Inputs& in);
};

} // namespace zentavo
