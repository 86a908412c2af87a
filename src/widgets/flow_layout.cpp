/*
 * Lays items out left to right and starts a new line when the next one does not fit. arrange()
 * does the work for measuring and for placing alike, so the height reported for a width and the
 * geometry applied at that width come from the same steps. Items that report themselves empty take
 * no space or spacing there.
 */
#include "widgets/flow_layout.h"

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

// The layout owns its items, so those still in the list are deleted here; items handed out by
// takeAt() belong to the caller.
FlowLayout::~FlowLayout()
{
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
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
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
    // Height 0 will do, since arrange() never reads the height of the rectangle.
    return arrange(QRect(0, 0, width, 0), false);
}

// Wide enough for the widest single item, because in the narrowest case each stands on its own
// line.
QSize FlowLayout::minimumSize() const
{
    QSize size;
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

// Returns the height used, both vertical margins included. Example without margins: width 100,
// spacings 8 and 5, three items of 40 by 20. They start at x 0 and 48; the third would end at 136,
// so it goes to y 25 and the result is 45.
int FlowLayout::arrange(const QRect& rect, bool apply, int* lines) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    int lineTotal = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint();
        if (item->hasHeightForWidth() && size.width() > area.width())
            size = QSize(area.width(), item->heightForWidth(area.width()));
        // An item wider than the area is cut to its width, and a negative area width counts as 0.
        size.setWidth(std::min(size.width(), std::max(area.width(), 0)));
        // The first item opens line one without a wrap check, so a layout with nothing to show
        // reports 0 lines. Later, x > area.x() keeps an item at the start of a line from wrapping
        // again.
        if (lineTotal == 0)
            lineTotal = 1;
        else if (x > area.x() && x + size.width() > area.x() + area.width()) {
            x = area.x();
            y += lineHeight + verticalSpacing_;
            lineHeight = 0;
            ++lineTotal;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + horizontalSpacing_;
        lineHeight = std::max(lineHeight, size.height());
    }
    if (lines)
        *lines = lineTotal;
    return y + lineHeight - rect.y() + margins.bottom();
}

} // namespace zentavo
