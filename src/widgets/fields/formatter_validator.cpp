/*
 * Runs a line edit's text through a chain of formatters. The line edit calls validate on an edit,
 * which hands the text to the static filter and then writes back what was kept or rejects the
 * edit.
 */
#include "widgets/fields/formatter_validator.h"

#include <QLineEdit>

#include <algorithm>

namespace zentavo {

FormatterValidator::FormatterValidator(QList<TextInputFormatter> formatters, QObject* parent)
    : QValidator(parent)
    , formatters_(std::move(formatters))
{
}

FormatterValidator* FormatterValidator::apply(QLineEdit* edit, const TextInputFormatter& formatter)
{
    return apply(edit, QList<TextInputFormatter> { formatter });
}

FormatterValidator* FormatterValidator::apply(QLineEdit* edit, const QList<TextInputFormatter>& formatters)
{
    auto* validator = new FormatterValidator(formatters, edit);
    edit->setValidator(validator);
    return validator;
}

std::optional<QString> FormatterValidator::filter(
    const QList<TextInputFormatter>& formatters, const QString& input)
{
    QString kept = input;
    for (const TextInputFormatter& formatter : formatters) {
        // An earlier formatter may have kept an empty text; that is then the result, and later
        // formatters are not asked.
        if (kept.isEmpty())
            return kept;
        const std::optional<QString> next = formatter.filter(kept);
        if (!next)
            return std::nullopt;
        kept = *next;
    }
    return kept;
}

QValidator::State FormatterValidator::validate(QString& input, int& position) const
{
    if (input.isEmpty())
        return Acceptable;
    const std::optional<QString> kept = filter(formatters_, input);
    // The line edit undoes an invalid edit, which leaves the previous text.
    if (!kept)
        return Invalid;
    if (*kept != input) {
        input = *kept;
        // The cursor may not lie past the shortened text: at 5 with 3 characters kept, it moves to
        // 3.
        position = std::min(position, static_cast<int>(input.size()));
    }
    return Acceptable;
}

} // namespace zentavo

#include "moc_formatter_validator.cpp"
