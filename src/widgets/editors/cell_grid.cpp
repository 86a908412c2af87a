/*
 * Lays out square cells by hand, without a Qt layout. setCells() swaps the cells and their side,
 * and place() then moves them and fixes the widget's height; a resize only runs place() again, so
 * the side stays as given until the next setCells().
 */
#include "widgets/editors/cell_grid.h"

#include <QMouseEvent>
#include <QPainterPath>

namespace zentavo {

CellGrid::CellGrid(int columns, int rowGap, QWidget* parent)
    : QWidget(parent)
    , columns_(columns)
    , rowGap_(rowGap)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CellGrid::setCells(const QList<QWidget*>& cells, int cellSide)
{
    // A cell may be replaced from its own tap: it goes once that has returned.
    for (QWidget* old : std::as_const(cells_)) {
        old->hide();
        old->deleteLater();
    }
    cells_ = cells;
    side_ = cellSide;
    for (QWidget* cell : std::as_const(cells_)) {
        cell->setParent(this);
        cell->show();
    }
    updateGeometry();
    place();
}

int CellGrid::rows() const
{
    // Rounds up, so a part-filled row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3.
    return int((cells_.size() + columns_ - 1) / columns_);
}

int CellGrid::heightForWidth(int) const
{
    // 3 rows of 40 px cells with a gap of 8 need 120 + 16 = 136. The width plays no part, as the
    // side is already fixed.
    const int count = rows();
    return count == 0 ? 0 : count * side_ + (count - 1) * rowGap_;
}

QSize CellGrid::sizeHint() const
{
    return QSize(columns_ * side_, heightForWidth(0));
}

QSize CellGrid::minimumSizeHint() const
{
    // The cells follow the width; the grid never asks its parent to grow.
    return QSize(0, heightForWidth(0));
}

void CellGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void CellGrid::place()
{
    // At 140 px wide, 3 columns of 40 px leave a gap of 10 and start at 0, 50 and 100. A grid too
    // narrow for its cells would get a negative gap, which is taken as 0 below.
    const double gap = columns_ > 1 ? double(width() - columns_ * side_) / (columns_ - 1) : 0.0;
    for (qsizetype i = 0; i < cells_.size(); ++i) {
        const int column = int(i % columns_);
        const int row = int(i / columns_);
        cells_[i]->move(qRound(column * (side_ + qMax(0.0, gap))), row * (side_ + rowGap_));
    }
    setFixedHeight(heightForWidth(width()));
}

bool CellGrid::isTapInCircle(const QWidget* cell, const QMouseEvent* event)
{
    QPainterPath circle;
    // The corners do not count: in a 40 px cell a release at (2, 2) lies outside the circle.
    circle.addEllipse(QRectF(0, 0, cell->width(), cell->height()));
    return event->button() == Qt::LeftButton && circle.contains(event->position());
}

} // namespace zentavo

#include "moc_cell_grid.cpp"
