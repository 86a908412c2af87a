/*
 * Breaks a list of items into lines that fit a width. The line breaking is done in arrange():
 * setGeometry() runs it to place the items, heightForWidth() and lineCount() run it only to
 * measure, so the measured height matches the placement. The layout owns the items in items_.
 * Empty items, such as hidden widgets, stay in the list but take no space in a line.
 */
#include "widgets/layout/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace zentavo {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , horizontalSpacing_(horizontalSpacing)
    , verticalSpacing_(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt() gives null once the list is empty, which ends the loop. The items must go here, as
    // QLayout does not delete those a subclass stores.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

int FlowLayout::count() const
{
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets null, so an index past the end must be
    // answered, not asserted.
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    // The item leaves the list without being deleted; the caller owns it from here on.
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // Since each item can have a line to itself, the narrowest usable width is that of the widest
    // item, not the sum.
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One line when there is room for it.
    int width = 0;
    int height = 0;
    bool first = true;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width() + (first ? 0 : horizontalSpacing_);
        height = std::max(height, hint.height());
        first = false;
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::lineCount() const
{
    int lines = 0;
    arrange(geometry(), false, &lines);
    return lines;
}

void FlowLayout::setRowAlignment(Qt::Alignment alignment)
{
    rowAlignment_ = alignment;
    // Drops cached layout data so that the new alignment is applied in the next layout pass.
    invalidate();
}

int FlowLayout::arrange(const QRect& rect, bool apply, int* lines) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    struct Placed {
        QLayoutItem* item;
        QSize size;
    };
    // The lines first, so that each can be placed by the row alignment once its width is known.
    QList<QList<Placed>> rows;
    int x = area.x();
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint();
        // An item too wide for the area is narrowed to it, and one whose height depends on its
        // width gets the height for that narrower width.
        if (item->hasHeightForWidth() && size.width() > area.width())
            size = QSize(area.width(), item->heightForWidth(area.width()));
        size.setWidth(std::min(size.width(), std::max(area.width(), 0)));
        // An item at the start of a line never wraps, however wide, so no blank line arises. Width
        // 100, spacing 10, items 40, 50 and 30: the second ends exactly at 100 and stays, the
        // third would start at 110 and opens a second line.
        if (rows.isEmpty() || (x > area.x() && x + size.width() > area.x() + area.width())) {
            rows.append(QList<Placed>());
            x = area.x();
        }
        rows.last().append(Placed { item, size });
        x += size.width() + horizontalSpacing_;
    }
    int y = area.y();
    int lineHeight = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (row > 0)
            y += lineHeight + verticalSpacing_;
        // Starting at minus one spacing cancels the one added with the first item: 40 and 50 with
        // spacing 10 give -10 + 50 + 60 = 100.
        int used = -horizontalSpacing_;
        lineHeight = 0;
        for (const Placed& placed : rows.at(row)) {
            used += placed.size.width() + horizontalSpacing_;
            lineHeight = std::max(lineHeight, placed.size.height());
        }
        int left = area.x();
        if (rowAlignment_ & Qt::AlignHCenter)
            left += std::max(0, (area.width() - used) / 2);
        else if (rowAlignment_ & Qt::AlignRight)
            left += std::max(0, area.width() - used);
        for (const Placed& placed : rows.at(row)) {
            if (apply)
                placed.item->setGeometry(QRect(QPoint(left, y), placed.size));
            left += placed.size.width() + horizontalSpacing_;
        }
    }
    if (lines)
        *lines = static_cast<int>(rows.size());
    // Taking off rect.y() makes this a height that does not depend on where the rectangle lies;
    // without items it is just the top and bottom margins.
    return y + lineHeight - rect.y() + margins.bottom();
}

} // namespace zentavo
