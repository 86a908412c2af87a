/*
 * Builds two-letter initials from a name, picking letters through helpers that never split a
 * surrogate pair.
 */
#include "foundation/short_name.h"

#include <QRegularExpression>
#include <QStringList>

namespace zentavo {

namespace {
// The first or last character, a surrogate pair kept whole.
QString firstLetter(const QString& word)
{
    // A character beyond U+FFFF takes two QChars; left(1) would return half of it.
    if (word.size() >= 2 && word.at(0).isHighSurrogate() && word.at(1).isLowSurrogate())
        return word.left(2);
    return word.left(1);
}

QString lastLetter(const QString& word)
{
    const qsizetype n = word.size();
    if (n >= 2 && word.at(n - 1).isLowSurrogate() && word.at(n - 2).isHighSurrogate())
        return word.right(2);
    return word.right(1);
}
} // namespace

QString getShortName(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QStringList words = trimmed.split(blanks, Qt::SkipEmptyParts);
    // "living room pc" gives "LR"; the third word is ignored.
    if (words.size() >= 2)
        return (firstLetter(words.at(0)) + firstLetter(words.at(1))).toUpper();
    // "kitchen" gives "KN", and the one-letter name "k" gives "KK", its letter being both first
    // and last.
    return (firstLetter(trimmed) + lastLetter(trimmed)).toUpper();
}

} // namespace zentavo
