#pragma once

#include "foundation/currency_enum.h"
#include "model/ledger_transaction.h"
#include "widgets/state/base_state.h"

#include <optional>

namespace zentavo {

struct TransactionsServices;
template <class T> class AdvancedTableWidget;

// The child's own ledger, opened from its exchange as a sheet: the one-time entries of the last
// seven days (the window can be changed), newest first, as cards under a header per day with
// the day's applied sums; a chip row filters by currency. Cards also on the PC. Without a
// child it lists every avatar's entries. Without its own header (title and close icon) it fills
// a tab of the child's history.
class MobileChildStyleTransactions : public BaseState {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("mobile_child_style_transactions");

    MobileChildStyleTransactions(const TransactionsServices& services, std::optional<QString> avatarId,
        QWidget* parent = nullptr, bool ownHeader = true);
    ~MobileChildStyleTransactions() override;

    const std::optional<QString>& avatarId() const { return avatarId_; }
    AdvancedTableWidget<LedgerTransaction>* table() const { return table_; }

    // A card: the time, the three applied amounts, the description and, for a refused entry,
    // the reason.
    static QWidget* card(const LedgerTransaction& transaction, CurrencyEnum currency, QWidget* parent);

protected:
    void build() override;

private:
    CurrencyEnum currency() const;

    const TransactionsServices& s_;
    std::optional<QString> avatarId_;
    AdvancedTableWidget<LedgerTransaction>* table_ = nullptr;
};

} // namespace zentavo
