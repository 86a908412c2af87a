#pragma once

#include "foundation/transaction_action.h"

#include <QWidget>
#include <utility>
#include <vector>

class QLabel;

namespace zentavo {

class ExchangeState;
class RoundedBox;

// The three exchanges side by side ("tid_tokens_gems", "tid_gems_money", "tid_money_gifts"),
// each showing its rate; the chosen one has a blue border, and a tap chooses another. The
// child's cards point with "->" and centre their contents, the parent's show "=".
class ExchangeActionCards : public QWidget {
    Q_OBJECT

public:
    ExchangeActionCards(ExchangeState& state, bool childStyle, QWidget* parent = nullptr);

    // The rates and the chosen card as the state holds them.
    void refresh();

private:
    QWidget* card(TransactionAction action, const QString& id);

    ExchangeState& state_;
    bool childStyle_;
    std::vector<std::pair<TransactionAction, RoundedBox*>> boxes_;
    QLabel* tokensRate_ = nullptr;
    QLabel* gemsRate_ = nullptr;
    QLabel* moneySign_ = nullptr;
};

} // namespace zentavo
