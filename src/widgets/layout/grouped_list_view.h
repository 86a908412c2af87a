/*
 * Shows one of three stacked pages depending on the groups it is given, and feeds the list page by
 * position. The constructor builds the pages once and passes its groups through setGroups, as
 * later updates do. setGroups stores non-empty groups, then gives the pinned list their item
 * counts and two callbacks that read the stored groups, so the two must stay in step.
 */
#pragma once

#include "foundation/loc_key.h"
#include "widgets/layout/pinned_sections_view.h"
#include "widgets/text/plain_label.h"

#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace zentavo {

// A list of items in groups, each under its header, the header pinned while its group
// scrolls (when asked); a busy indicator while the groups are none and the no-records text
// when there are none. Headers and items are built only near the viewport.
template <class K, class V> class GroupedListView : public QWidget {
public:
    using Groups = QList<std::pair<K, QList<V>>>;
    using HeaderBuilder = std::function<QWidget*(const std::pair<K, QList<V>>& group, QWidget* parent)>;
    using ItemBuilder = std::function<QWidget*(const V& item, QWidget* parent)>;

    GroupedListView(std::optional<Groups> groups, HeaderBuilder headerBuilder, ItemBuilder itemBuilder,
        QMargins insets = {}, bool stickyHeaders = true, int headerHeight = 48, QWidget* parent = nullptr)
        : QWidget(parent)
        , headerBuilder_(std::move(headerBuilder))
        , itemBuilder_(std::move(itemBuilder))
        , insets_(insets)
        , sticky_(stickyHeaders)
        , headerHeight_(headerHeight)
    {
        // The order of the addWidget calls fixes the page numbers setGroups switches by: 0
        // loading, 1 no records, 2 list.
        stack_ = new QStackedLayout(this);
        auto* loading = new QProgressBar(this);
        loading->setObjectName(QStringLiteral("grouped_list_loading"));
        // A range of 0 to 0 makes Qt draw a busy bar instead of a percentage.
        loading->setRange(0, 0);
        loading->setTextVisible(false);
        loading->setFixedSize(50, 50);
        auto* loadingPage = new QWidget(this);
        auto* loadingLayout = new QVBoxLayout(loadingPage);
        loadingLayout->addWidget(loading, 0, Qt::AlignCenter);
        stack_->addWidget(loadingPage);
        auto* empty = new PlainLabel(
            LocKey(QStringLiteral("table_widget"), QStringLiteral("no_records_message")).text(), this);
        empty->setObjectName(QStringLiteral("no_records_message"));
        empty->setAlignment(Qt::AlignCenter);
        stack_->addWidget(empty);
        list_ = new PinnedSectionsView(this);
        stack_->addWidget(list_);
        setGroups(std::move(groups));
    }

    void setGroups(std::optional<Groups> groups)
    {
        // No value means still loading, an empty list means loaded without records. Both return
        // early and leave groups_ and the list's sections alone, so the hidden list's callbacks
        // still match its counts.
        if (!groups) {
            stack_->setCurrentIndex(0);
            return;
        }
        if (groups->isEmpty()) {
            stack_->setCurrentIndex(1);
            return;
        }
        groups_ = std::move(*groups);
        // The list asks for headers and items by position as they come into view.
        PinnedSectionsView::Sections sections;
        sections.itemCounts.reserve(static_cast<size_t>(groups_.size()));
        // An empty group still adds its 0, which keeps section numbers equal to group positions:
        // groups of 3, 0 and 2 items give 3, 0, 2, and section 2, item 1 is the last group's
        // second item.
        for (const auto& group : groups_)
            sections.itemCounts.push_back(static_cast<int>(group.second.size()));
        sections.header
            = [this](int section, QWidget* parent) { return headerBuilder_(groups_.at(section), parent); };
        sections.item = [this](int section, int item, QWidget* parent) {
            return itemBuilder_(groups_.at(section).second.at(item), parent);
        };
        list_->setSections(std::move(sections), headerHeight_, sticky_, insets_);
        stack_->setCurrentIndex(2);
    }

    PinnedSectionsView& list() { return *list_; }

private:
    Groups groups_;
    HeaderBuilder headerBuilder_;
    ItemBuilder itemBuilder_;
    QMargins insets_;
    bool sticky_;
    int headerHeight_;
    QStackedLayout* stack_ = nullptr;
    PinnedSectionsView* list_ = nullptr;
};

} // namespace zentavo
