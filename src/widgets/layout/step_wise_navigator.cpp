/*
 * Paints a row of steps from the titles and the current index, without child widgets.
 * bubbleCentre() gives the places for both the lines and the bubbles, and getBubble() chooses each
 * bubble's look. Places are worked out from the width at each paint, so a resize needs no layout
 * step.
 */
#include "widgets/layout/step_wise_navigator.h"

#include <QPainter>

namespace zentavo {

namespace {
const QColor accentColour = QColor::fromRgba(0xFF008CEA);
const QColor stepWiseNavigatorLightGrey = QColor::fromRgba(0xFFE8E8E8);
constexpr double bubble = 24;
} // namespace

StepWiseNavigator::StepWiseNavigator(QStringList titles, int current, QWidget* parent)
    : QWidget(parent)
    , titles_(std::move(titles))
    , current_(current)
{
    setObjectName(QStringLiteral("step_wise_navigator"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

StepWiseNavigator::Bubble StepWiseNavigator::getBubble(int step, int current)
{
    if (step == current)
        return Bubble::current;
    return step < current ? Bubble::done : Bubble::later;
}

QSize StepWiseNavigator::sizeHint() const
{
    // The height is 24 for the bubble, 8 for the gap, 16 for the title and 8 below, 56 in all. The
    // fixed vertical policy holds the widget to it, while the width may grow.
    return QSize(300, 24 + 8 + 16 + 8);
}

QPointF StepWiseNavigator::bubbleCentre(int step) const
{
    // Columns of weight 2 separated by gaps of weight 1: 3n - 1 weights in all.
    const int n = static_cast<int>(titles_.size());
    // With 3 titles and a width of 800 there are 8 weights of 100, which puts the centres at 100,
    // 400 and 700.
    const double unit = n > 0 ? width() / (3.0 * n - 1.0) : 0;
    return QPointF(unit * (3.0 * step + 1.0), bubble / 2);
}

void StepWiseNavigator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = static_cast<int>(titles_.size());
    for (int i = 0; i + 1 < n; ++i) {
        p.setPen(QPen(isSegmentDone(i) ? accentColour : stepWiseNavigatorLightGrey, 2));
        p.drawLine(bubbleCentre(i), bubbleCentre(i + 1));
    }
    const double unit = n > 0 ? width() / (3.0 * n - 1.0) : 0;
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    for (int i = 0; i < n; ++i) {
        const QPointF c = bubbleCentre(i);
        const QRectF circle(c.x() - bubble / 2, 0, bubble, bubble);
        switch (getBubble(i, current_)) {
        case Bubble::current:
            p.setPen(QPen(accentColour, 2));
            p.setBrush(Qt::white);
            // Drawn 1 pixel inside the circle, so the outline of width 2 stays within the bubble's
            // 24 pixels.
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
            p.setPen(Qt::NoPen);
            p.setBrush(accentColour);
            p.drawEllipse(c, 4, 4);
            break;
        case Bubble::done:
            p.setPen(Qt::NoPen);
            p.setBrush(accentColour);
            p.drawEllipse(circle);
            p.setPen(QPen(Qt::white, 2));
            p.drawPolyline(QPolygonF({ c + QPointF(-5, 0), c + QPointF(-1, 4), c + QPointF(6, -4) }));
            break;
        case Bubble::later:
            p.setPen(QPen(stepWiseNavigatorLightGrey, 2));
            p.setBrush(Qt::white);
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
            break;
        }
        p.setPen(accentColour);
        // The title gets its column's two weights, which leaves one weight free between
        // neighbouring titles.
        p.drawText(QRectF(c.x() - unit, bubble + 8, 2 * unit, 16), Qt::AlignCenter, titles_.at(i));
    }
}

} // namespace zentavo

#include "moc_step_wise_navigator.cpp"
