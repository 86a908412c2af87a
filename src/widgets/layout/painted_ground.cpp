#include "widgets/layout/painted_ground.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace zentavo {

namespace {

// A sheet names its colours in eight bits a channel; a colour made from a fraction holds more,
// and would be painted a shade apart.
QColor asASheetNamesIt(const QColor& colour)
{
    return colour.isValid() ? QColor::fromRgba(colour.rgba()) : colour;
}

} // namespace

PaintedGround::PaintedGround(QWidget* widget, QColor fill, int radius, Rounded rounded)
    : QObject(widget)
    , widget_(widget)
    , fill_(asASheetNamesIt(fill))
    , radius_(radius)
    , rounded_(rounded)
{
    widget->installEventFilter(this);
    widget->update();
}

PaintedGround* PaintedGround::under(QWidget* widget, QColor fill, int radius, Rounded rounded)
{
    return new PaintedGround(widget, std::move(fill), radius, rounded);
}

void PaintedGround::setFill(const QColor& fill)
{
    fill_ = asASheetNamesIt(fill);
    widget_->update();
}

void PaintedGround::setRadius(int radius, Rounded rounded)
{
    radius_ = radius;
    rounded_ = rounded;
    widget_->update();
}

void PaintedGround::setEdgeLine(const QColor& colour, Qt::Edge edge)
{
    edgeLine_ = std::pair(asASheetNamesIt(colour), edge);
    widget_->update();
}

bool PaintedGround::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_ || event->type() != QEvent::Paint)
        return false;
    // The outline a style sheet's rounded ground is clipped to: corner arcs of the radius on the
    // widget's whole rectangle; corners that do not fit beside each other are square, as the
    // sheet drew them.
    const QRectF box(widget_->rect());
    double top = rounded_ == Rounded::bottomOnly ? 0 : radius_;
    double bottom = rounded_ == Rounded::topOnly ? 0 : radius_;
    if (2 * top > box.width())
        top = 0;
    if (2 * bottom > box.width())
        bottom = 0;
    if (top + bottom > box.height())
        top = bottom = 0;
    QPainterPath shape;
    shape.moveTo(box.left() + top, box.top());
    shape.lineTo(box.right() - top, box.top());
    shape.arcTo(box.right() - 2 * top, box.top(), 2 * top, 2 * top, 90, -90);
    shape.lineTo(box.right(), box.bottom() - bottom);
    shape.arcTo(box.right() - 2 * bottom, box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom, 0, -90);
    shape.lineTo(box.left() + bottom, box.bottom());
    shape.arcTo(box.left(), box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom, 270, -90);
    shape.lineTo(box.left(), box.top() + top);
    shape.arcTo(box.left(), box.top(), 2 * top, 2 * top, 180, -90);
    QPainter painter(widget_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    painter.fillRect(widget_->rect(), fill_);
    if (edgeLine_) {
        const QRect all = widget_->rect();
        const auto& [colour, edge] = *edgeLine_;
        switch (edge) {
        case Qt::TopEdge:
            painter.fillRect(QRect(all.left(), all.top(), all.width(), 1), colour);
            break;
        case Qt::BottomEdge:
            painter.fillRect(QRect(all.left(), all.bottom(), all.width(), 1), colour);
            break;
        case Qt::LeftEdge:
            painter.fillRect(QRect(all.left(), all.top(), 1, all.height()), colour);
            break;
        case Qt::RightEdge:
            painter.fillRect(QRect(all.right(), all.top(), 1, all.height()), colour);
            break;
        }
    }
    return false;
}

} // namespace zentavo

#include "moc_painted_ground.cpp"
