#include "widgets/fields/percentage_input_formatter.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>
#include <algorithm>

namespace zentavo {

namespace {
// Runs the formatter on each edit of a line edit; a refused edit keeps the previous text.
class PercentageValidator : public QValidator {
public:
    PercentageValidator(PercentageInputFormatter formatter, QLineEdit* edit)
        : QValidator(edit)
        , formatter_(std::move(formatter))
        , last_(edit->text())
    {
    }

    State validate(QString& input, int& position) const override
    {
        // The line edit already holds the edited text here, so the last accepted one is kept.
        const PercentageInputFormatter::EditValue old { last_, position, position };
        const PercentageInputFormatter::EditValue next { input, position, position };
        const PercentageInputFormatter::EditValue result = formatter_.formatEditUpdate(old, next);
        // A refused edit gives the old value back, without a composing range.
        if (result.composingStart < 0)
            return input == last_ ? Acceptable : Invalid;
        last_ = result.text;
        input = result.text;
        position = std::min(result.selectionEnd, std::max(0, result.composingEnd));
        return Acceptable;
    }

private:
    PercentageInputFormatter formatter_;
    mutable QString last_;
};
} // namespace

PercentageInputFormatter::PercentageInputFormatter(QString suffix, int minimum, int maximum)
    : suffix_(std::move(suffix))
    , minimum_(minimum)
    , maximum_(maximum)
{
}

PercentageInputFormatter::EditValue PercentageInputFormatter::formatEditUpdate(
    const EditValue& oldValue, const EditValue& newValue) const
{
    static const QRegularExpression spaces(QStringLiteral("\\s"));
    QString number = newValue.text;
    if (!suffix_.isEmpty())
        number.remove(suffix_);
    number.remove(spaces);
    if (!number.isEmpty() && number != QStringLiteral("-")) {
        bool ok = false;
        const int value = number.toInt(&ok);
        if (!ok || value < minimum_ || value > maximum_)
            return oldValue;
    }
    EditValue result = newValue;
    result.text = number + suffix_;
    result.composingStart = result.composingEnd = static_cast<int>(number.size());
    return result;
}

QValidator* PercentageInputFormatter::apply(QLineEdit* edit) const
{
    auto* validator = new PercentageValidator(*this, edit);
    edit->setValidator(validator);
    return validator;
}

} // namespace zentavo
