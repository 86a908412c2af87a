/*
 * Fixes the strip's width, leaves its height to the layout and hands the drawing to a
 * DashedLinePainter value.
 */
#include "widgets/layout/dashed_line.h"

#include <QPainter>

namespace zentavo {

DashedLine::DashedLine(DashedLinePainter painter, QWidget* parent)
    : QWidget(parent)
    , painter_(std::move(painter))
{
    setFixedWidth(stripWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void DashedLine::setPainter(const DashedLinePainter& painter)
{
    // Compared before the assignment, which would make old and new equal and suppress every
    // repaint.
    const bool changed = painter.shouldRepaint(painter_);
    painter_ = painter;
    if (!changed)
        return;
    ++repaintRequests_;
    update();
}

void DashedLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter_.paint(painter, width(), height());
}

} // namespace zentavo

#include "moc_dashed_line.cpp"
