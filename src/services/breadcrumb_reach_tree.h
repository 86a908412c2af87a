#pragma once

#include "model/avatar_breadcrumb.h"

#include <QList>

#include <vector>

namespace zentavo {

// The stays of a child's devices laid out by time, of which some are kept (the primary device's
// track and the stays merged into it), for the question whether another stay may merge with
// every kept one (`AvatarBreadcrumb::canMergeWith`). Each part of the time line knows the span
// of its stays and a circle around their places: when the stay is further from that part in
// time than the circle's far edge takes at the speed of a merge, none of its stays can refuse
// it, and the part is not looked into. A day's track is then asked in about log n steps per
// stay rather than n.
class BreadcrumbReachTree {
public:
    // Every stay that may be asked about or kept; none kept yet. Stays are named by their index.
    explicit BreadcrumbReachTree(const QList<AvatarBreadcrumb>& stays);

    void keep(qsizetype stay);
    // Whether the stay may merge with every kept stay.
    bool admits(qsizetype stay) const;

private:
    struct Part {
        qint64 earliestStartMs = 0;
        qint64 latestEndMs = 0;
        // The stay at the centre of the part's circle.
        qsizetype centre = 0;
        double radiusMetres = 0;
        // A stay of the part has no usable place: its stays are each asked.
        bool unbounded = false;
        int kept = 0;
    };

    void build(int part, int from, int to);
    bool admits(const AvatarBreadcrumb& stay, int part, int from, int to) const;

    const QList<AvatarBreadcrumb>& stays_;
    // The stays' indices in time order, and each stay's place in that order.
    std::vector<qsizetype> byTime_;
    std::vector<int> slotOf_;
    std::vector<bool> kept_;
    // The parts as a binary tree over the time order, the whole line at 1.
    std::vector<Part> parts_;
};

} // namespace zentavo
