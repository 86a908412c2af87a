/*
 * Shows a table state as a list of cards. The constructor builds the search header, the loading
 * bar, the empty view and the list; rebuild() then reads the state, picks which of the last three
 * shows and has the cards built again when the rows or filters differ. Input goes the other way:
 * the search field, the filter dialog and a column's own filter widget call the state. The view
 * does not connect to the state's change signal itself, so rebuild() has to be called after
 * construction and after each change.
 */
#pragma once

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/layout/labeled_container.h"
#include "widgets/layout/pinned_sections_view.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_state.h"
#include "widgets/table/advanced_table_view_params.h"
#include "widgets/table/mobile_filter_dialog.h"
#include "widgets/table/search_bar_visibility_enum.h"
#include "widgets/table/table_group_index.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace zentavo {

// The row-limit notice of a table: shown when the source gave exactly `limit` rows.
template <class T> std::optional<QString> tableRowLimitNotice(const AdvancedTableState<T>& state)
{
    const std::optional<int> limit = state.params().limit;
    // Only an exact match counts: with a limit of 500, 500 loaded rows suggest that the source was
    // cut off, while 499 mean it had no more to give.
    if (state.isLoading() || !limit || state.data().size() != *limit)
        return std::nullopt;
    // Rows not worked out yet count as 0. With 1000 rows loaded and 40 of them shown the sizes
    // differ, so the "n of m" text is taken and gets 40 first, then 1000.
    const qsizetype shown = state.rows() ? state.rows()->size() : 0;
    // "Showing the first {} records" in the form for the number shown.
    const QString message = LocKey(QStringLiteral("table_widget"),
        shown == state.data().size() ? QStringLiteral("showing_first_n_limit")
                                     : QStringLiteral("showing_n_of_m_limit"))
                                .pluralText(static_cast<double>(shown));
    return StringExtensions::inject(
        StringExtensions::inject(message, qint64 { shown }), qint64 { state.data().size() });
}

