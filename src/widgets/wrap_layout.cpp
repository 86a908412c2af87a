/*
 * Places child items in wrapped rows and works out how tall those rows become at a given width.
 * One routine does both: heightForWidth runs it without moving anything, and setGeometry runs it
 * again to position the items, so the height reported and the height used come from the same
 * arithmetic. Items that report themselves empty take no room in the rows or in the size hint.
 */
#include "widgets/wrap_layout.h"

#include <QWidget>

#include <algorithm>

namespace zentavo {

WrapLayout::WrapLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , horizontal_(horizontalSpacing)
    , vertical_(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout()
{
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrapLayout::setRowAlignment(Qt::Alignment alignment)
{
    rowAlignment_ = alignment;
    invalidate();
}

void WrapLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

int WrapLayout::count() const
{
    return static_cast<int>(items_.size());
}

QLayoutItem* WrapLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations WrapLayout::expandingDirections() const
{
    return {};
}

bool WrapLayout::hasHeightForWidth() const
{
    return true;
}

int WrapLayout::heightForWidth(int width) const
{
    // arrange never reads the rectangle's height, so zero serves here.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::minimumSize() const
{
    // The width needed is that of the widest single item, since each can stand in a row of its
    // own.
    QSize size;
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrapLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        // The hint is for one unwrapped row: widths 30 and 40 with spacing 8 give 78.
        width += item->sizeHint().width() + (width > 0 ? horizontal_ : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void WrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QList<QLayoutItem*>> rows(1);
    int rowWidth = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const int width = std::min(item->sizeHint().width(), std::max(area.width(), 1));
        // With an area 100 wide and spacing 8, two items of 40 use 88, and a third of 20 would
        // need 116, so it starts a row. The first item of a row is accepted whatever its width.
        if (!rows.last().isEmpty() && rowWidth + horizontal_ + width > area.width()) {
            rows.append(QList<QLayoutItem*>());
            rowWidth = 0;
        }
        rowWidth += (rows.last().isEmpty() ? 0 : horizontal_) + width;
        rows.last().append(item);
    }
    int y = area.top();
    for (const QList<QLayoutItem*>& row : rows) {
        if (row.isEmpty())
            continue;
        int used = 0;
        int height = 0;
        for (QLayoutItem* item : row) {
            used += std::min(item->sizeHint().width(), std::max(area.width(), 1));
            height = std::max(height, item->sizeHint().height());
        }
        used += horizontal_ * static_cast<int>(row.size() - 1);
        int x = area.left();
        if (rowAlignment_ & Qt::AlignHCenter)
            x += std::max(0, (area.width() - used) / 2);
        else if (rowAlignment_ & Qt::AlignRight)
            x += std::max(0, area.width() - used);
        for (QLayoutItem* item : row) {
            const QSize hint = item->sizeHint();
            const int width = std::min(hint.width(), std::max(area.width(), 1));
            // Lower items are centred in the row: one 20 high in a row of 30 starts 5 down.
            if (apply)
                item->setGeometry(QRect(x, y + (height - hint.height()) / 2, width, hint.height()));
            x += width + horizontal_;
        }
        y += height + vertical_;
    }
    // Every row added a spacing below itself, so the last one is taken off: two rows of 20 with
    // spacing 8 advance y by 56 and use 48.
    const int used = y == area.top() ? 0 : y - vertical_ - area.top();
    const QMargins margins = contentsMargins();
    return used + margins.top() + margins.bottom();
}

} // namespace zentavo
