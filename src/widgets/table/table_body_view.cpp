#include "widgets/table/table_body_view.h"

#include "foundation/ui_busy.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace zentavo {

TableBodyView::TableBodyView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMinimumHeight(100);
}

TableBodyView::~TableBodyView() = default;

void TableBodyView::setRows(int rowCount, int rowHeight, RowFactory factory)
{
    clearRows();
    rowCount_ = std::max(0, rowCount);
    rowHeight_ = std::max(1, rowHeight);
    factory_ = std::move(factory);
    updateScrollRange();
    layoutRows();
}

QWidget* TableBodyView::rowWidget(int index) const
{
    const auto it = built_.find(index);
    return it == built_.end() ? nullptr : it->second;
}

void TableBodyView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutRows();
}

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
    const qint64 total = static_cast<qint64>(rowCount_) * rowHeight_;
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
    const int first = std::max(0, top / rowHeight_ - overscanRows);
    const int last = std::min(rowCount_ - 1, (top + height) / rowHeight_ + overscanRows);
    for (auto it = built_.begin(); it != built_.end();) {
        if (it->first < first || it->first > last) {
            it->second->deleteLater();
            it->second->hide();
            it = built_.erase(it);
        } else {
            ++it;
        }
    }
    const int width = viewport()->width();
    for (int i = first; i <= last && factory_; ++i) {
        QWidget*& row = built_[i];
        if (!row) {
            row = factory_(i, viewport());
            row->setObjectName(QStringLiteral("item_") + QString::number(i));
            row->show();
        }
        row->setGeometry(0, i * rowHeight_ - top, width, rowHeight_);
    }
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
