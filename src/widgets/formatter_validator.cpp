/*
 * Runs each edit of a line edit through a formatter, rewriting the text in place or rejecting it.
 */
#include "widgets/formatter_validator.h"

#include <QLineEdit>

#include <algorithm>

namespace zentavo {

FormatterValidator::FormatterValidator(TextInputFormatter formatter, QObject* parent)
    : QValidator(parent)
    , formatter_(std::move(formatter))
{
}

FormatterValidator* FormatterValidator::apply(QLineEdit* edit, const TextInputFormatter& formatter)
{
    // setValidator() takes no ownership, so the edit is made the parent.
    auto* validator = new FormatterValidator(formatter, edit);
    edit->setValidator(validator);
    return validator;
}

QValidator::State FormatterValidator::validate(QString& input, int& position) const
{
    // Accepted before the filter runs, so the field can always be cleared.
    if (input.isEmpty())
        return Acceptable;
    const std::optional<QString> kept = formatter_.filter(input);
    // The line edit undoes an invalid edit, which leaves the previous text.
    if (!kept)
        return Invalid;
    if (*kept != input) {
        input = *kept;
        // If four characters shrink to three, a cursor at 4 moves to 3.
        position = std::min(position, static_cast<int>(input.size()));
    }
    return Acceptable;
}

} // namespace zentavo
