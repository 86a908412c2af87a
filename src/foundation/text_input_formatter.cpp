/*
 * Joins the pattern's matches in the edited text, or falls back to the previous text when there
 * are none.
 */
#include "foundation/text_input_formatter.h"

#include "foundation/argument_error.h"

namespace zentavo {

TextInputFormatter::TextInputFormatter(const QString& pattern)
    : expression_(pattern)
{
    if (!expression_.isValid())
        throw ArgumentError(QStringLiteral("pattern"), expression_.errorString());
}

std::optional<QString> TextInputFormatter::filter(const QString& text) const
{
    // Unset means no match at all; an empty match sets it to empty text, which format() then
    // returns instead of the previous text.
    std::optional<QString> kept;
    QRegularExpressionMatchIterator matches = expression_.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        kept = kept.value_or(QString()) + match.captured(0);
    }
    return kept;
}

QString TextInputFormatter::format(const QString& previous, const QString& next) const
{
    if (next.isEmpty())
        return next;
    return filter(next).value_or(previous);
}

namespace FilteringTextInputFormatterExtension {

// Anchored at both ends, so "-" and "-12" pass while "12a" matches nothing and is undone.
const TextInputFormatter& digitsAny()
{
    static const TextInputFormatter formatter(QStringLiteral("^-?([0-9]+)?$"));
    return formatter;
}

// There is no end anchor, so "12.345" is cut to "12.34".
const TextInputFormatter& digitWithTwoPlaceDecimal()
{
    static const TextInputFormatter formatter(QStringLiteral("^\\d+\\.?\\d{0,2}"));
    return formatter;
}

} // namespace FilteringTextInputFormatterExtension

} // namespace zentavo
