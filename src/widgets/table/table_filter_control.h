#pragma once

#include "widgets/buttons/custom_menu.h"
#include "widgets/table/cell_widget.h"

#include <functional>

namespace zentavo {

class TimeService;

// The filter control of a wide table column: the enum, date or duration popup in an anchored
// menu, opened from the column's filter icon or from the tag of its current filter.
namespace TableFilterControl {

struct Column {
    QString name {};
    FilterTypeEnum filterType = FilterTypeEnum::NONE;
    bool databaseFiltered = false;
    // The column's current pairs.
    QList<TableFilter> pairs {};
    // The column's values over the delivered rows, read when the menu opens.
    std::function<QList<CellValue>()> values {};
};

// The control, or nullptr for a column without filter. Without `trigger` the trigger is the
// filter icon "popup_table_filter_icon_" + name, filled and blue while the column is filtered.
CustomMenu* build(const Column& column, std::function<void(const QList<TableFilter>&)> onApply,
    const TimeService& timeService, QWidget* parent, CustomMenu::TriggerBuilder trigger = {});

} // namespace TableFilterControl

} // namespace zentavo
