#pragma once

#include "foundation/pair.h"
#include "widgets/table/cell_value.h"
#include "widgets/table/custom_filter_visibility_enum.h"
#include "widgets/table/filter_type_enum.h"
#include "widgets/table/filter_value.h"
#include "widgets/table/sort_type_enum.h"
#include "widgets/table/table_filter_color.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zentavo {

// A filter: the column's name and one value. Several pairs of one column mean any of them.
using TableFilter = Pair<QString, FilterValue>;
// One step of the sort order: the column's name and a direction (never NONE).
using TableSort = Pair<QString, SortTypeEnum>;
// Replaces a column's filters; none removes them.
using TableFilterChange = std::function<void(std::optional<QList<TableFilter>>)>;
// Replaces the filters of the named column (none removes them) and runs the table's pass again.
using TableColumnFilterChange
    = std::function<void(const QString& columnName, std::optional<QList<TableFilter>>)>;

// A table column of rows of type T, built with designated initialisers:
//     CellWidget<Row> { .columnName = TableLabel::USER(), .filterType = FilterTypeEnum::ENUM,
//                       .getValue = [](const Row& r) { return CellValue(r.name); } }
template <class T> struct CellWidget {
    // The view shown as the column's header cell instead of its name.
    std::function<QWidget*(QWidget* parent)> widget {};
    // The header label and the column's identity; distinct within one table.
    std::optional<QString> columnName {};
    FilterTypeEnum filterType = FilterTypeEnum::NONE;
    // The value for search, local filters, sorting and the enum filter's options.
    std::function<CellValue(const T&)> getValue {};
    // The wide header offers a sort control.
    bool sortable = false;
    // Each value becomes a filter of this column at the start and at each change of date.
    std::function<QList<FilterValue>()> defaultFilterValues {};
    // Priority (lower first) and direction in the default sort order.
    std::optional<Pair<int, SortTypeEnum>> defaultSortValue {};
    // A filter view of the column's own.
    std::function<QWidget*(const QList<TableFilter>& filters, TableFilterChange onChange, QWidget* parent)>
        customFilterWidget {};
    CustomFilterVisibilityEnum customFilterVisibilityEnum = CustomFilterVisibilityEnum::MOBILE;
    bool showTagsInBarFilter = true;
    std::function<int(const CellValue&, const CellValue&)> sortComparator {};
    // Takes precedence over sortComparator.
    std::function<int(const T&, const T&)> entitySortComparator {};
    // Relative width; the share of the row is the whole part of width × 100.
    double width = 1.0;
    // The tags of the default filters can be removed, also of a database-filter column (whose
    // source is then asked without the filter); otherwise such a tag can only be changed.
    bool defaultFilterRemovable = false;

    bool isDBFilter() const
    {
        return filterType == FilterTypeEnum::DATE_DB || filterType == FilterTypeEnum::ENUM_DB;
    }
    int widthShare() const { return static_cast<int>(width * 100.0); }
    std::optional<QColor> filterColor() const { return tableFilterColor(filterType, columnName); }
};

// One labelled cell of a narrow-layout card; a card is a list of rows of these.
struct CardCell {
    std::optional<QString> label {};
    std::function<QWidget*(QWidget* parent)> content {};
    int flex = 1;
};

} // namespace zentavo
