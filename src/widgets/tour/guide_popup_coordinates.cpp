/*
 * Turns the target's rectangle and the window's size into the popup's offsets. The half of the
 * window that holds the target's centre decides the side, and the popup goes towards the other
 * half, 20 pixels clear of the target when it is set beside, above or below it.
 */
#include "widgets/tour/guide_popup_coordinates.h"

namespace zentavo {

namespace {

enum class Side { before, after, centre };

Side sideOf(double centre, double extent)
{
    if (centre < extent / 2)
        return Side::before;
    if (centre > extent / 2)
        return Side::after;
    return Side::centre;
}

} // namespace

GuidePopupCoordinates GuidePopupCoordinates::calc(
    const QRectF& target, bool narrow, double screenWidth, double screenHeight)
{
    const double w = screenWidth;
    const double h = screenHeight;
    const double l = target.left();
    const double t = target.top();
    const double r = target.left() + target.width();
    const double b = target.top() + target.height();
    const double cx = (l + r) / 2;
    const double cy = (t + b) / 2;
    const bool wide = r - l > 0.6 * w;
    const bool tall = b - t > 0.6 * h;
    const Side horizontal = sideOf(cx, w);
    const Side vertical = sideOf(cy, h);

    const double below = b + 20;
    // Measured from the window's bottom edge: with a height of 800 and a target top of 600 this is
    // 220, so the popup ends at 580.
    const double above = h - (t - 20);
    GuidePopupCoordinates c;
    if (narrow) {
        c.left = 0;
        c.right = 0;
        if (vertical == Side::after)
            c.bottom = above;
        else if (vertical == Side::centre && horizontal != Side::centre)
            c.top = h / 2;
        else
            c.top = below;
        return c;
    }

    if (horizontal == Side::centre) {
        c.left = w / 2;
        if (vertical == Side::after)
            c.bottom = above;
        else
            c.top = below;
        return c;
    }

    // A tall target leaves little room above or below, so the popup sits beside it at its centre
    // height. One that is also wide has no room beside it either and keeps the offset below or
    // above.
    const bool flankAtCentre = tall && !wide;
    switch (vertical) {
    case Side::before:
        c.top = flankAtCentre ? cy : below;
        break;
    case Side::after:
        c.bottom = flankAtCentre ? h - cy : above;
        break;
    case Side::centre:
        c.top = h / 2;
        break;
    }
    // Beside the target, or from its centre when it is wide; the middle row is always beside.
    const bool fromCentre = wide && vertical != Side::centre;
    if (horizontal == Side::before)
        c.left = fromCentre ? cx : r + 20;
    else
        c.right = fromCentre ? w - cx : w - (l - 20);
    return c;
}

} // namespace zentavo
