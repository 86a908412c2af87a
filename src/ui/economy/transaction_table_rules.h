#pragma once

#include "model/activity_reward.h"
#include "model/avatar.h"
#include "model/ledger_transaction.h"
#include "widgets/table/cell_widget.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace zentavo {

struct TransactionsScreenState;

// What the ledger's tables share: the row limit, the row's test-id prefix, the columns
// "action", "user", "rewards" and "type" with their values and cells, and the reading of the
// type filter the queries take.
class TransactionTableRules {
public:
    TransactionTableRules() = delete;

    static constexpr int rowLimit = 500;
    static constexpr int superAdminRowLimit = 1000;
    static int limitFor(bool superAdmin) { return superAdmin ? superAdminRowLimit : rowLimit; }

    static QString text(const char* page, const char* key);
    // The column headers, which also key the tables' filters.
    static QString actionHeader();
    static QString userHeader();
    static QString rewardsHeader();
    static QString typeHeader();
    static QString createdHeader();
    static QString statusHeader();
    static QString descriptionHeader();

    // "tid_transaction_" + avatar id + "_" + action text; every cell's id starts with it.
    static QString rowPrefix(const LedgerTransaction& transaction);
    // The action's title, or "" when the text names no action.
    static QString actionTitle(const LedgerTransaction& transaction);
    // The matched avatars' value: the first one's name (searchable) and id (what its filter
    // matches, so two children of one name stay apart), or "-" when none is held.
    static CellValue userValue(const LedgerTransaction& transaction, const QList<Avatar>& avatars);
    // The user column's filter value for one avatar.
    static CellValue userValueOf(const Avatar& avatar, int index);
    // The localised names of the entry's types joined with the separator.
    static QString typeNames(const LedgerTransaction& transaction, const QString& separator);
    // The types of the "type" filters among these filters.
    static QList<ConcreteType> filteredTypes(const QList<TableFilter>& filters);

    static CellWidget<LedgerTransaction> actionColumn();
    // Starts filtered to the screen's child when the screen has a DATA_GRID filter.
    static CellWidget<LedgerTransaction> userColumn(const TransactionsScreenState* state);
    static CellWidget<LedgerTransaction> rewardsColumn();
    // The chips as the column's filter view; `everywhere` shows them on both layouts without
    // tags, else they keep the kit's defaults.
    static CellWidget<LedgerTransaction> typeColumn(bool everywhere);

    static QWidget* actionCell(const LedgerTransaction& transaction, QWidget* parent);
    static QWidget* userCell(
        const LedgerTransaction& transaction, const QList<Avatar>& avatars, QWidget* parent);
    // Three amounts, each its picture and text, all red when the entry was refused.
    static QWidget* rewardsCell(const LedgerTransaction& transaction, const ActivityReward& amounts,
        CurrencyEnum currency, QWidget* parent);
    static QWidget* typeCell(const LedgerTransaction& transaction, QWidget* parent);
    // A picture of the currency, `size` wide, in its colour or `tint`.
    static QWidget* picture(ConcreteType type, int size, std::optional<QColor> tint, QWidget* parent);
    static QColor colourOf(ConcreteType type);
};

} // namespace zentavo
