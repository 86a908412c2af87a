/*
 * Answers whether a stay may merge with every kept stay without comparing it with each of them.
 * The constructor sorts the stays by their end and builds a binary tree whose parts hold a time
 * span and an enclosing circle. Keeping a stay raises the counters from the root to its leaf, and
 * a query skips parts with nothing kept or too far away in time to refuse. The list is held by
 * reference, so it must outlive the tree and stay unchanged.
 */
#include "services/breadcrumb_reach_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace zentavo {

namespace {

bool hasPlace(const AvatarBreadcrumb& stay)
{
    return std::isfinite(stay.fields().lat) && std::isfinite(stay.fields().lon);
}

} // namespace

BreadcrumbReachTree::BreadcrumbReachTree(const QList<AvatarBreadcrumb>& stays)
    : stays_(stays)
    , byTime_(static_cast<size_t>(stays.size()))
    , slotOf_(static_cast<size_t>(stays.size()))
    , kept_(static_cast<size_t>(stays.size()), false)
    , parts_(4 * std::max<size_t>(1, static_cast<size_t>(stays.size())))
{
    std::iota(byTime_.begin(), byTime_.end(), qsizetype(0));
    std::stable_sort(byTime_.begin(), byTime_.end(), [&stays](qsizetype a, qsizetype b) {
        return stays[a].lastRecordedAt().toMillisecondsSinceEpoch()
            < stays[b].lastRecordedAt().toMillisecondsSinceEpoch();
    });
    // The inverse of byTime_: an order of {2, 0, 1} gives stay 2 slot 0, stay 0 slot 1 and stay 1
    // slot 2.
    for (size_t slot = 0; slot < byTime_.size(); ++slot)
        slotOf_[static_cast<size_t>(byTime_[slot])] = static_cast<int>(slot);
    if (!byTime_.empty())
        build(1, 0, static_cast<int>(byTime_.size()));
}

// Covers the half-open slot range [from, to), with the halves at 2 * part and 2 * part + 1. The
// four entries per stay reserved up front leave room for these indices, and since parts_ never
// grows here, the references into it stay valid through the recursion.
void BreadcrumbReachTree::build(int part, int from, int to)
{
    Part& made = parts_[static_cast<size_t>(part)];
    if (to - from == 1) {
        const AvatarBreadcrumb& stay = stays_[byTime_[static_cast<size_t>(from)]];
        made.earliestStartMs = stay.startAt().toMillisecondsSinceEpoch();
        made.latestEndMs = stay.lastRecordedAt().toMillisecondsSinceEpoch();
        made.centre = byTime_[static_cast<size_t>(from)];
        made.unbounded = !hasPlace(stay);
        return;
    }
    const int middle = from + (to - from) / 2;
    build(2 * part, from, middle);
    build(2 * part + 1, middle, to);
    // The circle around the two halves' circles, centred on the first: a little wider than the
    // least one, and made in one step from the halves.
    const Part& first = parts_[static_cast<size_t>(2 * part)];
    const Part& second = parts_[static_cast<size_t>(2 * part + 1)];
    made.earliestStartMs = std::min(first.earliestStartMs, second.earliestStartMs);
    made.latestEndMs = std::max(first.latestEndMs, second.latestEndMs);
    // One stay without a finite place spoils the circle of every part above it. Centre and radius
    // then keep their defaults, so they must not be read before unbounded is checked.
    made.unbounded = first.unbounded || second.unbounded;
    if (made.unbounded)
        return;
    made.centre = first.centre;
    const double reach = stays_[first.centre].distanceTo(stays_[second.centre].latLng());
    // By the triangle inequality this covers both circles. With radii 10 and 5 and centres 40
    // apart, the radius becomes max(10, 40 + 5) = 45.
    made.radiusMetres = std::max(first.radiusMetres, reach + second.radiusMetres);
    made.unbounded = !std::isfinite(made.radiusMetres);
}

void BreadcrumbReachTree::keep(qsizetype stay)
{
    // Keeping the same stay twice must not raise the counters again.
    if (kept_[static_cast<size_t>(stay)])
        return;
    kept_[static_cast<size_t>(stay)] = true;
    const int slot = slotOf_[static_cast<size_t>(stay)];
    int part = 1;
    int from = 0;
    int to = static_cast<int>(byTime_.size());
    while (true) {
        ++parts_[static_cast<size_t>(part)].kept;
        if (to - from <= 1)
            break;
        const int middle = from + (to - from) / 2;
        if (slot < middle) {
            part = 2 * part;
            to = middle;
        } else {
            part = 2 * part + 1;
            from = middle;
        }
    }
}

bool BreadcrumbReachTree::admits(qsizetype stay) const
{
    return byTime_.empty() || admits(stays_[stay], 1, 0, static_cast<int>(byTime_.size()));
}

bool BreadcrumbReachTree::admits(const AvatarBreadcrumb& stay, int part, int from, int to) const
{
    // The counters allow the early exit: a part with none kept cannot refuse, and a leaf that gets
    // past this test is itself a kept stay, so it is asked directly.
    const Part& here = parts_[static_cast<size_t>(part)];
    if (here.kept == 0)
        return true;
    if (to - from == 1)
        return stay.canMergeWith(stays_[byTime_[static_cast<size_t>(from)]]);
    if (!here.unbounded) {
        // The least gap between the stay and any stay of the part; a positive one means none
        // of them overlaps it.
        const qint64 gapMs = std::max(stay.startAt().toMillisecondsSinceEpoch() - here.latestEndMs,
            here.earliestStartMs - stay.lastRecordedAt().toMillisecondsSinceEpoch());
        // Whole seconds round the gap down, so 100,999 ms counts as 100 s. The reach is thus never
        // overstated, and a doubtful part is searched rather than skipped.
        const double reachMetres = double(gapMs / 1000) * AvatarBreadcrumb::mergeMetresPerSecond;
        // The furthest a stay of the part can lie from it, and a little more for rounding (the
        // distance only asked once the gap could cover the part's own width).
        if (gapMs > 0 && reachMetres > here.radiusMetres) {
            const double furthest
                = (stay.distanceTo(stays_[here.centre].latLng()) + here.radiusMetres) * (1 + 1e-9) + 1;
            // A stay without a usable place gives a distance that is not finite; it then goes down
            // to the kept leaves instead of being admitted here.
            if (std::isfinite(furthest) && reachMetres >= furthest)
                return true;
        }
    }
    const int middle = from + (to - from) / 2;
    return admits(stay, 2 * part, from, middle) && admits(stay, 2 * part + 1, middle, to);
}

} // namespace zentavo
