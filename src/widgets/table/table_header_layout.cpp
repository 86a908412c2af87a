/*
 * Arranges one header column by measuring its controls and title, choosing between one line and
 * two, and then placing the items. Measuring and placing share arrange(), so the height reported
 * for a width matches what is placed at that width. Columns joined in a group read each other's
 * measures through a shared list of plain pointers. Only the "own" measures are read across
 * columns, which keeps one column from asking another in a circle.
 */
#include "widgets/table/table_header_layout.h"

#include "widgets/table/table_header_title.h"

#include <QWidget>

#include <algorithm>

namespace zentavo {

TableHeaderLayout::TableHeaderLayout(QWidget* parent, int spacing)
    : QLayout(parent)
{
    // arrange() and the size methods do not read the margins, so these have to stay zero.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

TableHeaderLayout::~TableHeaderLayout()
{
    // The group can outlive this column and holds plain pointers, so the column takes itself off
    // the list before the others measure again.
    if (group_) {
        group_->columns.removeIf(
            [this](const std::pair<const TableHeaderLayout*, int>& column) { return column.first == this; });
    }
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

// The item is made by hand here, so the widget must also be given to the layout's parent; for
// addItem(), QLayout::addWidget() has already done that.
void TableHeaderLayout::addLeading(QWidget* widget)
{
    addChildWidget(widget);
    leading_.append(new QWidgetItem(widget));
    invalidate();
}

void TableHeaderLayout::setTitle(TableHeaderTitle* title)
{
    delete title_;
    addChildWidget(title);
    title_ = new QWidgetItem(title);
    titleWidget_ = title;
    invalidate();
}

void TableHeaderLayout::addItem(QLayoutItem* item)
{
    trailing_.append(item);
    invalidate();
}

int TableHeaderLayout::count() const
{
    return static_cast<int>(leading_.size() + trailing_.size()) + (title_ ? 1 : 0);
}

// Indexes run through the leading items, the title, then the trailing ones. With two leading
// items, a title and one trailing, 2 is the title and 3 the trailing item; 4 gives null, which
// ends loops over the layout.
QLayoutItem* TableHeaderLayout::itemAt(int index) const
{
    if (index < 0)
        return nullptr;
    if (index < leading_.size())
        return leading_.at(index);
    index -= static_cast<int>(leading_.size());
    if (title_) {
        if (index == 0)
            return title_;
        --index;
    }
    return index < trailing_.size() ? trailing_.at(index) : nullptr;
}

// Uses the same order as itemAt() and passes ownership of the item to the caller.
QLayoutItem* TableHeaderLayout::takeAt(int index)
{
    if (index < 0)
        return nullptr;
    if (index < leading_.size())
        return leading_.takeAt(index);
    index -= static_cast<int>(leading_.size());
    if (title_) {
        if (index == 0) {
            QLayoutItem* taken = title_;
            // Both title pointers are cleared together, since arrange() uses the widget whenever
            // the item is set.
            title_ = nullptr;
            titleWidget_ = nullptr;
            return taken;
        }
        --index;
    }
    return index < trailing_.size() ? trailing_.takeAt(index) : nullptr;
}

Qt::Orientations TableHeaderLayout::expandingDirections() const
{
    return {};
}

bool TableHeaderLayout::hasHeightForWidth() const
{
    return true;
}

int TableHeaderLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

int TableHeaderLayout::controlsWidth(const QList<QLayoutItem*>& items) const
{
    int width = 0;
    for (const QLayoutItem* item : items) {
        // Hidden controls take neither width nor spacing; arrange() skips the same items when
        // placing. Each visible one brings its own spacing, so the gap to the title is already
        // counted.
        if (!item->isEmpty())
            width += item->sizeHint().width() + spacing();
    }
    return width;
}

int TableHeaderLayout::ownControlsHeight() const
{
    int height = 0;
    for (const QList<QLayoutItem*>* items : { &leading_, &trailing_ }) {
        for (const QLayoutItem* item : *items) {
            if (!item->isEmpty())
                height = std::max(height, item->sizeHint().height());
        }
    }
    return height;
}

int TableHeaderLayout::controlsHeight() const
{
    int height = ownControlsHeight();
    // The lines of a group are alike, so the titles and the icons each stand on one line.
    if (group_) {
        for (const auto& column : group_->columns)
            height = std::max(height, column.first->ownControlsHeight());
    }
    return height;
}

void TableHeaderLayout::joinGroup(std::shared_ptr<Group> group, int share)
{
    group_ = std::move(group);
    share_ = share;
    // A share of zero or less stays off the list, because stacksAt() divides by the share. Such a
    // column still takes the group's controls height.
    if (group_ && share_ > 0)
        group_->columns.append({ this, share_ });
    invalidate();
}

bool TableHeaderLayout::ownTitleStacksAt(int width) const
{
    if (!titleWidget_ || titleWidget_->text().isEmpty())
        return false;
    // With 24 for the leading controls, a longest word of 50 and 20 after it, the title stays
    // beside them at width 94 and stacks at 93.
    return controlsWidth(leading_) + titleWidget_->longestWordWidth() + controlsWidth(trailing_) > width;
}

bool TableHeaderLayout::stacksAt(int width) const
{
    if (ownTitleStacksAt(width))
        return true;
    if (!group_ || share_ <= 0)
        return false;
    // The other columns' widths follow from this one's: the row gives each its share.
    const qint64 slot = qint64(width) + group_->padding;
    for (const auto& [column, share] : group_->columns) {
        if (column == this)
            continue;
        const int theirs = static_cast<int>(slot * share / share_) - group_->padding;
        if (column->ownTitleStacksAt(theirs))
            return true;
    }
    return false;
}

QSize TableHeaderLayout::minimumSize() const
{
    const int controls = controlsWidth(leading_) + controlsWidth(trailing_);
    const int title = titleWidget_ ? titleWidget_->minimumSizeHint().width() : 0;
    // The narrowest form is the stacked one, where title and controls lie above each other, so the
    // wider of the two decides.
    const int width = std::max(controls, title);
    return { width, heightForWidth(width) };
}

QSize TableHeaderLayout::sizeHint() const
{
    const int width
        = controlsWidth(leading_) + (title_ ? title_->sizeHint().width() : 0) + controlsWidth(trailing_);
    return { width, heightForWidth(width) };
}

void TableHeaderLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int TableHeaderLayout::arrange(const QRect& rect, bool apply) const
{
    const int width = rect.width();
    const int controls = controlsHeight();
    const bool stacked = stacksAt(width);
    int titleWidth = 0;
    int titleHeight = 0;
    if (title_) {
        // On one line the title takes no more than its natural width, so the trailing controls
        // follow a short title directly. A column without room for it gives zero, not a negative
        // width.
        titleWidth = stacked ? width
                             : std::max(0,
                                 std::min(title_->sizeHint().width(),
                                     width - controlsWidth(leading_) - controlsWidth(trailing_)));
        titleHeight = titleWidget_->heightForWidth(std::max(titleWidth, 1));
    }
    // A title of height 34 over controls of 24 uses 34 + 2 + 24 = 60; on one line, 17 beside 24
    // uses 24. The gap is left out when there are no controls.
    const int used
        = stacked ? titleHeight + (controls > 0 ? lineGap + controls : 0) : std::max(titleHeight, controls);
    if (!apply)
        return used;

    // At the top of a header made taller by another column's title, so the titles' first lines
    // stay on one line.
    const int top = rect.top();
    // The title's line, then (stacked) the controls' line under it.
    const int titleTop = stacked ? top : top + (used - titleHeight) / 2;
    const int controlsTop = stacked ? top + titleHeight + lineGap : top;
    const int controlsLine = stacked ? controls : used;
    int x = rect.left();
    const auto place = [&x, controlsTop, controlsLine, this](QLayoutItem* item) {
        if (item->isEmpty())
            return;
        const QSize size = item->sizeHint();
        item->setGeometry(
            QRect(x, controlsTop + (controlsLine - size.height()) / 2, size.width(), size.height()));
        x += size.width() + spacing();
    };
    for (QLayoutItem* item : leading_)
        place(item);
    if (title_) {
        const int titleLeft = stacked ? rect.left() : x;
        title_->setGeometry(QRect(titleLeft, titleTop, titleWidth, titleHeight));
        // When stacked, x is not moved by the title, so the trailing controls go on right after
        // the leading ones on the lower line.
        if (!stacked)
            x += titleWidth + spacing();
    }
    for (QLayoutItem* item : trailing_)
        place(item);
    return used;
}

} // namespace zentavo
