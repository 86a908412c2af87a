/*
 * Draws the three exchanges as tappable cards over a shared ExchangeState. The constructor builds
 * the cards with empty rate labels and then calls refresh, which fills in the rates and marks the
 * chosen card. A tap only changes the action in the state; the cards follow when refresh is
 * called. The state is held by reference and must outlive this widget.
 */
#include "ui/economy/exchange_action_cards.h"

#include "foundation/loc_key.h"
#include "ui/economy/economy_pictures.h"
#include "ui/economy/exchange_rule.h"
#include "ui/economy/exchange_state.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>

namespace zentavo {

namespace {

constexpr int cardIconSize = 20;

QLabel* cardText(const QString& text)
{
    auto* label = new PlainLabel(text);
    KitTextStyle::boldFace(13, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

// An amount with its unit ("tokens_amount", "gems_amount" of page "global").
QString cardAmount(const char* key, double amount)
{
    // The number goes in twice: as a value and as the text to show. Ten significant digits without
    // trailing zeros turn 10 into "10" and 2.5 into "2.5".
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key))
        .amountText(amount, QString::number(amount, 'g', 10));
}

} // namespace

ExchangeActionCards::ExchangeActionCards(ExchangeState& state, bool childStyle, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , childStyle_(childStyle)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // All three cards must be made before refresh, because card() sets the label pointers that
    // refresh uses without a null check.
    row->addWidget(card(TransactionAction::TOKENS_TO_GEMS, QStringLiteral("tid_tokens_gems")), 1);
    row->addWidget(card(TransactionAction::GEMS_TO_MONEY, QStringLiteral("tid_gems_money")), 1);
    row->addWidget(card(TransactionAction::MONEY_REMOVE, QStringLiteral("tid_money_gifts")), 1);
    refresh();
}

QWidget* ExchangeActionCards::card(TransactionAction action, const QString& id)
{
    auto* box
        = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12);
    // Each box is remembered with its action, so that refresh can find the one to highlight.
    boxes_.emplace_back(action, box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 10, 8, 10);
    row->setSpacing(4);
    // Together with the stretch at the end of the row this centres the contents; without it they
    // stay at the left.
    if (childStyle_)
        row->addStretch(1);
    const QString between = childStyle_ ? QStringLiteral("->") : QStringLiteral("=");
    switch (action) {
    case TransactionAction::TOKENS_TO_GEMS:
        row->addWidget(EconomyPictures::token(cardIconSize));
        // Left empty here, since the rate can change while the card is shown; refresh writes it.
        tokensRate_ = cardText(QString());
        row->addWidget(tokensRate_);
        row->addWidget(cardText(between));
        row->addWidget(EconomyPictures::gem(cardIconSize));
        row->addWidget(cardText(cardAmount("gems_amount", 1)));
        break;
    case TransactionAction::GEMS_TO_MONEY:
        row->addWidget(EconomyPictures::gem(cardIconSize));
        gemsRate_ = cardText(QString());
        row->addWidget(gemsRate_);
        row->addWidget(cardText(between));
        row->addWidget(EconomyPictures::piggy(cardIconSize));
        moneySign_ = cardText(QString());
        row->addWidget(moneySign_);
        break;
    // Spending has no rate, so this card's texts are final and refresh changes only its border.
    default:
        row->addWidget(EconomyPictures::piggy(cardIconSize));
        row->addWidget(cardText(ExchangeRule::text("money")));
        row->addWidget(cardText(between));
        row->addWidget(EconomyPictures::treats(cardIconSize));
        break;
    }
    row->addStretch(1);
    return new InkWellT(
        box, [this, action] { state_.setAction(action); }, id);
}

// Must be called again after the state's action, rates or currency change.
void ExchangeActionCards::refresh()
{
    const BalanceActionTable::Rates& rates = state_.rates();
    // "10 tokens = 1 gem": each amount with its unit, singular for one.
    tokensRate_->setText(cardAmount("tokens_amount", rates.tokensIntoOneGem));
    gemsRate_->setText(cardAmount("gems_amount", rates.gemsIntoOneMoney));
    moneySign_->setText(sign(state_.currency()) + QStringLiteral("1"));
    // Every border is set, not just the new one, so the card chosen before loses its blue.
    for (const auto& [action, box] : boxes_)
        box->setBorder(
            KitPalette::color(action == state_.action() ? KitPalette::brandBlue : KitPalette::border));
}

} // namespace zentavo

#include "moc_exchange_action_cards.cpp"
