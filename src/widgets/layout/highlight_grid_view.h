#pragma once

#include "foundation/time_service.h"
#include "foundation/timestamp.h"
#include "widgets/images/highlight_shine.h"

#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <functional>
#include <utility>

namespace zentavo {

// A grid of items in which an item created within the last few seconds shines once: the id
// enters the highlighted set in the first list that sees the item as new, so it never shines
// again while it stays in the list; an id leaves the set when a new list lacks it.
//
// The grid makes the cells of the rows in view and one row beyond each edge, and more as it
// scrolls: a list of a hundred items costs the cells of one screen. A cell once made stays
// while its item does (a cell may be running its own action); a new item that scrolls into
// view while still new shines then.
template <class T> class HighlightGridView : public QScrollArea {
public:
    struct Params {
        std::function<QWidget*(const T& item, QWidget* parent)> itemBuilder;
        int columns = 2;
        int spacing = 8;
        int cellHeight = 120;
        std::function<QString(const T&)> idOf;
        std::function<Timestamp(const T&)> timeOf;
        QMargins insets;
        qint64 highlightWindowMs = 10'000;
        qint64 highlightDurationMs = 1'800;
        int cornerRadius = 16;
        QColor highlightColour = Qt::white;
        // When given, the cell of an item whose id is still there and which is the same item
        // as before is kept rather than built again.
        std::function<bool(const T& before, const T& now)> sameItem;
    };

    HighlightGridView(Params params, const TimeService& timeService, QWidget* parent = nullptr)
        : QScrollArea(parent)
        , params_(std::move(params))
        , timeService_(timeService)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The grid places its cells itself: the content is as wide as the viewport and as tall
        // as the rows.
        setWidgetResizable(false);
        content_ = new QWidget;
        setWidget(content_);
        // The cards lie on the page's own ground.
        content_->setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    }

    void setItems(const QList<T>& items)
    {
        const qint64 now = timeService_.now().toMillisecondsSinceEpoch();
        QSet<QString> ids;
        for (const T& item : items)
            ids.insert(params_.idOf(item));
        highlighted_.intersect(ids);
        QSet<QString> stillPending;
        QHash<QString, Kept> previous;
        previous.swap(kept_);
        QList<QWidget*> cells;
        cells.reserve(items.size());
        QSet<QWidget*> taken;
        for (const T& item : items) {
            const QString id = params_.idOf(item);
            QWidget* view = nullptr;
            if (params_.sameItem) {
                const auto found = previous.find(id);
                if (found != previous.end() && found->view && !taken.contains(found->view.data())
                    && params_.sameItem(found->item, item)) {
                    view = found->view;
                    taken.insert(view);
                    previous.erase(found);
                }
            }
            if (isNew(item, now)) {
                if (!highlighted_.contains(id)) {
                    highlighted_.insert(id);
                    stillPending.insert(id);
                } else if (pendingShine_.contains(id)) {
                    stillPending.insert(id);
                }
            }
            cells.append(view);
        }
        pendingShine_.swap(stillPending);
        // The cells not kept go once the event that delivered the list has returned: one of
        // them may be running its own action.
        for (QWidget* old : std::as_const(cells_)) {
            if (old && !taken.contains(old)) {
                old->hide();
                old->deleteLater();
            }
        }
        items_ = items;
        cells_ = std::move(cells);
        if (params_.sameItem) {
            for (qsizetype i = 0; i < items_.size(); ++i) {
                if (cells_.at(i))
                    kept_.insert(params_.idOf(items_.at(i)), Kept { items_.at(i), cells_.at(i) });
            }
        }
        place();
    }

