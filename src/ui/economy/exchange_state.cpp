/*
 * Keeps the amount given and the result in step while either is typed: an edit of one text is
 * parsed, converted at the current rate and written into the other. The given text is divided by
 * the rate, the result multiplied by it, and the rate follows from the action and the rates set
 * last. Writes made here go through write(), which mutes the two edit handlers, so the methods
 * that change something emit changed() themselves.
 */
#include "ui/economy/exchange_state.h"

#include "ui/economy/exchange_rule.h"

namespace zentavo {

ExchangeState::ExchangeState(QObject* parent)
    : QObject(parent)
{
    connect(&given_, &TextEditingController::textChanged, this, &ExchangeState::givenEdited);
    connect(&result_, &TextEditingController::textChanged, this, &ExchangeState::resultEdited);
    connect(&description_, &TextEditingController::textChanged, this, &ExchangeState::changed);
}

void ExchangeState::setAction(TransactionAction action)
{
    action_ = action;
    Q_EMIT changed();
}

void ExchangeState::setRates(const BalanceActionTable::Rates& rates)
{
    rates_ = rates;
    Q_EMIT changed();
}

void ExchangeState::setCurrency(CurrencyEnum currency)
{
    currency_ = currency;
    Q_EMIT changed();
}

void ExchangeState::setBalance(const std::optional<ActivityReward>& balance)
{
    balance_ = balance;
    Q_EMIT changed();
}

double ExchangeState::rate() const
{
    return ExchangeRule::rate(action_, rates_);
}

double ExchangeState::maxGiven() const
{
    return ExchangeRule::maxGiven(action_, balance_);
}

double ExchangeState::maxResult() const
{
    return ExchangeRule::maxResult(action_, rates_, balance_);
}

void ExchangeState::takeMaxima()
{
    write(given_, ExchangeRule::figure(maxGiven()));
    write(result_, ExchangeRule::figure(maxResult()));
    Q_EMIT changed();
}

void ExchangeState::prefill(TransactionAction action, const ActivityReward& given)
{
    // Set before rate() is read below, because the rate depends on the action; the old action
    // would convert the result at the wrong rate.
    action_ = action;
    const double amount = ExchangeRule::givenOf(action, given);
    write(given_, ExchangeRule::figure(amount));
    // A spending's result is hidden and stays empty.
    write(result_,
        action == TransactionAction::MONEY_REMOVE ? QString() : ExchangeRule::figure(amount / rate()));
    Q_EMIT changed();
}

void ExchangeState::clear()
{
    write(result_, QString());
    write(given_, QString());
    // The writing flag does not mute this one: the description's textChanged goes straight to
    // changed().
    write(description_, QString());
    Q_EMIT changed();
}

std::optional<double> ExchangeState::amount() const
{
    return ExchangeRule::positive(given_.text());
}

bool ExchangeState::amountReady() const
{
    return amount().has_value() && !result_.text().trimmed().isEmpty();
}

void ExchangeState::givenEdited(const QString& text)
{
    if (writing_)
        return;
    const std::optional<double> amount = ExchangeRule::positive(text);
    // At a rate of 10, a given 25 writes the figure of 2.5; text that is not a positive number
    // empties the result.
    write(result_, amount ? ExchangeRule::figure(*amount / rate()) : QString());
    Q_EMIT changed();
}

void ExchangeState::resultEdited(const QString& text)
{
    if (writing_)
        return;
    // Like the amount: a result that is not a finite number above 0 leaves no amount.
    const std::optional<double> result = ExchangeRule::positive(text);
    write(given_, result ? ExchangeRule::figure(*result * rate()) : QString());
    Q_EMIT changed();
}

void ExchangeState::write(TextEditingController& controller, const QString& text)
{
    if (controller.text() == text)
        return;
    // The flag is up just while setText() runs. Without it the two handlers would convert back and
    // overwrite what is being typed.
    writing_ = true;
    controller.setText(text);
    writing_ = false;
}

} // namespace zentavo

#include "moc_exchange_state.cpp"
