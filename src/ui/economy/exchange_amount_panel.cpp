/*
 * Lets the user enter the two amounts of an exchange, with the maxima as links above them. The
 * fields edit the text controllers owned by ExchangeState, so typed text goes straight to the
 * state and the panel keeps no amounts itself. Labels, maxima and the result column change only in
 * refresh, which the owner must call after the state or the chosen child changes. The state must
 * outlive the panel.
 */
#include "ui/economy/exchange_amount_panel.h"

#include "ui/economy/economy_pictures.h"
#include "ui/economy/exchange_rule.h"
#include "ui/economy/exchange_state.h"
#include "widgets/buttons/flat_tool_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString panelNoFigure = QStringLiteral("—");

// The default covers spending, where money is given.
QString givenLabel(TransactionAction action)
{
    switch (action) {
    case TransactionAction::TOKENS_TO_GEMS:
        return ExchangeRule::text("tokens");
    case TransactionAction::GEMS_TO_MONEY:
        return ExchangeRule::text("gems");
    default:
        return ExchangeRule::text("money");
    }
}

// Spending also gets the money label here, but its result column is hidden.
QString resultLabel(TransactionAction action)
{
    return ExchangeRule::text(action == TransactionAction::TOKENS_TO_GEMS ? "gems" : "money");
}

// Puts the caption and its link in a row above the field; the layouts make the returned box the
// parent of both.
QWidget* amountColumn(QWidget* link, InputField* field)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* title = new PlainLabel(ExchangeRule::text("maximum_label"));
    title->setWordWrap(true);
    KitTextStyle::regular(13, KitPalette::color(KitPalette::darkText)).applyTo(title);
    row->addWidget(title);
    row->addWidget(link);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(field);
    return box;
}

} // namespace

ExchangeAmountPanel::ExchangeAmountPanel(ExchangeState& state, bool childStyle, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , childStyle_(childStyle)
{
    const auto field = [](const QString& id, const QString& label, TextEditingController& controller) {
        return new InputField(InputField::Params {
            .id = id,
            .label = label,
            // The field would otherwise empty a text the state already holds (an edit's).
            .value = controller.text(),
            .controller = &controller,
            .keyboardType = InputField::KeyboardType::signedDecimal,
        });
    };
    given_ = field(QStringLiteral("tid_given_input"), givenLabel(state_.action()), state_.given());
    result_ = field(QStringLiteral("tid_res_input"), resultLabel(state_.action()), state_.result());
    // The links must exist before amountColumn places them and before refresh writes their texts.
    givenMax_ = maxLink(QStringLiteral("tid_given_max"));
    resultMax_ = maxLink(QStringLiteral("tid_res_max"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(16);
    row->addWidget(amountColumn(givenMax_, given_), 1);
    resultColumn_ = amountColumn(resultMax_, result_);
    row->addWidget(resultColumn_, 1);
    // No child counts as chosen yet, so the parent's panel starts with dashes until the owner
    // calls refresh(true); the child's panel shows figures at once.
    refresh(false);
}

QToolButton* ExchangeAmountPanel::maxLink(const QString& id)
{
    auto* link = new FlatToolButton;
    link->setObjectName(id);
    link->setCursor(Qt::PointingHandCursor);
    KitTextStyle underlined = KitTextStyle::boldFace(13, KitPalette::color(KitPalette::brandBlue));
    underlined.underline = true;
    underlined.applyTo(link);
    // Both links do the same: the state works out the maxima, and the panel never writes to the
    // fields here.
    connect(link, &QToolButton::clicked, this, [this] { state_.takeMaxima(); });
    return link;
}

void ExchangeAmountPanel::refresh(bool childChosen)
{
    // The child's panel ignores the argument.
    const bool figures = childStyle_ || childChosen;
    givenMax_->setText(figures ? ExchangeRule::figure(state_.maxGiven()) : panelNoFigure);
    resultMax_->setText(figures ? ExchangeRule::figure(state_.maxResult()) : panelNoFigure);
    // A field may have no label widget, so the pointer is checked before use.
    if (QLabel* label = given_->labelWidget())
        label->setText(givenLabel(state_.action()));
    if (QLabel* label = result_->labelWidget())
        label->setText(resultLabel(state_.action()));
    // When the result column is hidden, the layout gives its width to the given column.
    resultColumn_->setVisible(state_.action() != TransactionAction::MONEY_REMOVE);
}

void ExchangeAmountPanel::unfocus()
{
    for (InputField* field : { given_, result_ })
        if (QWidget* editor = field->editor())
            editor->clearFocus();
}

void ExchangeAmountPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The picture is painted anew at the current size on each paint event, so it follows a resize.
    painter.drawPixmap(0, 0, EconomyPictures::exchangeBackground(size()));
}

} // namespace zentavo

#include "moc_exchange_amount_panel.cpp"
