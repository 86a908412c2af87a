/*
 * Pairs a dropdown of presets with a number input that exists only in custom mode. The constructor
 * picks the mode from the owner's value. After that a choice in the dropdown goes through
 * choose(), which creates or discards the input and reports presets itself, while typed numbers go
 * from the input to the owner's callback. params_.value holds the owner's last value and changes
 * only in setValue(), so a choice by the user leaves it as it was.
 */
#include "widgets/fields/multiplier_field.h"

#include "foundation/error_messages.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/validators.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"

#include <QVBoxLayout>

#include <cmath>

namespace zentavo {

namespace multiplier_field_detail {
LocKey multiplierText(const char* key)
{
    return LocKey(QStringLiteral("multiplier_field"), QString::fromLatin1(key));
}
} // namespace multiplier_field_detail

using namespace multiplier_field_detail;

QString MultiplierField::decimalText(double value)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". A whole number
    // comes out bare, so 1 becomes "1.0" below, while "1.25" and exponent forms such as "1e+20"
    // stay as they are.
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

bool MultiplierField::isPreset(double value)
{
    // Exact comparison works because 0, 0.5 and 1 have exact binary forms. The custom marker -1
    // gives false, although it is an entry of presets_.
    return value == 0.0 || value == 0.5 || value == 1.0;
}

MultiplierField::MultiplierField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , presets_ {
        { 0.0, multiplierText("mult_0").text() },
        { 0.5, multiplierText("mult_05").text() },
        { 1.0, multiplierText("mult_1").text() },
        { custom, multiplierText("mult_x").text() },
    }
    , custom_(!isPreset(params_.value))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<double> numbers;
    for (const auto& preset : presets_)
        numbers.append(preset.first);
    // For an owner's value of 2.5 the dropdown starts on the custom entry and the input opens with
    // "2.5". The dropdown's id gets a suffix because the number input takes the plain one.
    dropdown_ = new InputDropdownField<double>(
        InputDropdownField<double>::Params {
            .id
            = params_.id ? std::optional<QString>(*params_.id + QStringLiteral("_dropdown")) : std::nullopt,
            .items = numbers,
            .value = custom_ ? custom : params_.value,
            .onChanged =
                [this](const std::optional<double>& chosen) {
                    if (chosen)
                        choose(*chosen);
                },
            .itemLabel =
                [this](const double& number) {
                    for (const auto& preset : presets_) {
                        // The numbers offered are copies of these same doubles, so equality finds
                        // the label.
                        if (preset.first == number)
                            return preset.second;
                    }
                    return QString();
                },
        },
        this);
    column->addWidget(dropdown_);
    if (custom_)
        showNumberInput();
}

void MultiplierField::choose(double preset)
{
    // The marker -1 must not reach the owner as a multiplier, so this branch reports nothing.
    if (preset == custom) {
        custom_ = true;
        showNumberInput();
        return;
    }
    custom_ = false;
    if (number_) {
        // Hidden at once, since deleteLater() keeps the widget alive until the event loop runs
        // again. Clearing the pointer lets the next custom choice build a new input.
        number_->hide();
        number_->deleteLater();
        number_ = nullptr;
    }
    if (params_.onChanged)
        params_.onChanged(decimalText(preset));
}

void MultiplierField::showNumberInput()
{
    // Choosing custom again keeps the open input and its text.
    if (number_)
        return;
    const Validator validator = Validators::compose({
        Validators::required(
            LocKey(QStringLiteral("app_constants"), QStringLiteral("error_message_required")).text()),
        Validators::decimalNumber(2, ErrorMessages::NUMBER_TWO_DECIMALS()),
        Validators::max(10,
            StringExtensions::inject(
                LocKey(QStringLiteral("app_constants"), QStringLiteral("error_max_limit")).text(),
                decimalText(10))),
        Validators::min(0.01,
            StringExtensions::inject(
                LocKey(QStringLiteral("global"), QStringLiteral("error_min_limit")).text(),
                QStringLiteral("0.01"))),
    });
    number_ = new InputField(
        InputField::Params {
            .id = params_.id,
            .label = LocKey(QStringLiteral("multiplier_dialog"), QStringLiteral("multiplier")).text(),
            .value = decimalText(params_.value),
            .onChanged = params_.onChanged,
            .keyboardType = InputField::KeyboardType::signedDecimal,
            .validator = validator,
            .notifyOnlyValid = true,
            .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
            // Nothing typed is dropped: a third decimal or a letter stays and is refused with its
            // message, the last valid number having been reported.
            .maxLength = 8,
        },
        this);
    layout()->addWidget(number_);
}

void MultiplierField::setValue(double value)
{
    // Compared with the owner's previous value, not with what is shown, so a rebuild that repeats
    // it leaves the user's choice in place.
    if (value == params_.value)
        return;
    params_.value = value;
    // In custom mode a preset value leaves the dropdown alone. Otherwise typing 1 would, once the
    // owner hands 1.0 back, move the dropdown off the custom entry while the input is still open.
    if (!custom_ && isPreset(value))
        dropdown_->setValue(value);
    else if (!isPreset(value))
        dropdown_->setValue(custom);
}

} // namespace zentavo

#include "moc_multiplier_field.cpp"
