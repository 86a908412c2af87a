#pragma once

#include "widgets/table/cell_widget.h"
#include "widgets/table/table_group.h"

#include <QList>
#include <QVariant>

#include <functional>

class QWidget;

namespace zentavo {

// How a table groups its shown rows under headers. Where groups start is asked of every shown
// row once per shown list, without building anything; a header is built only when its place
// in the list comes near the viewport, so a long list still costs a screenful of widgets.
template <class T> struct TableGroupHeaders {
    // Whether shown row `index` starts a group (and gets a header); false continues the group
    // above. Rows before the first start belong to no group and have no header.
    std::function<bool(const QList<T>& rows, int index)> startsGroup {};
    // The header of a group of the shown rows.
    std::function<QWidget*(
        const QList<T>& rows, const TableGroup& group, const QList<TableFilter>& filters, QWidget* parent)>
        header {};
    // A group's totals over its shown rows (so a search or a filter changes them), handed to
    // the header as `group.totals`: computed once per shown list, the first time the group's
    // header is built.
    std::function<QVariant(const QList<T>& rows, int start, int count)> totals {};
    // The header's height in pixels.
    int height = 48;

    bool isSet() const { return startsGroup && header; }
};

} // namespace zentavo
