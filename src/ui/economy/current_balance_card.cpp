/*
 * Shows one balance as three figures on a white rounded card. The constructor builds the row with
 * dashes in place of figures, and setBalance replaces all three texts together, so the card never
 * mixes two balances. No balance is stored: the text getters read back what the labels currently
 * show.
 */
#include "ui/economy/current_balance_card.h"

#include "foundation/loc_key.h"
#include "model/friendly_token_gems.h"
#include "ui/economy/economy_pictures.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zentavo {

namespace {

const QString cardNoFigure = QStringLiteral("—");

// Each figure starts as the dash, so a card that has not yet been given a balance reads the same
// as one given nullopt.
QLabel* balanceFigure(const QString& id, QRgb colour, QWidget* parent)
{
    auto* label = new PlainLabel(cardNoFigure, parent);
    label->setObjectName(id);
    KitTextStyle::boldFace(16, KitPalette::color(colour)).applyTo(label);
    return label;
}

} // namespace

CurrentBalanceCard::CurrentBalanceCard(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(6);
    auto* title
        = new PlainLabel(LocKey(QStringLiteral("global"), QStringLiteral("current_balance")).text(), this);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
    row->addWidget(title);
    // The stretch takes the spare width, which keeps the title at the left and the figures at the
    // right.
    row->addStretch(1);
    tokens_ = balanceFigure(QStringLiteral("tid_balance_tokens"), KitPalette::green, this);
    gems_ = balanceFigure(QStringLiteral("tid_balance_gems"), KitPalette::brandBlue, this);
    money_ = balanceFigure(QStringLiteral("tid_balance_money"), KitPalette::orange, this);
    row->addWidget(EconomyPictures::token(18));
    row->addWidget(tokens_);
    row->addSpacing(8);
    row->addWidget(EconomyPictures::gem(18));
    row->addWidget(gems_);
    row->addSpacing(8);
    row->addWidget(EconomyPictures::piggy(18));
    row->addWidget(money_);
}

// Passing nullopt puts the dashes back, and the currency is then not used; it matters for the
// money figure alone.
void CurrentBalanceCard::setBalance(const std::optional<ActivityReward>& balance, CurrencyEnum currency)
{
    tokens_->setText(balance ? FriendlyTokenGems::toFriendlyPoints(balance->tokens()) : cardNoFigure);
    gems_->setText(balance ? FriendlyTokenGems::toFriendlyPoints(balance->gems()) : cardNoFigure);
    money_->setText(
        balance ? FriendlyTokenGems::toFriendlyMoneyPoints(balance->poketMoney(), currency) : cardNoFigure);
}

QString CurrentBalanceCard::tokensText() const
{
    return tokens_->text();
}

QString CurrentBalanceCard::gemsText() const
{
    return gems_->text();
}

QString CurrentBalanceCard::moneyText() const
{
    return money_->text();
}

void CurrentBalanceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel is taken off each side because the one-pixel pen is centred on the path: on a
    // card 200 wide the outline runs from 0.5 to 199.5, so the border stays inside the widget and
    // covers whole pixels.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, KitPalette::color(KitPalette::white));
    // The border is drawn after the fill, which would otherwise cover its inner half.
    painter.setPen(KitPalette::color(KitPalette::border));
    painter.drawPath(path);
}

} // namespace zentavo

#include "moc_current_balance_card.cpp"