// The narrow layout of a table: a search header with the filter button (hidden while the user
// scrolls down the list, back when they scroll up), the cards, grouped under pinned headers
// when the screen groups them, and the no-records view (or the screen's own empty view).
// Filters are set in the filter dialog; the sort stays the default one. Cards and headers are
// built only near the viewport, and the groups are found once per shown list.
template <class T> class AdvancedTableMobileView : public QWidget {
public:
    // Compared with how far the list can scroll, not with where it stands. Hiding the header makes
    // the list taller and its range shorter; with a small range nothing might be left to scroll,
    // and then no upward move could bring the header back.
    static constexpr int hideHeaderMinScroll = 100;

    // The handlers and mobile parameters are copied out of `view`, but the state is held by
    // pointer and the clock by reference, so those two must outlive this widget.
    AdvancedTableMobileView(AdvancedTableState<T>& state, const AdvancedTableViewParams<T>& view,
        const TimeService& timeService, QWidget* parent = nullptr)
        : QWidget(parent)
        , state_(&state)
        , params_(view.mobile)
        , onRowTap_(view.onRowTap)
        , rowTestId_(view.rowTestId)
        , timeService_(timeService)
    {
        const SearchBarVisibilityEnum searchBarVisibility = view.searchBarVisibility;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // With the other visibility values no header is built, and the search field, filter
        // button, badge and notice stay null. That is why the later code tests these pointers
        // before it uses them.
        const bool hasHeader = searchBarVisibility == SearchBarVisibilityEnum::MOBILE
            || searchBarVisibility == SearchBarVisibilityEnum::EVERYWHERE;
        if (hasHeader) {
            header_ = new QWidget(this);
            header_->setObjectName(QStringLiteral("mobile_table_header"));
            auto* headerColumn = new QVBoxLayout(header_);
            headerColumn->setContentsMargins(0, 0, 0, 8);
            auto* searchRow = new QHBoxLayout;
            // The field in the kit's outlined box, as the wide layout draws it.
            auto* searchBox = new RoundedBox(
                KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::outline), 8, header_);
            searchBox->setObjectName(QStringLiteral("table_widget::search_box"));
            searchBox->setFixedHeight(40);
            auto* searchInside = new QHBoxLayout(searchBox);
            searchInside->setContentsMargins(12, 1, 12, 1);
            search_ = new QLineEdit(searchBox);
            search_->setObjectName(QStringLiteral("table_widget::search"));
            search_->setFrame(false);
            search_->setPlaceholderText(
                LocKey(QStringLiteral("table_widget"), QStringLiteral("search")).text());
            search_->setAccessibleName(search_->placeholderText());
            // Set before the signal is connected, so filling in the state's present search does
            // not start a search again.
            search_->setText(state_->searchText());
            QObject::connect(search_, &QLineEdit::textChanged, this,
                [this](const QString& t) { state_->onTextSearch(t); });
            searchInside->addWidget(search_);
            searchRow->addWidget(searchBox, 1);
            if (hasFilterableColumn()) {
                filterButton_ = new QWidget(header_);
                filterButton_->setFixedSize(52, 52);
                auto* button = new ZtIconButton(ZtIconButton::Params { .icon = QIcon(),
                                                    .onPressed = [this] { showMobileFilterDialog(); },
                                                    .id = QStringLiteral("table_widget::mobile_filter") },
                    filterButton_);
                button->setText(QStringLiteral("☰"));
                button->setToolButtonStyle(Qt::ToolButtonTextOnly);
                button->setGeometry(2, 2, 48, 48);
                button->setStyleSheet(QStringLiteral(
                    "QToolButton{background:white;border:1px solid #F3F4F6;border-radius:12px;}"));
                // Created after the button under the same parent, so it is stacked above it.
                badge_ = new PlainLabel(filterButton_);
                badge_->setObjectName(QStringLiteral("mobile_filter_badge"));
                badge_->setAlignment(Qt::AlignCenter);
                // Placed by hand, since the two have to overlap, which a layout would not do: in
                // the 52 by 52 box the button covers 2 to 50 both ways, and the badge 36 to 52
                // across and 0 to 16 down, over the button's upper right corner.
                badge_->setGeometry(36, 0, 16, 16);
                badge_->setStyleSheet(
                    QStringLiteral("background:#E91C63;color:white;font-size:10px;border-radius:8px;"));
                searchRow->addSpacing(8);
                searchRow->addWidget(filterButton_);
            }
            headerColumn->addLayout(searchRow);
            if (QWidget* custom = customFilterWidget(header_))
                headerColumn->addWidget(custom);
            // Lies inside the header, so it goes out of sight with it when the user scrolls down.
            notice_ = new WarningLabel(QString(), QColor::fromRgba(0xFF1F2A37), QColor(0, 140, 234, 26),
                Qt::AlignLeft, QStringLiteral("row_limit_notice"), header_);
            headerColumn->addWidget(notice_);
            column->addWidget(header_);
        }
        loading_ = new QProgressBar(this);
        loading_->setObjectName(QStringLiteral("table_loading"));
        // A range from 0 to 0 makes Qt draw a busy indicator instead of a share of work done.
        loading_->setRange(0, 0);
        loading_->setTextVisible(false);
        loading_->setFixedSize(50, 50);
        column->addWidget(loading_, 1, Qt::AlignCenter);
        // A screen's builder may be unset or return null; the plain label then takes its place, so
        // `empty_` is set from here on and rebuild() uses it without a check.
        empty_ = view.emptyView ? view.emptyView(this) : nullptr;
        if (!empty_) {
            auto* label = new PlainLabel(
                LocKey(QStringLiteral("table_widget"), QStringLiteral("no_records_message")).text(), this);
            label->setObjectName(QStringLiteral("no_records_message"));
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(QStringLiteral("font-weight:bold;font-size:18px;color:#1F2A37;"));
            empty_ = label;
        }
        column->addWidget(empty_, 1);
        list_ = new PinnedSectionsView(this);
        list_->setObjectName(view.tableId.value_or(QStringLiteral("advanced_table")));
        if (view.scrollContainerId)
            list_->setProperty("testId", *view.scrollContainerId);
        list_->setMinimumHeight(100);
        QObject::connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
        column->addWidget(list_, 1);
    }

    bool isHeaderVisible() const { return headerVisible_; }
    PinnedSectionsView& list() { return *list_; }

    void rebuild()
    {
        const bool loading = state_->isLoading();
        const std::optional<QList<T>>& rows = state_->rows();
        if (badge_) {
            badge_->setText(QString::number(state_->filters().size()));
            badge_->setVisible(!state_->filters().isEmpty());
        }
        // Only a reset leaves the field and the table's search apart.
        if (search_ && search_->text().toLower().trimmed() != state_->searchText())
            search_->clear();
        if (notice_) {
            const std::optional<QString> notice = tableRowLimitNotice(*state_);
            notice_->setText(notice.value_or(QString()));
            notice_->setVisible(notice.has_value());
        }
        // Rows that are unset and rows that are empty are treated alike, and loading hides rows
        // that are already there. Of the loading bar, the empty view and the list exactly one is
        // therefore visible after these calls.
        const bool hasRows = !loading && rows && !rows->isEmpty();
        loading_->setVisible(loading);
        empty_->setVisible(!loading && !hasRows);
        list_->setVisible(hasRows);
        if (!hasRows) {
            // Forgetting the rows makes the next call with rows build the cards anew, even when
            // the same list comes back after loading.
            shownRows_.reset();
            return;
        }
        // The cards are rebuilt only when the shown rows changed.
        if (shownRows_ && shownRows_->constData() == rows->constData() && shownRows_->size() == rows->size()
            && shownFilters_ == state_->filters())
            return;
        // Holding a shared copy is what lets the comparison above go by address: the buffer stays
        // alive, so no other list can turn up at the same place, and a write to the state's list
        // while it is shared moves that list to a new buffer. The filters are compared as well
        // because the group headers are built from them.
        shownRows_ = *rows;
        shownFilters_ = state_->filters();
        buildRows();
    }

    // Builds the shown rows' cards again (a screen's builders read something that changed).
    void refreshRows()
    {
        // With no shown rows on record the comparison in rebuild() cannot match, so the cards are
        // built even though the list is the same.
        shownRows_.reset();
        rebuild();
    }

    // The groups of the rows: (start, count) of each row that starts a group and the rows up
    // to the next one. Rows before the first start belong to no group.
    QList<std::pair<int, int>> groupItemsByLabel(const QList<T>& rows) const
    {
        // With seven rows of which rows 2 and 5 start a group, the result is (2, 3) and (5, 2);
        // rows 0 and 1 appear in no pair.
        QList<std::pair<int, int>> groups;
        const TableGroupIndex index = findGroups(rows);
        for (int g = 0; g < index.groupCount(); ++g)
            groups.append({ index.groupStart(g), index.groupSize(g) });
        return groups;
    }

