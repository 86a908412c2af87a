#pragma once

#include "foundation/time_service.h"
#include "foundation/timestamp.h"
#include "widgets/images/highlight_shine.h"

#include <QGridLayout>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSet>

#include <functional>
#include <utility>

namespace zentavo {

// A grid of items in which an item created within the last few seconds shines once: the id
// enters the highlighted set in the first build that sees the item as new, so it never shines
// again while it stays in the list; an id leaves the set when a new list lacks it.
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
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
    }

    void setItems(const QList<T>& items)
    {
        QSet<QString> ids;
        for (const T& item : items)
            ids.insert(params_.idOf(item));
        highlighted_.intersect(ids);
        build(items);
    }

    int count() const { return static_cast<int>(cells_.size()); }
    // The cell of item `index`, and whether it shines now.
    QWidget* cell(int index) const
    {
        return index >= 0 && index < cells_.size() ? cells_.at(index) : nullptr;
    }
    bool isShining(int index) const
    {
        QWidget* c = cell(index);
        return c && c->findChild<HighlightShine*>() != nullptr;
    }

private:
    void build(const QList<T>& items)
    {
        const qint64 now = timeService_.now().toMillisecondsSinceEpoch();
        // One content widget for the grid's life: a kept cell stays where it is, since moving
        // it to another parent polishes its whole tree again.
        if (!content_) {
            content_ = new QWidget;
            grid_ = new QGridLayout(content_);
            grid_->setContentsMargins(params_.insets);
            grid_->setSpacing(params_.spacing);
            // Every column takes its share, also while a row is not full.
            for (int col = 0; col < params_.columns; ++col)
                grid_->setColumnStretch(col, 1);
            setWidget(content_);
            // The cards lie on the page's own ground.
            content_->setAutoFillBackground(false);
            viewport()->setAutoFillBackground(false);
        }
        const QList<QWidget*> before = std::exchange(cells_, QList<QWidget*>());
        QHash<QString, Kept> previous;
        previous.swap(kept_);
        QSet<QWidget*> taken;
        for (int i = 0; i < items.size(); ++i) {
            const T& item = items.at(i);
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
            if (!view) {
                view = params_.itemBuilder(item, content_);
                view->setFixedHeight(params_.cellHeight);
            }
            if (params_.sameItem)
                kept_.insert(id, Kept { item, view });
            // A time in the future counts as new too.
            const bool isNew
                = now - params_.timeOf(item).toMillisecondsSinceEpoch() < params_.highlightWindowMs;
            if (isNew && !highlighted_.contains(id)) {
                highlighted_.insert(id);
                new HighlightShine(
                    view, params_.highlightDurationMs, params_.cornerRadius, params_.highlightColour);
            }
            cells_.append(view);
        }
        // Only cells that are new or stand elsewhere now are placed again: the others keep
        // their place in the layout, and the sizes it measured for them.
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (i >= cells_.size() || cells_.at(i) != before.at(i))
                grid_->removeWidget(before.at(i));
        }
        for (qsizetype i = 0; i < cells_.size(); ++i) {
            if (i < before.size() && cells_.at(i) == before.at(i))
                continue;
            QWidget* view = cells_.at(i);
            grid_->addWidget(
                view, static_cast<int>(i / params_.columns), static_cast<int>(i % params_.columns));
            view->show();
        }
        const int stretchRow = static_cast<int>((cells_.size() + params_.columns - 1) / params_.columns);
        if (stretchRow != stretchRow_) {
            if (stretchRow_ >= 0)
                grid_->setRowStretch(stretchRow_, 0);
            grid_->setRowStretch(stretchRow, 1);
            stretchRow_ = stretchRow;
        }
        // The cells not kept go once the event that delivered the list has returned: one of
        // them may be running its own action.
        const QSet<QWidget*> shown(cells_.cbegin(), cells_.cend());
        for (const QPointer<QWidget>& old : std::as_const(lastCells_)) {
            if (old && !shown.contains(old.data())) {
                old->hide();
                old->deleteLater();
            }
        }
        lastCells_.clear();
        for (QWidget* view : std::as_const(cells_))
            lastCells_.append(view);
    }

    struct Kept {
        T item;
        QPointer<QWidget> view;
    };

    Params params_;
    const TimeService& timeService_;
    QSet<QString> highlighted_;
    QList<QWidget*> cells_;
    QHash<QString, Kept> kept_;
    // The cells of the last build; those the next one does not keep go.
    QList<QPointer<QWidget>> lastCells_;
    QWidget* content_ = nullptr;
    QGridLayout* grid_ = nullptr;
    // The empty row below the cells that takes the spare height.
    int stretchRow_ = -1;
};

} // namespace zentavo
