#pragma once

#include "widgets/table/cell_widget.h"
#include "widgets/table/table_group_headers.h"

#include <QList>
#include <QMargins>

#include <functional>

class QWidget;

namespace zentavo {

// What the narrow layout adds to a table's parameters: how a row becomes a card and how rows
// are grouped.
template <class T> struct AdvancedTableMobileParams {
    // A card of one's own for a row; takes precedence over cardRowsBuilder.
    std::function<QWidget*(const T&, QWidget* parent)> cardBuilder;
    // The rows of labelled cells of a row's card.
    std::function<QList<QList<CardCell>>(const T&)> cardRowsBuilder;
    // The groups of the cards, each under a header pinned while its cards scroll.
    TableGroupHeaders<T> groupHeaders;
    // After the last group.
    std::function<QWidget*(QWidget* parent)> mobileFooter;
    QMargins mobileListPadding;
};

} // namespace zentavo
