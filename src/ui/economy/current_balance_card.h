#pragma once

#include "foundation/currency_enum.h"
#include "model/activity_reward.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace zentavo {

// The chosen child's balance in the balance dialogs: "current balance", then the token, gem
// and piggy-bank icons with their figures ("tid_balance_tokens", "_gems", "_money"); "—" for
// each while no balance is known.
class CurrentBalanceCard : public QWidget {
    Q_OBJECT

public:
    explicit CurrentBalanceCard(QWidget* parent = nullptr);

    void setBalance(const std::optional<ActivityReward>& balance, CurrencyEnum currency);
    QString tokensText() const;
    QString gemsText() const;
    QString moneyText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* tokens_;
    QLabel* gems_;
    QLabel* money_;
};

} // namespace zentavo
