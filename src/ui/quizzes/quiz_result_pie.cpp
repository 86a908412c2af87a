/*
 * Draws two counts as a pie with Qt's painter alone. The constructor fixes the counts and the
 * height, and paintEvent works out angles and labels afresh from them on each repaint, so nothing
 * is cached between paints. slices() applies the same above-zero test as the painting, so it can
 * tell what is drawn without looking at pixels.
 */
#include "ui/quizzes/quiz_result_pie.h"

#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace zentavo {

// Negative counts become 0, so the total and the angles below can't go negative.
QuizResultPie::QuizResultPie(int right, int wrong, QWidget* parent)
    : QWidget(parent)
    , right_(std::max(0, right))
    , wrong_(std::max(0, wrong))
{
    setObjectName(QStringLiteral("tid_quiz_pie"));
    setFixedHeight(pieHeight);
    setMinimumWidth(pieHeight);
}

QStringList QuizResultPie::slices() const
{
    QStringList drawn;
    if (right_ > 0)
        drawn.append(QStringLiteral("right"));
    if (wrong_ > 0)
        drawn.append(QStringLiteral("wrong"));
    return drawn;
}

void QuizResultPie::paintEvent(QPaintEvent*)
{
    const int total = right_ + wrong_;
    // With nothing to show the widget stays blank; this also keeps the division by total away from
    // zero.
    if (total <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height()) - 4;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock; the right
    // answers start at twelve and run clockwise.
    constexpr int full = 360 * 16;
    // With 3 right and 1 wrong this is 5760 * 3 / 4 = 4320, or 270 degrees. The wrong slice takes
    // the remainder, 1440, so rounding leaves no gap.
    const int rightSpan = int(std::lround(double(full) * right_ / total));
    struct Slice {
        int count;
        QRgb colour;
        int start;
        int span;
    };
    const Slice parts[] = {
        { right_, KitPalette::tickGreen, 90 * 16, -rightSpan },
        { wrong_, KitPalette::red, 90 * 16 - rightSpan, -(full - rightSpan) },
    };
    painter.setPen(QPen(KitPalette::color(KitPalette::white), 2));
    for (const Slice& slice : parts) {
        if (slice.count <= 0)
            continue;
        painter.setBrush(KitPalette::color(slice.colour));
        // A full circle goes through drawEllipse, as drawPie would also stroke a radius line
        // across it.
        if (slice.span == -full || slice.span == full)
            painter.drawEllipse(box);
        else
            painter.drawPie(box, slice.start, slice.span);
    }
    painter.setFont(KitTextStyle::boldFace(18).font());
    painter.setPen(KitPalette::color(KitPalette::white));
    for (const Slice& slice : parts) {
        if (slice.count <= 0)
            continue;
        // The label half-way out along the slice's middle (the centre for a whole pie).
        const double middle = (slice.start + slice.span / 2.0) / 16.0 * std::numbers::pi / 180.0;
        const bool whole = std::abs(slice.span) == full;
        const double reach = whole ? 0.0 : side / 4.0;
        const QPointF at(
            box.center().x() + reach * std::cos(middle), box.center().y() - reach * std::sin(middle));
        painter.drawText(
            QRectF(at.x() - 30, at.y() - 15, 60, 30), Qt::AlignCenter, QString::number(slice.count));
    }
}

} // namespace zentavo

#include "moc_quiz_result_pie.cpp"
