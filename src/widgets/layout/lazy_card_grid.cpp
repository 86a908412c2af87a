/*
 * Keeps cards only for the cells near the scroll position. Scrolling, resizing and reloading all
 * end in place(), which sizes the canvas, works out the range of cells wanted, drops the cards
 * outside it and asks the maker for the missing ones. Changes in the model or in the leading cells
 * go through scheduleReload() and reload(), which empty the hash of built cards first, since its
 * keys are cell numbers that such a change can shift.
 */
#include "widgets/layout/lazy_card_grid.h"

#include <QAbstractItemModel>
#include <QScrollBar>

#include <algorithm>

namespace zentavo {

LazyCardGrid::LazyCardGrid(QAbstractItemModel& model, Layout layout, CellMaker maker, QWidget* parent)
    : QScrollArea(parent)
    , model_(model)
    , layout_(std::move(layout))
    , maker_(std::move(maker))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The canvas gets its size from place(), not from the scroll area.
    setWidgetResizable(false);
    canvas_ = new QWidget;
    setWidget(canvas_);
    // After setWidget, which turns the filling on: the cards lie on the page's own ground.
    canvas_->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    // A filtering sends a signal per range of rows: the cards are made again once, after it.
    const auto later = [this] { scheduleReload(); };
    connect(&model_, &QAbstractItemModel::modelReset, this, later);
    connect(&model_, &QAbstractItemModel::layoutChanged, this, later);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, later);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, later);
    connect(&model_, &QAbstractItemModel::dataChanged, this, later);
}

void LazyCardGrid::setLeadingCells(int count)
{
    if (count == leading_)
        return;
    leading_ = count;
    scheduleReload();
}

void LazyCardGrid::setColumns(int columns)
{
    if (columns == layout_.columns)
        return;
    layout_.columns = columns;
    reload();
}

int LazyCardGrid::cellCount() const
{
    return leading_ + model_.rowCount();
}

int LazyCardGrid::cellWidth() const
{
    const int available = viewport()->width();
    // This function gets the full viewport width and has to allow for the margins and spacing
    // itself.
    if (layout_.cellWidth)
        return std::max(1, layout_.cellWidth(available));
    const int columns = std::max(1, layout_.columns);
    return std::max(1,
        (available - layout_.margins.left() - layout_.margins.right() - (columns - 1) * layout_.spacing)
            / columns);
}

void LazyCardGrid::scheduleReload()
{
    if (reloadPending_)
        return;
    reloadPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct reload() in the meantime clears the flag, and the queued call then does
            // nothing.
            if (reloadPending_)
                reload();
        },
        Qt::QueuedConnection);
}

void LazyCardGrid::reload()
{
    reloadPending_ = false;
    // A card whose own handler led here lives on until control is back in the event loop.
    for (QWidget* card : std::as_const(built_))
        card->deleteLater();
    built_.clear();
    place();
}

void LazyCardGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Cards are made for one width, so a new width needs new ones; a change of height alone only
    // moves the range of rows.
    if (cellWidth() != builtWidth_)
        reload();
    else
        place();
}

void LazyCardGrid::place()
{
    const int columns = std::max(1, layout_.columns);
    const int width = cellWidth();
    builtWidth_ = width;
    const int rowHeight = layout_.rowHeight ? layout_.rowHeight(width) : width;
    const int count = cellCount();
    // Rounded up for a part-filled last row: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const int step = rowHeight + layout_.spacing;
    const int height = layout_.margins.top() + layout_.margins.bottom() + rows * rowHeight
        + std::max(0, rows - 1) * layout_.spacing;
    // Resized before the scroll value is read, as a shorter canvas can lower that value.
    canvas_->resize(viewport()->width(), std::max(height, 1));
    // The rows in view, and one screen above and below.
    const int top = verticalScrollBar()->value();
    const int screen = std::max(viewport()->height(), rowHeight);
    // With a step of 124, a screen of 600, no top margin and the view at 1240, the rows run from
    // 640 / 124 = 5 to 2440 / 124 = 19.
    const int firstRow = std::max(0, (top - screen - layout_.margins.top()) / std::max(1, step));
    const int lastRow = std::min(rows - 1, (top + 2 * screen - layout_.margins.top()) / std::max(1, step));
    const int first = firstRow * columns;
    // Without cells lastRow and last are both -1, so every card goes and none is made.
    const int last = std::min(count - 1, (lastRow + 1) * columns - 1);
    for (auto it = built_.begin(); it != built_.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->deleteLater();
            it = built_.erase(it);
        } else {
            ++it;
        }
    }
    for (int cell = first; cell <= last; ++cell) {
        // A kept card is not placed again: its geometry holds until a reload.
        if (built_.contains(cell))
            continue;
        QWidget* card = maker_(cell, width);
        // A blank cell is not recorded, so the maker is asked for it again at the next place().
        if (!card)
            continue;
        card->setParent(canvas_);
        const int row = cell / columns;
        const int column = cell % columns;
        card->setGeometry(layout_.margins.left() + column * (width + layout_.spacing),
            layout_.margins.top() + row * step, width, rowHeight);
        // Needed because setParent hides the widget.
        card->show();
        built_.insert(cell, card);
    }
}

} // namespace zentavo

#include "moc_lazy_card_grid.cpp"
