#include "ui/economy/amount_block.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "ui/economy/economy_pictures.h"
#include "ui/economy/exchange_rule.h"
#include "widgets/buttons/flat_tool_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// Material icon remove.
constexpr char32_t removeGlyph = 0xe15b;
constexpr int stepIconSize = 20;

struct Names {
    const char* field;
    const char* minus;
    const char* plus;
    const char* preview;
    const char* reset;
};

Names namesOf(AmountBlock::Kind kind)
{
    switch (kind) {
    case AmountBlock::Kind::tokens:
        return { "tid_desire_tokens_balance", "tid_deduct_token", "tid_add_token", "tid_new_balance_tokens",
            "tid_reset_tokens" };
    case AmountBlock::Kind::gems:
        return { "tid_desire_gems_balance", "tid_deduct_gem", "tid_add_gem", "tid_new_balance_gems",
            "tid_reset_gems" };
    case AmountBlock::Kind::money:
        break;
    }
    return { "tid_desire_money_balance", "tid_deduct_money", "tid_add_money", "tid_new_balance_money",
        "tid_reset_money" };
}

QLabel* iconOf(AmountBlock::Kind kind, int size)
{
    switch (kind) {
    case AmountBlock::Kind::tokens:
        return EconomyPictures::token(size);
    case AmountBlock::Kind::gems:
        return EconomyPictures::gem(size);
    case AmountBlock::Kind::money:
        break;
    }
    return EconomyPictures::piggy(size);
}

QString boundText(double bound)
{
    return QString::number(bound, 'g', 10);
}

ZtIconButton* stepButton(char32_t glyph, const char* id, std::function<void()> onPressed)
{
    return new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(glyph, KitPalette::color(KitPalette::brandBlue)),
        .onPressed = std::move(onPressed),
        .id = QString::fromLatin1(id),
    });
}

} // namespace

AmountBlock::AmountBlock(Kind kind, double lower, bool minusOffAtZero, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , lower_(lower)
    , minusOffAtZero_(minusOffAtZero)
{
    const Names names = namesOf(kind_);
    box_ = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box_);
    auto* column = new QVBoxLayout(box_);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);

    auto* steps = new QHBoxLayout;
    minus_ = stepButton(
        removeGlyph, names.minus, [this] { setText(ExchangeRule::figure(std::max(amount() - 1, lower_))); });
    field_ = new InputField(InputField::Params {
        .id = QString::fromLatin1(names.field),
        .keyboardType = InputField::KeyboardType::signedDecimal,
        .validator = [this](const std::optional<QString>& text) { return validation(text); },
        .prefixIcon = iconOf(kind_, stepIconSize),
        .padding = QMargins(0, 4, 0, 4),
    });
    steps->addWidget(minus_);
    steps->addWidget(field_, 1);
    steps->addWidget(
        stepButton(MaterialGlyph::add, names.plus, [this] { setText(ExchangeRule::figure(amount() + 1)); }));
    column->addLayout(steps);
    column->addWidget(new Divider({ .margin = 1 }));

    auto* bottom = new QHBoxLayout;
    preview_ = new QWidget;
    auto* previewRow = new QHBoxLayout(preview_);
    previewRow->setContentsMargins(0, 0, 0, 0);
    previewRow->setSpacing(4);
    auto* title = new PlainLabel(
        LocKey(QStringLiteral("mobile_change_balance"), QStringLiteral("new_balance")).text());
    KitTextStyle::regular(13, KitPalette::color(KitPalette::descriptionGrey)).applyTo(title);
    previewRow->addWidget(title);
    previewRow->addWidget(iconOf(kind_, 16));
    newBalance_ = new PlainLabel;
    newBalance_->setObjectName(QString::fromLatin1(names.preview));
    KitTextStyle::boldFace(13, KitPalette::color(KitPalette::darkText)).applyTo(newBalance_);
    previewRow->addWidget(newBalance_);
    bottom->addWidget(preview_);
    bottom->addStretch(1);
    reset_ = new FlatToolButton;
    reset_->setObjectName(QString::fromLatin1(names.reset));
    reset_->setText(LocKey(QStringLiteral("global"), QStringLiteral("reset")).text());
    reset_->setCursor(Qt::PointingHandCursor);
    connect(reset_, &QToolButton::clicked, this, [this] { setText(QStringLiteral("0")); });
    bottom->addWidget(reset_);
    column->addLayout(bottom);

    connect(field_->controller(), &TextEditingController::textChanged, this, [this] {
        refresh();
        Q_EMIT changed();
    });
    refresh();
}

QString AmountBlock::text() const
{
    return field_->text();
}

void AmountBlock::setText(const QString& text)
{
    field_->setText(text);
}

double AmountBlock::amount() const
{
    return ExchangeRule::parse(field_->text()).value_or(0);
}

void AmountBlock::setPreview(const QString& newBalance, bool belowZero)
{
    newBalance_->setText(belowZero ? newBalance + QLatin1Char(' ')
                + LocKey(QStringLiteral("mobile_change_balance"), QStringLiteral("below_zero")).text()
                                   : newBalance);
    KitTextStyle::boldFace(13, KitPalette::color(belowZero ? KitPalette::red : KitPalette::darkText))
        .applyTo(newBalance_);
}

bool AmountBlock::validate()
{
    return field_->validate();
}

std::optional<QString> AmountBlock::validation(const std::optional<QString>& text) const
{
    const QString typed = text.value_or(QString());
    if (typed.trimmed().isEmpty())
        return LocKey(QStringLiteral("app_constants"), QStringLiteral("error_message_required")).text();
    const std::optional<double> number = ExchangeRule::parse(typed);
    if (!number || *number > maximum)
        return StringExtensions::inject(
            LocKey(QStringLiteral("global"), QStringLiteral("error_message_max_limit")).text(),
            boundText(maximum));
    if (*number < lower_)
        return StringExtensions::inject(
            LocKey(QStringLiteral("global"), QStringLiteral("error_message_min_limit")).text(),
            boundText(lower_));
    return std::nullopt;
}

void AmountBlock::refresh()
{
    const bool changing = amount() != 0;
    preview_->setVisible(changing);
    minus_->setEnabled(!(minusOffAtZero_ && field_->text() == QStringLiteral("0")));
    box_->setBorder(KitPalette::color(changing ? KitPalette::labelGrey : KitPalette::border));
    KitInk::apply(reset_, KitPalette::color(KitPalette::brandBlue, changing ? 1.0 : 0.4));
}

} // namespace zentavo

#include "moc_amount_block.cpp"
