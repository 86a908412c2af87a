#pragma once

#include "foundation/currency_enum.h"
#include "foundation/transaction_action.h"
#include "model/activity_reward.h"
#include "model/balance_action_table.h"
#include "widgets/fields/text_editing_controller.h"

#include <QObject>
#include <optional>

namespace zentavo {

// What the two exchange dialogs share while a person types: the chosen exchange, the rates,
// the child's balance and the amount-given, result and description texts, with the live
// conversion between the two amounts. A text the dialog writes itself never converts back.
class ExchangeState : public QObject {
    Q_OBJECT

public:
    explicit ExchangeState(QObject* parent = nullptr);

    TransactionAction action() const { return action_; }
    // Another exchange; both amount texts stay as they are.
    void setAction(TransactionAction action);
    const BalanceActionTable::Rates& rates() const { return rates_; }
    void setRates(const BalanceActionTable::Rates& rates);
    CurrencyEnum currency() const { return currency_; }
    void setCurrency(CurrencyEnum currency);
    const std::optional<ActivityReward>& balance() const { return balance_; }
    void setBalance(const std::optional<ActivityReward>& balance);
    double rate() const;

    TextEditingController& given() { return given_; }
    TextEditingController& result() { return result_; }
    TextEditingController& description() { return description_; }
    const TextEditingController& given() const { return given_; }
    const TextEditingController& result() const { return result_; }

    double maxGiven() const;
    double maxResult() const;
    // The maximum links: both fields get the maxima's figures.
    void takeMaxima();
    // An edited exchange's texts: the amount of its action, and for the two exchanges the
    // result at the rates.
    void prefill(TransactionAction action, const ActivityReward& given);
    // Empties the three texts.
    void clear();

    // The amount given when it reads as a finite number above 0.
    std::optional<double> amount() const;
    // Save's condition besides a chosen child: an amount above 0 and a result that is not blank.
    bool amountReady() const;

Q_SIGNALS:
    void changed();

private:
    void givenEdited(const QString& text);
    void resultEdited(const QString& text);
    void write(TextEditingController& controller, const QString& text);

    TransactionAction action_ = TransactionAction::TOKENS_TO_GEMS;
    BalanceActionTable::Rates rates_;
    CurrencyEnum currency_ = CurrencyEnum::USD;
    std::optional<ActivityReward> balance_;
    TextEditingController given_;
    TextEditingController result_;
    TextEditingController description_;
    bool writing_ = false;
};

} // namespace zentavo