private:
    bool hasFilterableColumn() const
    {
        for (const CellWidget<T>& column : state_->columns()) {
            if (column.filterType != FilterTypeEnum::NONE)
                return true;
        }
        return false;
    }

    // Only the first column that has a widget of its own for this layout gets it shown; the search
    // stops there, and null means that no column has one.
    QWidget* customFilterWidget(QWidget* parent)
    {
        for (const CellWidget<T>& column : state_->columns()) {
            if (!column.customFilterWidget
                || !(column.customFilterVisibilityEnum == CustomFilterVisibilityEnum::MOBILE
                    || column.customFilterVisibilityEnum == CustomFilterVisibilityEnum::BOTH))
                continue;
            const QString name = column.columnName.value_or(QString());
            // The widget keeps the callback and may call it late, so it reaches the state through
            // a guarded pointer and does nothing once the state is gone.
            QPointer<AdvancedTableState<T>> state(state_);
            return column.customFilterWidget(
                state_->filters(),
                [state, name](std::optional<QList<TableFilter>> pairs) {
                    if (state)
                        state->setColumnFilters(name, pairs);
                },
                parent);
        }
        return nullptr;
    }

    void showMobileFilterDialog()
    {
        QList<MobileFilterDialog::Column> columns;
        for (const CellWidget<T>& column : state_->columns()) {
            MobileFilterDialog::Column entry { column.columnName, column.filterType, column.filterColor(), {},
                column.defaultFilterRemovable };
            // Values are gathered only for the two enum filter types. They come from all loaded
            // rows, not from the shown ones, so a value that the present filters hide can still be
            // chosen. Each row adds its value, repeated ones included.
            if (column.getValue
                && (column.filterType == FilterTypeEnum::ENUM
                    || column.filterType == FilterTypeEnum::ENUM_DB)) {
                for (const T& row : state_->data())
                    entry.values.append(column.getValue(row));
            }
            columns.append(entry);
        }
        // The dialog is given the filters as they stand when it opens and reaches the state only
        // through the two callbacks, which check that it still exists.
        QPointer<AdvancedTableState<T>> state(state_);
        auto* dialog = new MobileFilterDialog(MobileFilterDialog::Params { .columns = columns,
                                                  .filters = state_->filters(),
                                                  .defaultFilters = state_->defaultFilters(),
                                                  .onApply =
                                                      [state](const QList<TableFilter>& filters) {
                                                          if (state)
                                                              state->setFilters(filters);
                                                      },
                                                  .onReset =
                                                      [state] {
                                                          if (state)
                                                              state->reset();
                                                      } },
            timeService_);
        // What the sheet returns is not needed, since applying and resetting have already gone
        // through the callbacks.
        WidgetExtension::showInModalBottomSheet(this, dialog).then([](const std::optional<QVariant>&) {});
    }

    // `index` counts through the whole shown list, not within a group, which keeps the object
    // names of the default cards distinct.
    QWidget* buildCard(const QList<T>& rows, int index, QWidget* parent)
    {
        const T& row = rows.at(index);
        QWidget* card = nullptr;
        if (params_.cardBuilder) {
            // The screen's builder has to return a widget: the test id and the tap filter below
            // are put on it without a null check.
            card = params_.cardBuilder(row, parent);
        } else {
            auto* frame = new QFrame(parent);
            frame->setObjectName(QStringLiteral("item_") + QString::number(index));
            // The selector names this one frame, so the border and the ground are not passed on to
            // the labels inside the card, as a rule without a selector would do.
            frame->setStyleSheet(
                QStringLiteral("#item_%1{background:white;border:1px solid #E5E7EB;border-radius:8px;}")
                    .arg(index));
            auto* lines = new QVBoxLayout(frame);
            lines->setContentsMargins(12, 6, 12, 6);
            if (params_.cardRowsBuilder) {
                for (const QList<CardCell>& cardRow : params_.cardRowsBuilder(row)) {
                    auto* line = new QHBoxLayout;
                    line->setContentsMargins(0, 6, 0, 6);
                    for (const CardCell& cell : cardRow) {
                        // A cell without content still gets an empty widget, so its label is shown
                        // and the cells beside it keep their share of the width.
                        QWidget* content = cell.content ? cell.content(frame) : new QWidget(frame);
                        line->addWidget(
                            LabeledContainer::wrapLabel(content, cell.label), cell.flex, Qt::AlignTop);
                    }
                    lines->addLayout(line);
                }
            } else {
                auto* text
                    = new PlainLabel(QStringLiteral("Mobile view not supported for this data-grid"), frame);
                text->setAlignment(Qt::AlignCenter);
                text->setFixedHeight(100);
                lines->addWidget(text);
            }
            card = frame;
        }
        if (rowTestId_) {
            if (const std::optional<QString> id = rowTestId_(row))
                card->setProperty("testId", *id);
        }
        if (onRowTap_) {
            // A card is tapped when a release lands on it.
            auto tap = onRowTap_;
            // The lambda owns copies of the handler and of the row, so a tap does not depend on
            // the list the card was built from. The filter is a child of the card and is deleted
            // with it.
            card->installEventFilter(new CardTap(card, [tap, row] { tap(row); }));
        }
        return card;
    }

    TableGroupIndex findGroups(const QList<T>& rows) const
    {
        const int count = static_cast<int>(rows.size());
        if (!params_.groupHeaders.isSet())
            return TableGroupIndex::ungrouped(count);
        const auto& startsGroup = params_.groupHeaders.startsGroup;
        // The test gets the whole list and a position, so it can compare a row with the one before
        // it to see whether a group starts there.
        return TableGroupIndex::find(count, [&rows, &startsGroup](int i) { return startsGroup(rows, i); });
    }

    // One section of the rows before the first group (without header, when there are any),
    // then one per group under its header.
    void buildRows()
    {
        // The sections keep their own copy (shared, not copied) of the rows they show.
        const QList<T> rows = *shownRows_;
        // Found before the sections are handed over, because the callbacks below read `groups_`
        // when they run. It must always belong to the same rows as the copy they captured.
        groups_ = findGroups(rows);
        const int ungrouped = groups_.ungroupedRows();
        // With seven rows and groups starting at rows 2 and 5, two rows are ungrouped, `leading`
        // is 1 and the counts become 2, 3, 2. When row 0 starts a group, `leading` is 0 and each
        // section is a group. Without groups a single section holds all the rows.
        const int leading = ungrouped > 0 || groups_.groupCount() == 0 ? 1 : 0;
        PinnedSectionsView::Sections sections;
        sections.itemCounts.reserve(static_cast<size_t>(groups_.groupCount() + leading));
        if (leading)
            sections.itemCounts.push_back(ungrouped);
        for (int g = 0; g < groups_.groupCount(); ++g)
            sections.itemCounts.push_back(groups_.groupSize(g));
        if (params_.groupHeaders.isSet()) {
            sections.headlessSections = leading;
            sections.header = [this, rows, leading](int section, QWidget* parent) {
                // Section numbers include the leading section and group numbers do not: with
                // `leading` 1, section 1 is group 0.
                return buildHeader(rows, section - leading, parent);
            };
        }
        sections.item = [this, rows, leading](int section, int item, QWidget* parent) {
            // Turns a place within a section into a place in the list. In the example of seven
            // rows, item 1 of section 2 belongs to group 1, which starts at row 5, so the card
            // shows row 6.
            const int start = section < leading ? 0 : groups_.groupStart(section - leading);
            return buildCard(rows, start + item, parent);
        };
        list_->setSections(std::move(sections), params_.groupHeaders.height, true, params_.mobileListPadding);
        // The footer is made without a parent and handed to the list, and it is made again each
        // time the cards are.
        if (params_.mobileFooter)
            list_->setFooter(params_.mobileFooter(nullptr));
    }

    QWidget* buildHeader(const QList<T>& rows, int group, QWidget* parent)
    {
        const TableGroupHeaders<T>& headers = params_.groupHeaders;
        TableGroup shown = groups_.group(group);
        // Totals are asked for when a header is built, not for all groups up front, so a long list
        // does not add up groups whose headers are never built.
        if (headers.totals)
            shown.totals = groups_.totals(group,
                [&headers, &rows](int start, int count) { return headers.totals(rows, start, count); });
        // Passes the filters recorded with the shown rows rather than the state's present ones, so
        // a header built later while scrolling still agrees with its cards.
        return headers.header(rows, shown, shownFilters_, parent);
    }

    // Reads the scroll bar rather than the signal's value: the list may move the bar again
    // while it answers a move, and the earlier value then arrives after the later one.
    void onScroll()
    {
        const int value = list_->verticalScrollBar()->value();
        const int delta = value - lastScroll_;
        // Stored before the early returns, so the next move is measured from here even when this
        // one changes nothing. If a move to 140 is answered by a move to 130, both calls read 130;
        // the second finds a difference of 0 and stops.
        lastScroll_ = value;
        if (!header_ || delta == 0)
            return;
        // A move up that lands on the end is the list growing under a viewport scrolled to its
        // end (as when the header hides), not the user scrolling up: the header stays hidden.
        if (delta < 0 && value == list_->verticalScrollBar()->maximum())
            return;
        // In a list that can scroll 400 pixels, going from 0 to 30 hides the header and going back
        // from 30 to 20 shows it. The flag keeps further moves in the same direction from setting
        // it again.
        if (delta > 0 && headerVisible_ && list_->verticalScrollBar()->maximum() > hideHeaderMinScroll)
            setHeaderVisible(false);
        else if (delta < 0 && !headerVisible_)
            setHeaderVisible(true);
    }

    void setHeaderVisible(bool visible)
    {
        // The flag changes first because hiding or showing the header resizes the list, which can
        // move the scroll bar and lead back into onScroll(); that call must find the new state.
        headerVisible_ = visible;
        header_->setVisible(visible);
    }

    // Calls its action on a left-button release over the watched card.
    class CardTap : public QObject {
    public:
        CardTap(QObject* parent, std::function<void()> action)
            : QObject(parent)
            , action_(std::move(action))
        {
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Taking the press here keeps it from travelling on to the widgets behind the card. A
            // child that accepts mouse events, such as a button, keeps them to itself, so pressing
            // it does not run the card's action.
            if (event->type() == QEvent::MouseButtonPress)
                return true;
            if (event->type() == QEvent::MouseButtonRelease && watched == parent()) {
                action_();
                return true;
            }
            return false;
        }

    private:
        std::function<void()> action_;
    };

    // Not owned, and used without a null check throughout the view; only the callbacks given to
    // other widgets guard it.
    AdvancedTableState<T>* state_;
    AdvancedTableMobileParams<T> params_;
    std::function<void(const T&)> onRowTap_;
    std::function<std::optional<QString>(const T&)> rowTestId_;
    const TimeService& timeService_;
    QWidget* header_ = nullptr;
    QLineEdit* search_ = nullptr;
    QWidget* filterButton_ = nullptr;
    QLabel* badge_ = nullptr;
    WarningLabel* notice_ = nullptr;
    QProgressBar* loading_ = nullptr;
    QWidget* empty_ = nullptr;
    PinnedSectionsView* list_ = nullptr;
    bool headerVisible_ = true;
    // The scroll position at the last onScroll(), from which the direction of the next move is
    // worked out.
    int lastScroll_ = 0;
    // The rows the present cards were built from; unset means that the cards have to be built
    // before the list is shown again.
    std::optional<QList<T>> shownRows_;
    QList<TableFilter> shownFilters_;
    // Describes the rows in `shownRows_` and is replaced only in buildRows(), together with the
    // sections that read it.
    TableGroupIndex groups_;
};

} // namespace zentavo
