/*
 * Draws a table from an AdvancedTableState, which holds the rows, filters, sorts and selection.
 * The controls hand the user's action to the state, and its changed signal leads back to
 * rebuild(), where the widgets are brought in line with it. rebuild() compares the state with what
 * was last shown and replaces only the parts that differ. A new list goes through showList()
 * first, because the body's line builders read shownRows_ and groups_, not the state. In the
 * mobile style the work passes to AdvancedTableMobileView, and the wide layout's widgets are not
 * created.
 */
#pragma once

#include "foundation/custom_date_range.h"
#include "foundation/file_chooser.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/ui_busy.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/platform/save_csv_bytes.h"
#include "widgets/table/advanced_table_mobile_view.h"
#include "widgets/table/advanced_table_state.h"
#include "widgets/table/advanced_table_view_params.h"
#include "widgets/table/search_bar_visibility_enum.h"
#include "widgets/table/table_body_view.h"
#include "widgets/table/table_filter_control.h"
#include "widgets/table/table_filter_parts.h"
#include "widgets/table/table_group_index.h"
#include "widgets/table/table_header_layout.h"
#include "widgets/table/table_header_title.h"
#include "widgets/table/table_row_frame.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zentavo {

// The wide layout of a table: the search row (a leading view, the field and the screen's
// actions), the filter bar (tags, reset, bulk-action bar, CSV export), the row-limit notice,
// the header with its sort controls, the lazily built body (rows, and group headers where the
// screen asks for them), the summary row and the footer. It follows the engine and rebuilds on
// every change; what it keeps of its own is the shown list's groups and what was last built.
template <class T> class AdvancedTableWidget : public QWidget {
public:
    // The order of the steps matters: the state decides between the layouts, the layout's widgets
    // must exist before the changed signal is connected, and the signal is connected before
    // start() so that no change is missed. The last rebuild() draws the first picture whether or
    // not start() signalled anything.
    AdvancedTableWidget(AdvancedTableParams<T> params, AdvancedTableViewParams<T> view,
        TimeService& timeService, QWidget* parent = nullptr)
        : QWidget(parent)
        , view_(std::move(view))
        , timeService_(timeService)
    {
        // Derived from the view's builder and written over whatever the caller set, so the
        // engine's bulk selection and the bar that serves it depend on the same thing.
        params.hasBulkActions = static_cast<bool>(view_.bulkActionsBuilder);
        state_ = new AdvancedTableState<T>(std::move(params), timeService, this);
        if (state_->isMobileStyle()) {
            auto* column = new QVBoxLayout(this);
            column->setContentsMargins(0, 0, 0, 0);
            mobile_ = new AdvancedTableMobileView<T>(*state_, view_, timeService, this);
            column->addWidget(mobile_);
        } else {
            buildFrame();
        }
        QObject::connect(state_, &AdvancedTableCore::changed, this, [this] { rebuild(); });
        state_->start();
        rebuild();
    }
    // Runs while the state still exists: it is a child of this widget and is deleted later, by the
    // QWidget destructor.
    ~AdvancedTableWidget() override { state_->dispose(); }

    AdvancedTableState<T>& state() { return *state_; }
    // The wide layout's body; none in the narrow layout.
    TableBodyView& body() { return *body_; }
    // The narrow layout, or nullptr in the wide one.
    AdvancedTableMobileView<T>* mobileView() const { return mobile_; }
    // The widget of a shown row of the wide layout, while it is built.
    QWidget* rowWidget(int row) const
    {
        return body_ && row >= 0 && row < groups_.rowCount() ? body_->rowWidget(groups_.lineOfRow(row))
                                                             : nullptr;
    }
    // The groups of the wide layout's shown rows.
    const TableGroupIndex& groups() const { return groups_; }

    // Builds the shown rows' widgets again, groups and totals included (a screen's builders
    // read something that changed).
    void refreshRows()
    {
        if (mobile_) {
            mobile_->refreshRows();
            return;
        }
        // rebuild() takes this flag as a new list even when the state's list is the same one,
        // which is what makes showList() run again for the groups, the summary and the footer.
        refresh_ = true;
        rebuild();
    }

    // Builds the filter bar again (tags and the columns' own filter views), the rows staying
    // as they are: a column's filter view reads something that changed. The narrow layout
    // builds its filter view once.
    void refreshFilterBar()
    {
        if (mobile_)
            return;
        // With no remembered filters the comparison in rebuild() fails and the tags are built
        // again. The header keeps its own key, so it stays as it is unless something it shows
        // changed too.
        shownFilters_.reset();
        rebuild();
    }

    // Looks the key up among the texts of "table_widget". It is static so that the callback of a
    // finished export can use it without touching the widget.
    static QString text(const char* key)
    {
        return LocKey(QStringLiteral("table_widget"), QString::fromLatin1(key)).text();
    }

protected:
    // Watches two objects: the search field, whose focus colours the box around it, and the body's
    // viewport, whose width tells how much room the scroll bar takes. It only observes; the event
    // goes on to the base class and reaches its target as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == search_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            searchBox_->setBorder(KitPalette::color(
                event->type() == QEvent::FocusIn ? KitPalette::accentBlue : KitPalette::outline));
        }
        // The filter is installed before the summary's layout is created, so a resize may arrive
        // while that pointer is still null; the header's layout exists by then.
        if (body_ && summaryLayout_ && watched == body_->viewport() && event->type() == QEvent::Resize) {
            // The width the viewport lacks against the body, used as the right margin of header
            // and summary. A body of 800 with a viewport of 786 gives 14; a viewport as wide as
            // the body gives 0.
            const int gutter = std::max(0, body_->width() - body_->viewport()->width());
            headerLayout_->setContentsMargins(0, 0, gutter, 0);
            summaryLayout_->setContentsMargins(0, 0, gutter, 0);
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // The grid's upper corners.
    static constexpr double gridRadius = 12;
    // The search field's box.
    static constexpr double searchRadius = 8;
    static constexpr int searchHeight = 40;
    static constexpr int searchPadding = 12;
    // The CSV export's download glyph.
    static constexpr char32_t downloadGlyph = 0xe2c4;

    // Creates the wide layout's lasting widgets once, from top to bottom. The parts that depend on
    // the state are empty containers with a layout of their own, which the later passes clear and
    // fill again; this way a pass never has to find a part's place in the column.
    void buildFrame()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        // The search field in the kit's outline, blue while it has the focus; painted by its box
        // (a style's frame around so wide a field costs a smooth stroke at every repaint).
        searchBox_ = new RoundedBox(
            KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::outline), searchRadius, this);
        searchBox_->setObjectName(QStringLiteral("table_widget::search_box"));
        searchBox_->setFixedHeight(searchHeight);
        auto* searchInside = new QHBoxLayout(searchBox_);
        searchInside->setContentsMargins(searchPadding, 1, searchPadding, 1);
        search_ = new QLineEdit(searchBox_);
        search_->setObjectName(QStringLiteral("table_widget::search"));
        search_->setPlaceholderText(text("search"));
        search_->setAccessibleName(text("search"));
        search_->setFrame(false);
        search_->installEventFilter(this);
        searchInside->addWidget(search_);
        // Only these two settings show the field here. The field is created in any case, because
        // the reset button and resetVisible() read it without a check.
        const bool searchShown = view_.searchBarVisibility == SearchBarVisibilityEnum::DESKTOP
            || view_.searchBarVisibility == SearchBarVisibilityEnum::EVERYWHERE;
        search_->setVisible(searchShown);
        searchBox_->setVisible(searchShown);
        // textChanged also fires when the program changes the text, so clearing the field from the
        // reset button takes the same path as typing.
        QObject::connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) {
            state_->onTextSearch(t);
            rebuild();
        });
        auto* searchRow = new QHBoxLayout;
        searchRow->setSpacing(8);
        // The builder may be absent or may return nullptr; either way the row starts with the
        // search box.
        if (QWidget* leading = view_.headerLeading ? view_.headerLeading(this) : nullptr)
            searchRow->addWidget(leading);
        searchRow->addWidget(searchBox_, 1);
        // isHidden() tells whether the field itself was hidden, while isVisible() would be false
        // here in both cases, as the window is not shown yet. Without the field the stretch takes
        // its room and keeps the actions at the right edge.
        if (search_->isHidden())
            searchRow->addStretch(1);
        actions_ = new QWidget(this);
        actions_->setObjectName(QStringLiteral("table_header_actions"));
        actionsLayout_ = new QHBoxLayout(actions_);
        actionsLayout_->setContentsMargins(0, 0, 0, 0);
        // Stays hidden until rebuildActions() has filled it, which needs a first list.
        actions_->hide();
        searchRow->addWidget(actions_);
        column->addLayout(searchRow);

        auto* bar = new QWidget(this);
        barLayout_ = new QHBoxLayout(bar);
        barLayout_->setContentsMargins(0, 8, 0, 8);
        barLayout_->setSpacing(8);
        tags_ = new QWidget(bar);
        tagsLayout_ = new QHBoxLayout(tags_);
        tagsLayout_->setContentsMargins(0, 0, 0, 0);
        tagsLayout_->setSpacing(8);
        barLayout_->addWidget(tags_, 1);
        // The bar's buttons are the kit's, in its styles, not the platform's grey ones.
        reset_ = new TextButtonT(
            QStringLiteral("table_widget::reset_all"), text("reset_all"),
            [this] {
                // The field is emptied before the state is reset: the clearing reports the empty
                // text to the state through textChanged, so the field and the state's search agree
                // when the filters and sorts go back to their defaults.
                search_->clear();
                state_->reset();
            },
            &ButtonStyles::SECONDARY(), bar);
        reset_->setFixedHeight(36);
        reset_->setMinimumWidth(106);
        barLayout_->addWidget(reset_);
        bulkSlot_ = new QWidget(bar);
        bulkLayout_ = new QHBoxLayout(bulkSlot_);
        bulkLayout_->setContentsMargins(0, 0, 0, 0);
        barLayout_->addWidget(bulkSlot_);
        export_ = new TextButtonT(
            QStringLiteral("table_widget::export_csv"), QStringLiteral("CSV"), [this] { downloadAsCsv(); },
            &ButtonStyles::PRIMARY_OUTLINED(), bar);
        export_->setIcon(MaterialIconFont::icon(downloadGlyph, KitPalette::color(KitPalette::brandBlue), 18));
        export_->setToolTip(text("export_csv"));
        export_->setFixedHeight(36);
        barLayout_->addWidget(export_);
        column->addWidget(bar);

        notice_ = new WarningLabel(QString(), QColor::fromRgba(0xFF1F2A37), QColor(0, 140, 234, 26),
            Qt::AlignLeft, QStringLiteral("row_limit_notice"), this);
        column->addWidget(notice_);
        column->addSpacing(4);

        auto* grid = new RoundedBox(
            KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), gridRadius, this);
        grid->setSquareBottom(true);
        grid->setObjectName(QStringLiteral("advanced_table_grid"));
        auto* gridLayout = new QVBoxLayout(grid);
        gridLayout->setContentsMargins(1, 1, 1, 1);
        gridLayout->setSpacing(0);
        header_ = new QWidget(grid);
        headerLayout_ = new QHBoxLayout(header_);
        headerLayout_->setContentsMargins(0, 0, 0, 0);
        gridLayout->addWidget(header_);
        // A busy indicator without text: the spinner of the grid.
        loading_ = new QProgressBar(grid);
        loading_->setObjectName(QStringLiteral("table_loading"));
        loading_->setRange(0, 0);
        loading_->setTextVisible(false);
        loading_->setFixedSize(50, 50);
        // The spinner, the empty view and the body take the same stretch in this layout. rebuild()
        // shows exactly one of them at a time, so whichever it is fills the grid between header
        // and summary.
        gridLayout->addWidget(loading_, 1, Qt::AlignCenter);
        // A builder that returns nullptr is treated like no builder: the text label below takes
        // its place, so empty_ is set in either case.
        empty_ = view_.emptyView ? view_.emptyView(grid) : nullptr;
        if (!empty_) {
            auto* label = new PlainLabel(text("no_records_message"), grid);
            label->setObjectName(QStringLiteral("no_records_message"));
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(QStringLiteral("font-weight:bold;font-size:18px;color:#1F2A37;"));
            empty_ = label;
        }
        gridLayout->addWidget(empty_, 1);
        body_ = new TableBodyView(grid);
        body_->setObjectName(view_.tableId.value_or(QStringLiteral("advanced_table")));
        if (view_.scrollContainerId)
            body_->setProperty("testId", *view_.scrollContainerId);
        gridLayout->addWidget(body_, 1);
        // The header and the summary row leave room for the body's scroll bar, so that their
        // cells stand over and under the rows' cells.
        body_->viewport()->installEventFilter(this);
        // The summary lies in the grid outside the scrolling body, so it stays in view while the
        // rows move.
        summary_ = new QWidget(grid);
        summary_->setObjectName(QStringLiteral("table_summary_row"));
        // The summary's ground runs under the body's scroll bar too.
        summary_->setAutoFillBackground(true);
        QPalette summaryGround = summary_->palette();
        summaryGround.setColor(QPalette::Window, KitPalette::color(KitPalette::lightBorder));
        summary_->setPalette(summaryGround);
        summaryLayout_ = new QHBoxLayout(summary_);
        summaryLayout_->setContentsMargins(0, 0, 0, 0);
        summary_->hide();
        gridLayout->addWidget(summary_);
        column->addWidget(grid, 1);
        footer_ = new QWidget(this);
        footer_->setObjectName(QStringLiteral("table_footer"));
        footerLayout_ = new QHBoxLayout(footer_);
        footerLayout_->setContentsMargins(0, 8, 0, 0);
        footer_->hide();
        column->addWidget(footer_);
    }

    bool resetVisible() const
    {
        // Something is left to reset when filters or sorts differ from their defaults or the
        // search holds more than blanks. Default filters alone do not show the button, and neither
        // does a search of two spaces.
        return state_->filters() != state_->defaultFilters() || state_->sorts() != state_->defaultSorts()
            || !search_->text().trimmed().isEmpty();
    }

    // A tag can be removed when its column has no default filter. With a default it stays
    // removable unless the column is filtered by the database and does not allow it. Only the
    // column's name is compared, not the value: with a default of status "open", a tag of status
    // "closed" falls under the same rule.
    bool isTagRemovable(const TableFilter& pair) const
    {
        bool hasDefault = false;
        for (const TableFilter& d : state_->defaultFilters())
            hasDefault = hasDefault || d.first() == pair.first();
        if (!hasDefault)
            return true;
        const CellWidget<T>* column = state_->columnNamed(pair.first());
        return !column || !column->isDBFilter() || column->defaultFilterRemovable;
    }

    void rebuildTags()
    {
        // The tags are rebuilt as a whole, so everything in the bar is removed first, the columns'
        // own filter views included. Text typed into such a view and not yet handed over does not
        // survive this.
        TableFilterParts::clearLayout(tagsLayout_);
        // A column's own filter view meant for the wide layout leads the filter bar.
        for (const CellWidget<T>& column : state_->columns()) {
            if (!column.customFilterWidget
                || !(column.customFilterVisibilityEnum == CustomFilterVisibilityEnum::DESKTOP
                    || column.customFilterVisibilityEnum == CustomFilterVisibilityEnum::BOTH))
                continue;
            const QString name = column.columnName.value_or(QString());
            // The filter view may keep its callback and call it late; the guarded pointer turns
            // such a call into nothing once the state is gone.
            QPointer<AdvancedTableState<T>> state(state_);
            if (QWidget* custom = column.customFilterWidget(
                    state_->filters(),
                    [state, name](std::optional<QList<TableFilter>> pairs) {
                        if (state)
                            state->setColumnFilters(name, pairs);
                    },
                    tags_))
                tagsLayout_->addWidget(custom);
        }
        for (const TableFilter& pair : state_->filters()) {
            // A filter may name no column of the table. It still gets a tag, in the default colour
            // and without a menu; only a column that asks for no tags is passed over.
            const CellWidget<T>* column = state_->columnNamed(pair.first());
            if (column && !column->showTagsInBarFilter)
                continue;
            const QColor colour
                = column && column->filterColor() ? *column->filterColor() : QColor::fromRgba(0xFF212537);
            // Kept as a function because the tag has two uses: as the trigger from which a
            // column's filter menu opens, or as a plain widget. The pair and the colour are
            // captured by value, since the menu control may call it after this loop has moved on.
            const auto buildTag
                = [this, pair, colour](QWidget* parent, const std::function<void()>&) -> QWidget* {
                auto* tag = new QFrame(parent);
                tag->setObjectName(QStringLiteral("filter_tag_") + pair.first());
                tag->setFixedHeight(36);
                // The pill is the tag's own: its label is a frame too, and would draw a second,
                // narrower pill over its text.
                tag->setProperty("filterTag", true);
                // The ground is the column's colour at an alpha of 26 out of 255, the text is the
                // same colour at full strength. The default 0xFF212537 gives rgba(33,37,55,26)
                // under text in #212537.
                tag->setStyleSheet(QStringLiteral("QFrame[filterTag=\"true\"]{border-radius:18px;"
                                                  "background:rgba(%1,%2,%3,26);} QLabel{color:%4;}")
                                       .arg(colour.red())
                                       .arg(colour.green())
                                       .arg(colour.blue())
                                       .arg(colour.name()));
                auto* row = new QHBoxLayout(tag);
                row->setContentsMargins(16, 0, 4, 0);
                row->setSpacing(4);
                auto* label
                    = new PlainLabel(QStringLiteral("<b>%1:</b> %2")
                                         .arg(pair.first().toHtmlEscaped(),
                                             TableFilterParts::filterToTagTitle(pair.last()).toHtmlEscaped()),
                        tag);
                // The column's name in bold: both parts are escaped above.
                label->setTextFormat(Qt::RichText);
                row->addWidget(label);
                if (isTagRemovable(pair)) {
                    auto* close = new QToolButton(tag);
                    close->setText(QStringLiteral("×"));
                    close->setObjectName(QStringLiteral("filter_tag_remove_") + pair.first()
                        + QLatin1Char('_') + TableFilterParts::filterToTagTitle(pair.last()));
                    close->setAutoRaise(true);
                    // The pair is captured as a whole, so of several values chosen for one column
                    // only this one is removed.
                    QObject::connect(
                        close, &QToolButton::clicked, this, [this, pair] { state_->removeFilter(pair); });
                    row->addWidget(close);
                } else {
                    // Takes the room of the missing close button; the right margin is only 4
                    // against 16 on the left, so the text would otherwise crowd the rounded end.
                    row->addSpacing(12);
                }
                // Its close button takes its own taps.
                tag->setProperty("keepsTaps", true);
                return tag;
            };
            QWidget* tag = nullptr;
            // filterControl() returns nullptr for a column without a filter type, so the plain tag
            // below serves both that case and a filter without a column.
            if (column)
                tag = filterControl(*column, buildTag, tags_);
            if (!tag)
                tag = buildTag(tags_, {});
            tagsLayout_->addWidget(tag);
        }
        tagsLayout_->addStretch(1);
    }

    void rebuildHeader()
    {
        // The old header goes with its sort buttons and filter menus, which closes a menu that is
        // open. This is why rebuild() calls here only when its key has changed.
        TableFilterParts::clearLayout(headerLayout_);
        auto* frame = new TableRowFrame(header_);
        if (state_->isBulkSelectionEnabled()) {
            auto* all = new QCheckBox(frame);
            all->setObjectName(QStringLiteral("bulk_select_all_rows"));
            all->setTristate(true);
            // Three states in an optional: no value means some of the visible rows are ticked and
            // shows the partial mark, true means all, false means none.
            const std::optional<bool> value = state_->selectAllVisibleValue();
            all->setCheckState(!value ? Qt::PartiallyChecked : (*value ? Qt::Checked : Qt::Unchecked));
            // Connected to clicked, which setCheckState() does not emit, so showing the state
            // cannot change it. The box's own new value is ignored: the state decides what the
            // click means, and its answer comes back through the key.
            QObject::connect(all, &QCheckBox::clicked, this, [this] { state_->toggleSelectAllVisible(); });
            // The rows and the summary use the same fixed width of 48 for their first cell; a
            // change here has to be made there too, or the columns no longer line up.
            frame->addFixedCell(all, 48);
        }
        const QMargins padding(8, 8, 0, 8);
        auto titles = std::make_shared<TableHeaderLayout::Group>();
        // The space a cell loses to its padding, here 8 on the left and 0 on the right, so 8. The
        // group needs it to work out the width that a title really has from its column's share.
        titles->padding = padding.left() + padding.right();
        for (const CellWidget<T>& column : state_->columns()) {
            QWidget* cell = column.widget ? column.widget(frame) : headerCell(column, frame);
            // The cast holds because headerCell() puts a TableHeaderLayout into each cell it
            // makes. A column's own header widget has a layout of its own choice and is left out
            // of the group.
            if (!column.widget)
                static_cast<TableHeaderLayout*>(cell->layout())->joinGroup(titles, column.widthShare());
            frame->addCell(cell, column.widthShare(), padding);
        }
        headerLayout_->addWidget(frame);
    }

    QWidget* headerCell(const CellWidget<T>& column, QWidget* parent)
    {
        auto* cell = new QWidget(parent);
        auto* row = new TableHeaderLayout(cell, 5);
        const QString name = column.columnName.value_or(QString());
        if (column.sortable) {
            // The button shows the direction but does not keep it: a click goes to the state, and
            // the changed sorts alter the header's key, so a new button with the new arrow
            // replaces this one.
            const SortTypeEnum direction = state_->sortTypeOf(name);
            auto* sort = new QToolButton(cell);
            sort->setObjectName(QStringLiteral("sort_") + name);
            sort->setAutoRaise(true);
            sort->setText(direction == SortTypeEnum::ASC ? QStringLiteral("↓")
                    : direction == SortTypeEnum::DESC    ? QStringLiteral("↑")
                                                         : QStringLiteral("↕"));
            sort->setStyleSheet(direction == SortTypeEnum::NONE ? QStringLiteral("color:rgba(33,37,55,128);")
                                                                : QStringLiteral("color:#008CEA;"));
            sort->setToolTip(text("sort") + QStringLiteral(": ") + name);
            QObject::connect(
                sort, &QToolButton::clicked, this, [this, name] { state_->desktopOnTapSort(name); });
            row->addLeading(sort);
        }
        // A title wider than its column wraps, and in a narrow column stands above the controls.
        row->setTitle(new TableHeaderTitle(name, cell));
        // With an empty trigger the control draws the filter icon. A column without a filter type
        // gives nullptr and its title has no control.
        if (QWidget* control = filterControl(column, {}, cell))
            row->addWidget(control);
        return cell;
    }

    // The column's popup in a menu opened from `trigger`, or from the filter icon without one.
    QWidget* filterControl(const CellWidget<T>& column, CustomMenu::TriggerBuilder trigger, QWidget* parent)
    {
        if (column.filterType == FilterTypeEnum::NONE)
            return nullptr;
        const QString name = column.columnName.value_or(QString());
        // The values chosen for this column alone, so that the menu can open with them marked.
        // They are a snapshot, which is enough because each change of the filters rebuilds the
        // tags and the header.
        QList<TableFilter> pairs;
        for (const TableFilter& pair : state_->filters()) {
            if (pair.first() == name)
                pairs.append(pair);
        }
        // Taken out of the column by value: the list of values is asked for later, when a
        // reference to the column might no longer hold.
        auto getValue = column.getValue;
        QPointer<AdvancedTableState<T>> state(state_);
        return TableFilterControl::build(
            TableFilterControl::Column { .name = name,
                .filterType = column.filterType,
                .databaseFiltered = column.isDBFilter(),
                .pairs = pairs,
                .values =
                    [state, getValue] {
                        // Read when the menu asks, not when the control is built. The header stays
                        // in place through live updates of the rows, so a list made in advance
                        // would show the values of an older state.
                        QList<CellValue> values;
                        if (!state || !getValue)
                            return values;
                        for (const T& row : state->data())
                            values.append(getValue(row));
                        return values;
                    } },
            [state, name](const QList<TableFilter>& chosen) {
                if (state)
                    state->setColumnFilters(name, chosen);
            },
            timeService_, parent, std::move(trigger));
    }

    // A line of the body: a group's header or a row.
    QWidget* buildLine(int line, QWidget* parent)
    {
        // The body knows only lines; the index tells whether this one is a header or a row, and
        // gives the group or row number that goes with it.
        const TableGroupIndex::Line shown = groups_.line(line);
        if (shown.isHeader())
            return buildGroupHeader(shown.group, parent);
        return buildRow(shown.row, parent);
    }

    QWidget* buildGroupHeader(int group, QWidget* parent)
    {
        const TableGroupHeaders<T>& headers = view_.groupHeaders;
        const QList<T>& rows = *shownRows_;
        // A copy, so that the totals can be filled in for the builder without changing the group
        // in the index.
        TableGroup shown = groups_.group(group);
        // Totals are asked for when a header is built, not for every group of a new list, so
        // groups out of view cost nothing until they are scrolled to.
        if (headers.totals)
            shown.totals = groups_.totals(group,
                [&headers, &rows](int start, int count) { return headers.totals(rows, start, count); });
        QWidget* header = headers.header(rows, shown, state_->filters(), parent);
        // The body has counted a line for this header, so a builder that returns nothing still
        // yields an empty widget to fill it.
        if (!header)
            header = new QWidget(parent);
        if (header->objectName().isEmpty())
            header->setObjectName(QStringLiteral("group_header_") + QString::number(group));
        return header;
    }

    QWidget* buildRow(int index, QWidget* parent)
    {
        const T& row = shownRows_->at(index);
        auto* frame = new TableRowFrame(parent);
        // The look is stored with the widget at the moment its cells are built. builtRows() reads
        // it back on a later pass, when calling rowLook again for the old record could give
        // another answer.
        if (view_.rowLook)
            frame->setLook(view_.rowLook(row));
        if (state_->isBulkSelectionEnabled()) {
            const QString id = state_->params().selectionIdOf(row);
            auto* box = new QCheckBox(frame);
            box->setObjectName(QStringLiteral("bulk_select_row_") + id);
            // Set before the connection below, because toggled also fires for changes made by the
            // program; the other way round, building a ticked row would report a selection to the
            // state.
            box->setChecked(state_->selectedIds().contains(id));
            QObject::connect(
                box, &QCheckBox::toggled, this, [this, id](bool on) { state_->toggleRowSelection(id, on); });
            frame->addFixedCell(box, 48);
        }
        const QList<CellWidget<T>>& columns = state_->columns();
        // Without a builder the row has no cells but still has its frame, with its tick box, tints
        // and tap.
        const QList<QWidget*> cells
            = view_.desktopRowBuilder ? view_.desktopRowBuilder(row, frame) : QList<QWidget*>();
        // Cells are matched to columns by position and take their share of the width. A cell
        // beyond the last column gets a share of 100.
        for (qsizetype k = 0; k < cells.size(); ++k)
            frame->addCell(
                cells.at(k), k < columns.size() ? columns.at(k).widthShare() : 100, view_.rowPadding);
        // Left to a method of its own because a kept row needs the same treatment at its new place
        // while its cells stay.
        dressRow(*frame, index);
        return frame;
    }

    // What a row's frame shows of its place and its record: its name, its tints (the stripe
    // follows the place), its tap and its test id. Done again for a kept row, which may have
    // moved or show an equal record of another reading.
    void dressRow(TableRowFrame& frame, int index)
    {
        const T& row = shownRows_->at(index);
        frame.setObjectName(QStringLiteral("item_") + QString::number(index));
        QList<QColor> tints;
        if (view_.isRowHighlighted && view_.isRowHighlighted(row))
            tints.append(QColor::fromRgba(0xFFF58F00));
        if (state_->isBulkSelectionEnabled()
            && state_->selectedIds().contains(state_->params().selectionIdOf(row)))
            tints.append(QColor(61, 172, 242, 61));
        // The stripe goes by position, so rows 0, 2 and 4 have it. A row that moves from 2 to 3
        // loses it, which is one reason why kept rows are dressed again.
        if (index % 2 == 0)
            tints.append(QColor(0, 140, 234, 26));
        if (view_.rowTint)
            tints.append(view_.rowTint(row));
        frame.setTints(tints);
        if (view_.onRowTap)
            frame.setTapAction([this, index] {
                // The record is looked up at the time of the tap, so the action gets the one shown
                // now and not the one the row was built from. The list may have become shorter
                // since, hence the check of the index.
                if (shownRows_ && index < shownRows_->size())
                    view_.onRowTap(shownRows_->at(index));
            });
        if (view_.rowTestId) {
            if (const std::optional<QString> id = view_.rowTestId(row))
                frame.setProperty("testId", *id);
        }
    }

    void rebuild()
    {
        // Held until the method returns, through the early return of the narrow layout as well.
        const UiBusy::Scope busy;
        if (mobile_) {
            mobile_->rebuild();
            return;
        }
        const bool loading = state_->isLoading();
        const std::optional<QList<T>>& rows = state_->rows();
        // Tags and header hold the open filter menus: rebuilt only when what they show changed,
        // so a live update of the rows leaves an open popup alone.
        const QList<TableFilter> filters = state_->filters();
        // The optional is empty before the first pass and after refreshFilterBar(), and both count
        // as a change.
        if (!shownFilters_ || *shownFilters_ != filters) {
            shownFilters_ = filters;
            rebuildTags();
        }
        reset_->setVisible(resetVisible());
        // Unlike tags and header, the bulk bar is built anew on each pass, because the ticked
        // entities handed to its builder may have changed with the rows.
        TableFilterParts::clearLayout(bulkLayout_);
        const bool showBulk = state_->isBulkSelectionEnabled() && !state_->selectedIds().isEmpty();
        // The builder is called without a check. This relies on bulk selection being enabled only
        // where there is one, which the constructor passes on as hasBulkActions.
        if (showBulk)
            bulkLayout_->addWidget(view_.bulkActionsBuilder(
                state_->selectedEntities(), [this] { state_->clearSelection(); }, bulkSlot_));
        bulkSlot_->setVisible(showBulk);
        export_->setVisible(state_->params().csvExport.has_value() && !loading);
        const std::optional<QString> notice = tableRowLimitNotice(*state_);
        notice_->setText(notice.value_or(QString()));
        notice_->setVisible(notice.has_value());
        // Holds what the header draws from the state. A live update that leaves filters, sorts and
        // the select-all mark alone gives an equal key, and the header stays.
        const HeaderKey headerKey { filters, state_->sorts(), state_->selectAllVisibleValue(),
            state_->isBulkSelectionEnabled() };
        if (!shownHeader_ || !(*shownHeader_ == headerKey)) {
            shownHeader_ = headerKey;
            rebuildHeader();
        }
        loading_->setVisible(loading);
        // A list counts only once loading is over: during a load the spinner shows even if the
        // state still has rows. An empty list is listed but has no rows, so summary and footer may
        // stand beside the empty view.
        const bool listed = !loading && rows.has_value();
        const bool hasRows = listed && !rows->isEmpty();
        // Read and cleared in one step, so a request is used up by this pass and the next change
        // of the state is compared normally again.
        const bool refresh = std::exchange(refresh_, false);
        bool newList = false;
        // What the built rows were made from, for the rows that stay as they were.
        const std::optional<QList<T>> before = shownRows_;
        // Both copies have to be taken before showList() replaces the originals: the widgets in
        // the body still stand at the lines of the old grouping, and only the old list says which
        // records they were made from.
        const TableGroupIndex beforeGroups = groups_;
        if (listed) {
            // Compares the address of the data and the size instead of the records, which is quick
            // for long lists. It is reliable because shownRows_ shares the data: the block cannot
            // be freed and used again for another list, and a writer would first have to detach
            // into a new one.
            newList = refresh || !shownRows_ || shownRows_->constData() != rows->constData()
                || shownRows_->size() != rows->size();
            if (newList)
                showList(*rows);
        }
        // From the first list on, the actions follow each list and each change of filters,
        // also while a changed database filter loads.
        if (shownRows_
            && ((newList && (view_.headerActionsReadRows || !actionsBuilt_)) || actionsFilters_ != filters))
            rebuildActions();
        empty_->setVisible(!loading && !hasRows);
        summary_->setVisible(listed && view_.summaryRowBuilder);
        footer_->setVisible(listed && view_.footerBuilder);
        body_->setVisible(hasRows);
        // What the rows were built with besides their records. If ticks, columns or bulk selection
        // differ from the last pass, no row may be kept, since its tick box or its cells would
        // show the old state.
        const RowContext context { state_->isBulkSelectionEnabled(), state_->selectedIds(),
            state_->columns().constData(), state_->columns().size() };
        // Left empty unless rows may be kept; the body then gets no rule for reuse and has its
        // lines built.
        TableBodyView::KeepLine keep;
        TableBodyView::PlaceLine place;
        std::vector<BuiltRow> built;
        // Keeping rows needs some way to tell that two records show the same: the screen's look or
        // the type's own ==. With neither, keepUnchangedRows has no effect.
        const bool comparable = view_.rowLook || std::equality_comparable<T>;
        if (view_.keepUnchangedRows && comparable && hasRows && before && builtContext_ == context
            && (!refresh || view_.rowLook)) {
            built = builtRows(*before, beforeGroups);
            // Refers to local variables of this pass, so it may be called only until rebuild()
            // returns.
            keep = [this, &built, &before](int line) { return keptLine(built, *before, line); };
            // A kept widget may now stand at another line, so its name, tints and tap are set for
            // the new row. keptLine() never keeps a header, so the line given here is that of a
            // row.
            place = [this](int line, int, QWidget* widget) {
                if (auto* frame = qobject_cast<TableRowFrame*>(widget))
                    dressRow(*frame, groups_.line(line).row);
            };
        }
        // Stored only after the comparison above, which needs the context of the previous pass.
        builtContext_ = context;
        // During a load or with an empty list the body gets 0 lines, even though groups_ may still
        // describe the last list. The line builder reads shownRows_ and groups_ whenever it is
        // called, so rows that scroll into view later come from the shown list.
        body_->setRows(
            hasRows ? groups_.lineCount() : 0, view_.rowHeight,
            [this](int line, QWidget* parent) { return buildLine(line, parent); },
            hasRows ? groups_.headerLines() : std::vector<int>(), view_.groupHeaders.height, keep, place);
    }

    // A built row of the last pass: its line, the row of the list it was made from, and what it
    // shows.
    struct BuiltRow {
        int line = 0;
        int row = 0;
        QString look;
        QString selectionId;
        // Set once a line has claimed the row, so that two equal records do not end up with the
        // same widget.
        bool taken = false;
    };

    // Collects the rows that could be kept, before the body changes. Lines beyond the old index,
    // group headers and widgets that are not row frames are left out, so a header is always built
    // again, with fresh totals.
    std::vector<BuiltRow> builtRows(const QList<T>& before, const TableGroupIndex& beforeGroups) const
    {
        std::vector<BuiltRow> rows;
        const bool bulk = state_->isBulkSelectionEnabled();
        for (const int line : body_->builtLines()) {
            if (line >= beforeGroups.lineCount())
                continue;
            const TableGroupIndex::Line was = beforeGroups.line(line);
            const auto* frame = qobject_cast<const TableRowFrame*>(body_->rowWidget(line));
            if (was.isHeader() || was.row >= before.size() || !frame)
                continue;
            // The look comes from the frame as it was built, while the selection id is worked out
            // from the old record; it stays empty without bulk selection, which makes it equal for
            // all rows.
            rows.push_back(BuiltRow { .line = line,
                .row = was.row,
                .look = frame->look(),
                .selectionId = bulk ? state_->params().selectionIdOf(before.at(was.row)) : QString() });
        }
        return rows;
    }

    // The line of a built row that shows what `line` now shows: the same line first, then any.
    std::optional<int> keptLine(std::vector<BuiltRow>& built, const QList<T>& before, int line) const
    {
        if (line >= groups_.lineCount())
            return std::nullopt;
        const TableGroupIndex::Line now = groups_.line(line);
        if (now.isHeader())
            return std::nullopt;
        const T& record = shownRows_->at(now.row);
        const QString look = view_.rowLook ? view_.rowLook(record) : QString();
        const QString selectionId
            = state_->isBulkSelectionEnabled() ? state_->params().selectionIdOf(record) : QString();
        const auto shows = [&](const BuiltRow& row) {
            // The id has to agree even where the records compare equal: the row's tick box was
            // connected with the id of its first record and would otherwise tick another one.
            if (row.taken || row.selectionId != selectionId)
                return false;
            // A given look replaces the comparison of the records altogether, also for types that
            // have ==.
            if (view_.rowLook)
                return row.look == look;
            // Decided when the template is compiled, so a record type without == can still be used
            // in a table; it then matches nothing here.
            if constexpr (std::equality_comparable<T>)
                return before.at(row.row) == record;
            return false;
        };
        auto match = std::find_if(
            built.begin(), built.end(), [line](const BuiltRow& row) { return row.line == line; });
        if (match == built.end() || !shows(*match))
            match = std::find_if(built.begin(), built.end(), shows);
        if (match == built.end())
            return std::nullopt;
        match->taken = true;
        return match->line;
    }

    // A new shown list: its groups, its summary row and its footer.
    void showList(const QList<T>& rows)
    {
        // Set together with groups_, whose row numbers point into this list. The two must not be
        // changed apart, or a line would lead to the wrong record or past the end.
        shownRows_ = rows;
        const int count = static_cast<int>(rows.size());
        if (view_.groupHeaders.isSet()) {
            const auto& startsGroup = view_.groupHeaders.startsGroup;
            groups_
                = TableGroupIndex::find(count, [&rows, &startsGroup](int i) { return startsGroup(rows, i); });
        } else {
            // Without group headers there is one line per row, and line and row numbers are the
            // same.
            groups_ = TableGroupIndex::ungrouped(count);
        }
        // Cleared even when there is nothing to put in, and always together with the list, so the
        // totals never belong to another list than the rows above them.
        TableFilterParts::clearLayout(summaryLayout_);
        if (view_.summaryRowBuilder) {
            auto* frame = new TableRowFrame(summary_);
            frame->setObjectName(QStringLiteral("table_summary_cells"));
            frame->setMinimumHeight(view_.rowHeight);
            // The summary's cells stand under their columns.
            if (state_->isBulkSelectionEnabled())
                frame->addFixedCell(new QWidget(frame), 48);
            const QList<CellWidget<T>>& columns = state_->columns();
            const QList<QWidget*> cells = view_.summaryRowBuilder(rows, frame);
            // The same rule of shares and padding as in buildRow(), which keeps each total under
            // its column.
            for (qsizetype k = 0; k < cells.size(); ++k)
                frame->addCell(
                    cells.at(k), k < columns.size() ? columns.at(k).widthShare() : 100, view_.rowPadding);
            summaryLayout_->addWidget(frame);
        }
        TableFilterParts::clearLayout(footerLayout_);
        if (view_.footerBuilder) {
            // The builder may return nullptr for a list that needs no footer; the layout is then
            // left empty.
            if (QWidget* footer = view_.footerBuilder(rows, footer_))
                footerLayout_->addWidget(footer);
        }
    }

    // The screen's actions beside the search field, from the first list on.
    void rebuildActions()
    {
        // Noted even when the screen has no actions, so that rebuild() does not find the filters
        // changed again on each pass. With headerActionsReadRows off, the first list builds the
        // actions, a second one under the same filters leaves them, and a changed filter builds
        // them again.
        actionsFilters_ = state_->filters();
        actionsBuilt_ = true;
        if (!view_.headerActionsBuilder)
            return;
        TableFilterParts::clearLayout(actionsLayout_);
        QPointer<AdvancedTableState<T>> state(state_);
        // Guarded like the other callbacks, since an action may keep the setter for a dialog that
        // outlives the table.
        const TableColumnFilterChange setFilters
            = [state](const QString& columnName, std::optional<QList<TableFilter>> pairs) {
                  if (state)
                      state->setColumnFilters(columnName, pairs);
              };
        // Needs a shown list; rebuild() calls here only when there is one. While a changed
        // database filter loads, the actions get the new filters with the rows of the last list.
        if (QWidget* actions = view_.headerActionsBuilder(*shownRows_, actionsFilters_, setFilters, actions_))
            actionsLayout_->addWidget(actions);
        actions_->show();
    }

    void downloadAsCsv()
    {
        if (!view_.fileChooser)
            return;
        // Copied out of the view because the choice of a file may end after the table is gone. The
        // continuation captures nothing else and does not touch this widget.
        auto onFailed = view_.onExportFailed;
        saveCsvBytes(*view_.fileChooser, state_->csvBytes(), state_->csvFileName())
            .then([onFailed](const Outcome<bool>& saved) {
                if (!saved && onFailed)
                    onFailed(saved.error().message());
                // A written file is confirmed; a cancelled choice says nothing.
                if (saved && saved.value())
                    ToastSink::show(text("csv_saved"), ToastType::SUCCESS);
            });
    }

    // What every built row reads besides its record.
    struct RowContext {
        bool bulk = false;
        // The whole set is compared, so ticking a single row has the rows in view built again,
        // with the right box and tint for each.
        QSet<QString> selected;
        // Compared only as an address, to notice that the engine has another list of columns; it
        // is never read through.
        const void* columns = nullptr;
        qsizetype columnCount = 0;
        bool operator==(const RowContext&) const = default;
    };

    // A value that the header shows has to be added here as well, or a change of it would leave
    // the old header standing.
    struct HeaderKey {
        QList<TableFilter> filters;
        QList<TableSort> sorts;
        std::optional<bool> selectAll;
        bool bulk = false;
        bool operator==(const HeaderKey&) const = default;
    };

    AdvancedTableViewParams<T> view_;
    const TimeService& timeService_;
    // Owned by this widget as its Qt parent. Callbacks handed out to menus and screens hold it
    // through a QPointer instead of this raw pointer.
    AdvancedTableState<T>* state_ = nullptr;
    // The filters the tags were last built for; empty means the tags have to be built on the next
    // pass.
    std::optional<QList<TableFilter>> shownFilters_;
    std::optional<HeaderKey> shownHeader_;
    RoundedBox* searchBox_ = nullptr;
    QLineEdit* search_ = nullptr;
    QHBoxLayout* barLayout_ = nullptr;
    QWidget* tags_ = nullptr;
    QHBoxLayout* tagsLayout_ = nullptr;
    QPushButton* reset_ = nullptr;
    QWidget* bulkSlot_ = nullptr;
    QHBoxLayout* bulkLayout_ = nullptr;
    QPushButton* export_ = nullptr;
    WarningLabel* notice_ = nullptr;
    QWidget* header_ = nullptr;
    QHBoxLayout* headerLayout_ = nullptr;
    QProgressBar* loading_ = nullptr;
    QWidget* empty_ = nullptr;
    // Created by buildFrame(), like the other widgets of the wide layout, and null in the narrow
    // one.
    TableBodyView* body_ = nullptr;
    QWidget* actions_ = nullptr;
    QHBoxLayout* actionsLayout_ = nullptr;
    // The filters last handed to the screen's actions. They are kept apart from shownFilters_,
    // because the actions wait for a first list while the tags do not.
    QList<TableFilter> actionsFilters_;
    bool actionsBuilt_ = false;
    QWidget* summary_ = nullptr;
    QHBoxLayout* summaryLayout_ = nullptr;
    QWidget* footer_ = nullptr;
    QHBoxLayout* footerLayout_ = nullptr;
    // The list the body, the groups, the summary and the footer show; kept (shared, not
    // copied) so that their widgets never read a list the engine has replaced.
    std::optional<QList<T>> shownRows_;
    // Translates between lines of the body and rows of shownRows_; both describe the same list.
    TableGroupIndex groups_;
    // Empty until the first pass, so the first rows are always built.
    std::optional<RowContext> builtContext_;
    // The screen asked for its rows again (refreshRows()).
    bool refresh_ = false;
    // Set only in the narrow layout; methods that serve both layouts test it to tell which one
    // they are in.
    AdvancedTableMobileView<T>* mobile_ = nullptr;
};

} // namespace zentavo