    int count() const { return static_cast<int>(items_.size()); }
    // The cell of item `index` when it has been made (those in and near the view), and whether
    // it shines now.
    QWidget* cell(int index) const
    {
        return index >= 0 && index < cells_.size() ? cells_.at(index) : nullptr;
    }
    int builtCount() const
    {
        return static_cast<int>(std::count_if(cells_.cbegin(), cells_.cend(), [](QWidget* c) { return c; }));
    }
    bool isShining(int index) const
    {
        QWidget* c = cell(index);
        return c && c->findChild<HighlightShine*>() != nullptr;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        place();
    }
    bool viewportEvent(QEvent* event) override
    {
        const bool handled = QScrollArea::viewportEvent(event);
        // A scroll bar that comes or goes changes the viewport's width alone.
        if (event->type() == QEvent::Resize)
            place();
        return handled;
    }

private:
    bool isNew(const T& item, qint64 now) const
    {
        // A time in the future counts as new too.
        return now - params_.timeOf(item).toMillisecondsSinceEpoch() < params_.highlightWindowMs;
    }

    void place()
    {
        if (placing_)
            return;
        placing_ = true;
        // Resizing the content may move the scroll bar, which asks for the cells of the new
        // view: place again until the view stands still.
        for (int round = 0; round < 3; ++round) {
            const int top = verticalScrollBar()->value();
            const int width = viewport()->width();
            placeOnce();
            if (verticalScrollBar()->value() == top && viewport()->width() == width)
                break;
        }
        placing_ = false;
    }

    void placeOnce()
    {
        const int columns = std::max(1, params_.columns);
        const QMargins& insets = params_.insets;
        const int width = viewport()->width();
        const int cellWidth = std::max(
            1, (width - insets.left() - insets.right() - (columns - 1) * params_.spacing) / columns);
        const int count = static_cast<int>(items_.size());
        const int rows = (count + columns - 1) / columns;
        const int step = params_.cellHeight + params_.spacing;
        const int height = insets.top() + insets.bottom() + rows * params_.cellHeight
            + std::max(0, rows - 1) * params_.spacing;
        const QSize size(width, std::max(height, 1));
        if (content_->size() != size)
            content_->resize(size);
        // The rows in view and one beyond each edge.
        const int top = verticalScrollBar()->value();
        const int screen = std::max(viewport()->height(), params_.cellHeight);
        const int firstRow = std::max(0, (top - insets.top()) / std::max(1, step) - 1);
        const int lastRow = std::min(rows - 1, (top + screen - insets.top()) / std::max(1, step) + 1);
        const qint64 now = timeService_.now().toMillisecondsSinceEpoch();
        for (int i = 0; i < count; ++i) {
            const int row = i / columns;
            QWidget* view = cells_.at(i);
            if (!view) {
                if (row < firstRow || row > lastRow)
                    continue;
                view = make(i, now);
            }
            const QRect area(insets.left() + (i % columns) * (cellWidth + params_.spacing),
                insets.top() + row * step, cellWidth, params_.cellHeight);
            if (view->geometry() != area)
                view->setGeometry(area);
            if (view->isHidden())
                view->show();
        }
    }

    QWidget* make(int index, qint64 now)
    {
        const T& item = items_.at(index);
        QWidget* view = params_.itemBuilder(item, content_);
        view->setFixedHeight(params_.cellHeight);
        cells_[index] = view;
        const QString id = params_.idOf(item);
        if (params_.sameItem)
            kept_.insert(id, Kept { item, view });
        if (pendingShine_.remove(id) && isNew(item, now))
            new HighlightShine(
                view, params_.highlightDurationMs, params_.cornerRadius, params_.highlightColour);
        return view;
    }

    struct Kept {
        T item;
        QPointer<QWidget> view;
    };

    Params params_;
    const TimeService& timeService_;
    QSet<QString> highlighted_;
    // New ids whose cell has not been made yet: it shines when made while the item is new.
    QSet<QString> pendingShine_;
    QList<T> items_;
    // One per item; null until made.
    QList<QWidget*> cells_;
    QHash<QString, Kept> kept_;
    QWidget* content_ = nullptr;
    bool placing_ = false;
};

} // namespace zentavo
