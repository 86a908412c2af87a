#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace zentavo {

// The outline of the kit's text fields: a full rounded rectangle, with no gap cut for a
// floating label (the label sits inside the outline). A value; fields pick one per state.
class CustomInputBorder {
public:
    struct BorderSide {
        QColor color;
        double width = 1;
        bool operator==(const BorderSide&) const = default;
    };

    CustomInputBorder() = default;
    CustomInputBorder(BorderSide side, double radius);

    const BorderSide& borderSide() const { return side_; }
    double borderRadius() const { return radius_; }

    // Strokes `rect` as a rounded rectangle shrunk by half the side's width on every side.
    void paint(QPainter& painter, const QRectF& rect) const;
    // Fills the inside of the outline with `fill`, then strokes the outline.
    void paintFilled(QPainter& painter, const QRectF& rect, const QColor& fill) const;
    // The border at fraction t of the way towards `other` (radius and side interpolated).
    CustomInputBorder lerpTo(const CustomInputBorder& other, double t) const;
    // The border at fraction t of the way from `other` to this one.
    CustomInputBorder lerpFrom(const CustomInputBorder& other, double t) const;

    bool operator==(const CustomInputBorder&) const = default;

private:
    BorderSide side_ {};
    double radius_ = 0;
};

} // namespace zentavo
