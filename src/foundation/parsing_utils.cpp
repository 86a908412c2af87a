/*
 * Reads numbers, texts, lists, maps and timestamps out of texts and document maps. The two
 * tryParse functions do the strict reading: the whole trimmed text must fit the grammar, or
 * nothing is returned. The map readers look up a key, choose by the kind of value found and pass
 * texts on to those parsers. Numbers that are missing or unreadable fall back to the caller's
 * default, while a list or map of the wrong kind throws TypeError.
 */
#include "foundation/parsing_utils.h"

#include "foundation/type_error.h"

#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zentavo {

namespace {

// ASCII digits only, unlike QChar::isDigit, which accepts digits of other scripts. The parsers
// depend on this when they subtract '0' or narrow a character to char.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The digit's value from 0 to 15, or -1 for any other character; callers must test for -1 before
// casting to unsigned.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Counts the digits starting at `i`; returns the index after them.
qsizetype skipDigits(QStringView text, qsizetype i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// The power of ten of a number's first significant digit, plus its exponent, roughly:
// enough to tell a number too large for a double from one too small.
qint64 decimalMagnitude(QStringView text, qsizetype mantissaStart, qsizetype mantissaEnd)
{
    // The number is viewed as 0.d... times a power of ten, and that power is the result: 123 gives
    // 3, 0.5 gives 0 and 0.001 gives -2.
    qint64 magnitude = 0;
    qint64 position = 0; // digits before the point (positive) or zeros after it (negative)
    bool beforePoint = true;
    bool found = false;
    for (qsizetype k = mantissaStart; k < mantissaEnd && !found; ++k) {
        const QChar c = text[k];
        if (c == QLatin1Char('.')) {
            beforePoint = false;
        } else if (c != QLatin1Char('0')) {
            found = true;
            if (beforePoint) {
                // Leading zeros are already skipped, so "0012" counts two digits here.
                position = skipDigits(text, k) - k;
            } else {
                // In "0.001" the point is at 1 and the digit at 4, giving -3 + 1 = -2.
                position = -(k - text.indexOf(QLatin1Char('.'), mantissaStart)) + 1;
            }
        }
    }
    if (!found)
        return 0;
    magnitude = position;
    qsizetype k = mantissaEnd;
    if (k < text.size()) {
        ++k; // 'e'
        bool negative = false;
        // Reading text[k] is in range because the caller has already checked that at least one
        // digit follows the 'e' and its sign.
        if (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-')) {
            negative = text[k] == QLatin1Char('-');
            ++k;
        }
        // The exponent is capped while it is read, so a very long run of digits cannot overflow
        // qint64.
        qint64 exponent = 0;
        for (; k < text.size(); ++k)
            exponent = std::min<qint64>(exponent * 10 + (text[k].unicode() - u'0'), 1'000'000'000);
        // "1e400" gives 1 + 400 = 401, and "1e-400" gives 1 - 400 = -399.
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

// Never returns, so callers can use the value as the expected kind right after their check.
[[noreturn]] void parsingUtilsWrongKind(
    const QString& key, const QString& expected, const DocumentValue& found)
{
    throw TypeError(QStringLiteral("Expected %1 in \"%2\", found %3")
                        .arg(expected, key, DocumentValue::kindName(found.kind())));
}

} // namespace

// Accepts an optional sign followed by decimal digits, or by a lowercase "0x" and hex digits.
// Empty text, a lone sign, a bare "0x", any stray character and a number outside qint64 all give
// nullopt.
std::optional<qint64> ParsingUtils::tryParseWhole(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    // The magnitude may reach 2^63 only for a negative number.
    const quint64 limit = negative ? quint64(1) << 63 : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    if (text.size() - i > 2 && text[i] == QLatin1Char('0') && text[i + 1] == QLatin1Char('x')) {
        for (i += 2; i < text.size(); ++i) {
            // The test for a negative digit must come first, as -1 cast to unsigned would spoil
            // the overflow check.
            const int digit = hexValue(text[i]);
            if (digit < 0 || magnitude > (limit - quint64(digit)) / 16)
                return std::nullopt;
            magnitude = magnitude * 16 + quint64(digit);
        }
    } else {
        for (; i < text.size(); ++i) {
            if (!isDigit(text[i]))
                return std::nullopt;
            const quint64 digit = quint64(text[i].unicode() - u'0');
            // Checked before multiplying, so the magnitude never passes the limit. With the
            // positive limit 9223372036854775807 and 922337203685477580 read so far, a next digit
            // 7 still fits, but 8 lowers the bound to 922337203685477579 and is refused.
            if (magnitude > (limit - digit) / 10)
                return std::nullopt;
            magnitude = magnitude * 10 + digit;
        }
    }
    // A magnitude of 2^63 has no positive qint64 to negate, so the minimum is returned directly.
    if (negative)
        return magnitude == (quint64(1) << 63) ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    return qint64(magnitude);
}

// Accepts the three exact names below, or a decimal number with optional sign, fraction and
// exponent. Digits may be absent on one side of the point, as in ".5". The names are
// case-sensitive, and "+Infinity" is refused because no digit follows its sign.
std::optional<double> ParsingUtils::tryParseNumber(QStringView text)
{
    text = text.trimmed();
    if (text == u"NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == u"Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == u"-Infinity")
        return -std::numeric_limits<double>::infinity();

    // Check the grammar first: from_chars alone would accept a prefix and other forms.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype mantissaStart = i;
    const qsizetype intEnd = skipDigits(text, i);
    const qsizetype intDigits = intEnd - i;
    i = intEnd;
    qsizetype fractionDigits = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        const qsizetype fractionEnd = skipDigits(text, i + 1);
        fractionDigits = fractionEnd - (i + 1);
        i = fractionEnd;
    }
    // Refuses empty text, a lone sign and a lone point.
    if (intDigits == 0 && fractionDigits == 0)
        return std::nullopt;
    const qsizetype mantissaEnd = i;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        const qsizetype exponentEnd = skipDigits(text, i);
        // An 'e' without digits, as in "1e" or "1e+", makes the whole text invalid rather than
        // being ignored.
        if (exponentEnd == i)
            return std::nullopt;
        i = exponentEnd;
    }
    if (i != text.size())
        return std::nullopt;

    // Everything left is ASCII.
    char buffer[64];
    std::string large;
    // The sign is left out of the copy because from_chars does not accept a leading '+'; it is
    // applied again at the end, which also keeps "-0" as negative zero.
    const qsizetype length = text.size() - mantissaStart;
    char* ascii = buffer;
    // Longer numbers use the string's storage, which has to stay alive until from_chars is done.
    // No terminator is needed, since the end is passed explicitly.
    if (length >= qsizetype(sizeof buffer)) {
        large.resize(std::size_t(length));
        ascii = large.data();
    }
    for (qsizetype k = 0; k < length; ++k)
        ascii[k] = char(text[mantissaStart + k].unicode());
    double value = 0;
    // from_chars ignores the locale, so the decimal separator is a point everywhere. It leaves the
    // value unchanged when the number is out of range, hence the separate choice below.
    const auto [end, error] = std::from_chars(ascii, ascii + length, value);
    if (error == std::errc::result_out_of_range) {
        // Beyond the doubles: a large magnitude becomes infinity, a tiny one zero.
        value = decimalMagnitude(text, mantissaStart, mantissaEnd) > 0
            ? std::numeric_limits<double>::infinity()
            : 0.0;
    } else if (error != std::errc() || end != ascii + length) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Falls back on anything that is not wholly an integer: "12.5" gives the default, not 12.
qint64 ParsingUtils::parseIntS(QStringView text, qint64 defaultValue)
{
    return tryParseWhole(text).value_or(defaultValue);
}

// A missing key, a null and an unreadable text all give the default; a text such as "0x1F" is read
// as 31.
qint64 ParsingUtils::parseInt(const DocumentMap& map, const QString& key, qint64 defVal)
{
    const DocumentValue* value = map.find(key);
    if (!value)
        return defVal;
    // Only an integer's or a text's text form can be a whole number: a double's always has
    // a point, an exponent or a word in it.
    switch (value->kind()) {
    case DocumentValueKind::Integer:
        return value->toInteger();
    case DocumentValueKind::Text:
        return parseIntS(value->toText(), defVal);
    default:
        return defVal;
    }
}

double ParsingUtils::parseDoubleS(QStringView text, double defaultValue)
{
    return tryParseNumber(text).value_or(defaultValue);
}

double ParsingUtils::parseDouble(const DocumentMap& map, const QString& key, double defVal)
{
    const DocumentValue* value = map.find(key);
    if (!value)
        return defVal;
    // A double's text form is its shortest round-trip digits, so reading it back gives it.
    switch (value->kind()) {
    case DocumentValueKind::Integer:
        // Integers beyond 2^53 may be rounded here, as a double cannot hold each of them exactly.
        return double(value->toInteger());
    case DocumentValueKind::Double:
        return value->toDouble();
    case DocumentValueKind::Text:
        return parseDoubleS(value->toText(), defVal);
    default:
        return defVal;
    }
}

// Only a missing key or a null gives nullopt. A present value that cannot be read as a number
// gives parseDouble's own default instead, so a result does not prove that a number was stored.
std::optional<double> ParsingUtils::parseDoubleNullable(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    return parseDouble(map, key);
}

// The default stands in for a missing key only: a stored null is present and comes back as the
// text "null". Other kinds are returned in their text form.
QString ParsingUtils::parseString(const DocumentMap& map, const QString& key, const QString& defaultValue)
{
    const DocumentValue* value = map.find(key);
    if (!value)
        return defaultValue;
    return value->isText() ? value->toText() : value->toString();
}

// Unlike parseString, treats a stored null like a missing key.
std::optional<QString> ParsingUtils::parseStringNullable(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    return value->isText() ? value->toText() : value->toString();
}

// Keeps the first occurrence of each text in list order, so "b", "a", "b" gives "b", "a". A
// missing key gives an empty list, but a stored null or a single element that is not a text throws
// TypeError.
QStringList ParsingUtils::parseStringSet(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    if (!value)
        return {};
    if (!value->isList())
        parsingUtilsWrongKind(key, QStringLiteral("a list of texts"), *value);
    const DocumentList& list = value->toList();
    QStringList result;
    result.reserve(list.size());
    // A short list is searched as it grows; a set only pays off for longer ones.
    constexpr qsizetype searchedSize = 16;
    QSet<QString> seen;
    for (const DocumentValue& element : list) {
        if (!element.isText())
            parsingUtilsWrongKind(key, QStringLiteral("a list of texts"), element);
        const QString& text = element.toText();
        // The test uses the source list's size, so one branch serves the whole loop; with 16
        // elements the linear search makes at most 120 comparisons.
        if (list.size() <= searchedSize) {
            if (!result.contains(text))
                result.append(text);
        } else if (!seen.contains(text)) {
            seen.insert(text);
            result.append(text);
        }
    }
    return result;
}

// Reads one fixed key of the given map, not the map itself. The result is ordered by key, whatever
// the document's order, and one entry that is not a text makes the whole read throw.
QMap<QString, QString> ParsingUtils::parseStringMap(const DocumentMap& map)
{
    const QString key = QStringLiteral("initialAvatarMap");
    const DocumentValue* value = map.find(key);
    if (!value)
        return {};
    if (!value->isMap())
        parsingUtilsWrongKind(key, QStringLiteral("a map of texts"), *value);
    QMap<QString, QString> result;
    for (const auto& [entryKey, entryValue] : value->toMap()) {
        if (!entryValue.isText())
            parsingUtilsWrongKind(key, QStringLiteral("a map of texts"), entryValue);
        result.insert(entryKey, entryValue.toText());
    }
    return result;
}

// Returns the nested map with its values unchecked; a missing key gives an empty map, while a
// stored null throws.
DocumentMap ParsingUtils::parseDynamicMap(const DocumentMap& map)
{
    const QString key = QStringLiteral("settings");
    const DocumentValue* value = map.find(key);
    if (!value)
        return {};
    if (!value->isMap())
        parsingUtilsWrongKind(key, QStringLiteral("a map"), *value);
    return value->toMap();
}

// A value of another kind gives nullopt rather than an exception, so callers cannot tell it from a
// missing key.
std::optional<Timestamp> ParsingUtils::parseTimestampNullable(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    if (!value || !value->isTimestamp())
        return std::nullopt;
    return value->toTimestamp();
}

// Expects a map that contains the timestamp; a bare timestamp value gives nullopt.
std::optional<Timestamp> ParsingUtils::parseDate(const DocumentValue& value)
{
    if (!value.isMap())
        return std::nullopt;
    return parseDate(value.toMap());
}

std::optional<Timestamp> ParsingUtils::parseDate(const DocumentMap& map)
{
    return parseTimestampNullable(map, QStringLiteral("endTime"));
}

} // namespace zentavo
