#pragma once

#include "foundation/file_chooser.h"
#include "widgets/table/advanced_table_mobile_params.h"
#include "widgets/table/cell_widget.h"
#include "widgets/table/search_bar_visibility_enum.h"
#include "widgets/table/table_group_headers.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zentavo {

// What the table views add to the engine's parameters: how rows look, what a tap does, and
// what stands around the rows.
template <class T> struct AdvancedTableViewParams {
    // The cells of a row, one per column, in column order.
    std::function<QList<QWidget*>(const T&, QWidget* parent)> desktopRowBuilder;
    std::function<void(const T&)> onRowTap;
    std::function<bool(const T&)> isRowHighlighted;
    // The row wrapper's tint, laid over the row's own (highlight, selection, stripe); an
    // invalid colour leaves the row as it is.
    std::function<QColor(const T&)> rowTint;
    std::function<std::optional<QString>(const T&)> rowTestId;
    // The body's name; "advanced_table" when none.
    std::optional<QString> tableId;
    // The test id of the container the rows scroll in (its "testId" property, beside the
    // table id that names it).
    std::optional<QString> scrollContainerId;
    SearchBarVisibilityEnum searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    // The wide layout's actions right of the search field, shown once a first list has
    // arrived (none while the table first loads): given the shown rows, the current filters
    // and a setter that replaces one column's filters and runs the pass again.
    std::function<QWidget*(const QList<T>& rows, const QList<TableFilter>& filters,
        TableColumnFilterChange setFilters, QWidget* parent)>
        headerActionsBuilder;
    // Whether the actions read the shown rows: false builds them with the first list and again
    // only when the filters change, so a live update leaves them (and a press in progress) alone.
    bool headerActionsReadRows = true;
    // A view left of the wide layout's search field.
    std::function<QWidget*(QWidget* parent)> headerLeading;
    // Shown for an empty list in place of the "no_records_message" text.
    std::function<QWidget*(QWidget* parent)> emptyView;
    // Headers between the wide layout's rows, only where a screen asks for them.
    TableGroupHeaders<T> groupHeaders;
    // A row of cells (one per column) under the wide table, given the shown rows.
    std::function<QList<QWidget*>(const QList<T>& rows, QWidget* parent)> summaryRowBuilder;
    // A view under the wide table, given the shown rows (after filters and search).
    std::function<QWidget*(const QList<T>& rows, QWidget* parent)> footerBuilder;
    // The bar shown while rows are ticked: the ticked rows and a callback that clears them.
    std::function<QWidget*(const QList<T>& selected, std::function<void()> clear, QWidget* parent)>
        bulkActionsBuilder;
    QMargins rowPadding { 8, 8, 0, 8 };
    int rowHeight = 48;
    // On a live update a row whose record equals one a built row was made from keeps that
    // row's cells, wherever the row now stands (the record type needs ==, or the look below);
    // only changed and new rows in view are built. A screen whose cells read more than the
    // record calls refreshRows() when that changes, which builds every row again.
    bool keepUnchangedRows = false;
    // With keepUnchangedRows, what a row's cells show, in place of the record's ==: for a
    // record that compares too little (sub-records by identity) or cells that read more than
    // it (texts of the clock, names of other records). A row keeps its cells while its look is
    // the one they were built with, also through refreshRows(); it should tell the row's
    // record from another's (its id).
    std::function<QString(const T&)> rowLook;
    // Where the CSV export is saved; the export button needs one.
    FileChooser* fileChooser = nullptr;
    // Tells the user that an export could not be written (the reason given).
    std::function<void(const QString& reason)> onExportFailed;
    // Cards and groups of the narrow layout.
    AdvancedTableMobileParams<T> mobile;
};

} // namespace zentavo
