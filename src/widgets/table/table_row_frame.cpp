/*
 * Builds a table row from cells set side by side in one horizontal layout, and paints the
 * background, hover shade and bottom line itself. Each cell sits in a slot widget that carries the
 * width rule, so the cell's own size policy stays untouched. Painting and mouse handling share the
 * tap action: without one, the row neither shades under the pointer nor answers a click.
 */
#include "widgets/table/table_row_frame.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace zentavo {

namespace {

const QColor lineColour = QColor::fromRgba(0xFFE5E7EB);

} // namespace

TableRowFrame::TableRowFrame(QWidget* parent)
    : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void TableRowFrame::addCell(QWidget* cell, int share, const QMargins& padding)
{
    auto* slot = new QWidget(this);
    auto* slotLayout = new QHBoxLayout(slot);
    slotLayout->setContentsMargins(padding);
    slotLayout->addWidget(cell);
    // Ignored makes the layout disregard the cell's width hint, so shares alone divide the room:
    // shares 1 and 3 in 400 free pixels give 100 and 300.
    slot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    static_cast<QHBoxLayout*>(layout())->addWidget(slot, std::max(share, 0));
}

void TableRowFrame::addFixedCell(QWidget* cell, int width)
{
    auto* slot = new QWidget(this);
    slot->setFixedWidth(width);
    auto* slotLayout = new QHBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addWidget(cell, 0, Qt::AlignCenter);
    static_cast<QHBoxLayout*>(layout())->addWidget(slot);
}

void TableRowFrame::setTints(const QList<QColor>& tints)
{
    if (tints == tints_)
        return;
    tints_ = tints;
    update();
}

void TableRowFrame::setTapAction(std::function<void()> action)
{
    tapAction_ = std::move(action);
    setCursor(tapAction_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TableRowFrame::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Later tints blend over earlier ones, so a translucent tint lets those beneath show through.
    for (const QColor& tint : tints_) {
        if (tint.isValid())
            painter.fillRect(rect(), tint);
    }
    if (hovered_ && tapAction_)
        painter.fillRect(rect(), QColor(0, 0, 0, 10));
    // The line comes after the fills, which would otherwise cover it.
    painter.setPen(lineColour);
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    QFrame::paintEvent(event);
}

void TableRowFrame::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // A press dragged off the row and released outside it runs nothing.
    if (tapAction_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tapAction_();
}

void TableRowFrame::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    hovered_ = true;
    update();
}

void TableRowFrame::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    hovered_ = false;
    update();
}

} // namespace zentavo

#include "moc_table_row_frame.cpp"
