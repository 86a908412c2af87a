#pragma once

#include "foundation/date_selection_type.h"
#include "widgets/table/cell_value.h"
#include "widgets/table/cell_widget.h"
#include "widgets/table/filter_value.h"

#include <QList>
#include <QString>

#include <functional>

class QLayout;
class QWidget;

namespace zentavo {
class CustomMenu;
}

// What the wide filter popups and the narrow filter dialog share: value labels, the offered
// values of an enum column, the date options and the cancel/apply row.
namespace zentavo::TableFilterParts {

// A date range's saved label, an enumeration value's title, else the text form.
QString filterToTagTitle(const FilterValue& value);

// The values a column offers: lists contribute their elements, duplicates dropped (first
// place kept), then enumeration values by declaration index and others in natural order.
QList<CellValue> distinctOptions(const QList<CellValue>& values);

// The eleven date options, without any_time for a column the data source filters.
QList<DateSelectionType> dateOptions(bool databaseFiltered);

// Right-aligned cancel (secondary) and apply (primary) buttons, "global::cancel" and
// "global::apply", their texts upper-cased when asked.
QWidget* cancelApplyRow(
    QWidget* parent, std::function<void()> onCancel, std::function<void()> onApply, bool upperCase = false);

// Hands `pairs` to `onApply`, then closes `menu` when it still exists.
void applyAndClose(CustomMenu* menu, const std::function<void(const QList<TableFilter>&)>& onApply,
    const QList<TableFilter>& pairs);

// Empties `layout`. Its widgets lose their names at once and are deleted later, since the
// handler that asked for the rebuild may run in one of them.
void clearLayout(QLayout* layout);

} // namespace zentavo::TableFilterParts
