#pragma once

#include "model/ledger_transaction.h"
#include "widgets/table/cell_widget.h"

#include <QList>
#include <QScrollArea>

namespace zentavo {

// The ledger tables' type filter: a sideways-scrolling row of chips, "all" and one per
// currency. "all" removes the type filter; a currency replaces it by that one type. Selected:
// "all" while no type is filtered, a currency while it is among the filters.
class TransactionTypeChips : public QScrollArea {
    Q_OBJECT

public:
    TransactionTypeChips(
        const QList<TableFilter>& filters, TableFilterChange onChange, QWidget* parent = nullptr);
};

} // namespace zentavo
