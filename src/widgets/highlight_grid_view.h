#pragma once

#include "foundation/time_service.h"
#include "foundation/timestamp.h"
#include "widgets/highlight_shine.h"

#include <QGridLayout>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSet>

#include <functional>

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
        auto* content = new QWidget;
        auto* grid = new QGridLayout(content);
        grid->setContentsMargins(params_.insets);
        grid->setSpacing(params_.spacing);
        // Every column takes its share, also while a row is not full.
        for (int c = 0; c < params_.columns; ++c)
            grid->setColumnStretch(c, 1);
        cells_.clear();
        QHash<QString, Kept> previous;
        previous.swap(kept_);
        for (int i = 0; i < items.size(); ++i) {
            const T& item = items.at(i);
            const QString id = params_.idOf(item);
            QWidget* view = nullptr;
            if (params_.sameItem) {
                const auto found = previous.find(id);
                if (found != previous.end() && found->view && params_.sameItem(found->item, item)) {
                    view = found->view;
                    view->setParent(content);
                    previous.erase(found);
                }
            }
            if (!view) {
                view = params_.itemBuilder(item, content);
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
            grid->addWidget(view, i / params_.columns, i % params_.columns);
            cells_.append(view);
        }
        grid->setRowStretch(static_cast<int>((items.size() + params_.columns - 1) / params_.columns), 1);
        // The cells not kept go with the previous content.
        setWidget(content);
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
};

} // namespace zentavo
