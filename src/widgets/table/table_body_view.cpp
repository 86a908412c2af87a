/*
 * Keeps widgets only for the lines in and near the viewport. Setting rows, resizing and scrolling
 * all end in layoutRows(), which drops lines that left the range, builds or takes over those that
 * entered it, and places each one. Line positions are computed from the two heights and the sorted
 * header list, not stored. During setRows() old_ points to a local set of former widgets, and it
 * is null at other times.
 */
#include "widgets/table/table_body_view.h"

#include "foundation/ui_busy.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace zentavo {

TableBodyView::TableBodyView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMinimumHeight(100);
}

TableBodyView::~TableBodyView() = default;

void TableBodyView::setRows(int rowCount, int rowHeight, RowFactory factory, std::vector<int> headerLines,
    int headerHeight, const KeepLine& keep, const PlaceLine& place)
{
    OldLines old;
    if (keep) {
        // Heights must be read before the members below change, as lineHeight() works from the
        // current header list.
        for (const auto& [line, row] : built_)
            old.heights.emplace(line, lineHeight(line));
        old.widgets = std::exchange(built_, {});
        old.keep = &keep;
        old.place = place ? &place : nullptr;
    } else {
        clearRows();
    }
    rowCount_ = std::max(0, rowCount);
    // At least 1, because lineAt() divides by it.
    rowHeight_ = std::max(1, rowHeight);
    headerLines_ = std::move(headerLines);
    headerHeight_ = std::max(1, headerHeight);
    factory_ = std::move(factory);
    // The range may move the scroll bar, which lays the lines out too.
    old_ = keep ? &old : nullptr;
    updateScrollRange();
    layoutRows();
    old_ = nullptr;
    // Whatever no new line took over is still in the map and goes now.
    for (auto& [line, row] : old.widgets) {
        row->hide();
        row->deleteLater();
    }
}

QWidget* TableBodyView::rowWidget(int index) const
{
    const auto it = built_.find(index);
    return it == built_.end() ? nullptr : it->second;
}

std::vector<int> TableBodyView::builtLines() const
{
    std::vector<int> lines;
    lines.reserve(built_.size());
    for (const auto& [line, row] : built_)
        lines.push_back(line);
    return lines;
}

qint64 TableBodyView::lineTop(int line) const
{
    const auto headersBefore
        = std::lower_bound(headerLines_.begin(), headerLines_.end(), line) - headerLines_.begin();
    return static_cast<qint64>(line) * rowHeight_
        + static_cast<qint64>(headersBefore) * (headerHeight_ - rowHeight_);
}

int TableBodyView::lineHeight(int line) const
{
    return std::binary_search(headerLines_.begin(), headerLines_.end(), line) ? headerHeight_ : rowHeight_;
}

int TableBodyView::lineAt(qint64 y) const
{
    if (headerLines_.empty())
        return static_cast<int>(std::clamp<qint64>(y / rowHeight_, 0, std::max(0, rowCount_ - 1)));
    // The last line starting at or above y.
    int low = 0;
    // Ends with low one past the wanted line. In the example of lineTop(), y = 40 lies between the
    // tops 32 and 80, so low is 2 and the result 1.
    int high = rowCount_;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (lineTop(middle) <= y)
            low = middle + 1;
        else
            high = middle;
    }
    return std::max(0, low - 1);
}

void TableBodyView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutRows();
}

// The base class leaves moving the content to this override; the lines are placed anew.
void TableBodyView::scrollContentsBy(int, int)
{
    layoutRows();
}

QSize TableBodyView::viewportSizeHint() const
{
    return QSize(400, std::min(rowCount_, 10) * rowHeight_);
}

void TableBodyView::updateScrollRange()
{
    const qint64 total = lineTop(rowCount_);
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(rowHeight_);
    verticalScrollBar()->setRange(0, static_cast<int>(std::max<qint64>(0, total - page)));
}

void TableBodyView::layoutRows()
{
    const UiBusy::Scope busy;
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int first = std::max(0, lineAt(top) - overscanRows);
    const int last = std::min(rowCount_ - 1, lineAt(static_cast<qint64>(top) + height) + overscanRows);
    for (auto it = built_.begin(); it != built_.end();) {
        if (it->first < first || it->first > last) {
            // Deletion waits for the event loop, so the row is hidden at once.
            it->second->deleteLater();
            it->second->hide();
            it = built_.erase(it);
        } else {
            ++it;
        }
    }
    const int width = viewport()->width();
    for (int i = first; i <= last && factory_; ++i) {
        // Inserts a null entry for a line not built yet, which is filled below; the factory must
        // not return null.
        QWidget*& row = built_[i];
        if (!row && old_)
            row = takeOldLine(*old_, i);
        if (!row) {
            row = factory_(i, viewport());
            if (row->objectName().isEmpty())
                row->setObjectName(QStringLiteral("item_") + QString::number(i));
            row->show();
        }
        row->setGeometry(0, static_cast<int>(lineTop(i) - top), width, lineHeight(i));
    }
}

// Taking a widget erases it from the old set, so a second line naming the same one builds its own.
// Only automatic names are renumbered; a name the factory gave stays.
QWidget* TableBodyView::takeOldLine(OldLines& old, int line)
{
    const std::optional<int> from = (*old.keep)(line);
    if (!from)
        return nullptr;
    const auto it = old.widgets.find(*from);
    if (it == old.widgets.end() || old.heights[*from] != lineHeight(line))
        return nullptr;
    QWidget* row = it->second;
    old.widgets.erase(it);
    if (*from != line && row->objectName() == QStringLiteral("item_") + QString::number(*from))
        row->setObjectName(QStringLiteral("item_") + QString::number(line));
    if (old.place)
        (*old.place)(line, *from, row);
    return row;
}

void TableBodyView::clearRows()
{
    for (auto& [index, row] : built_) {
        row->hide();
        row->deleteLater();
    }
    built_.clear();
}

} // namespace zentavo

#include "moc_table_body_view.cpp"
