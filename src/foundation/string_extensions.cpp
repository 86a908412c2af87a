/*
 * Fills text templates, compares version texts, reads and edits address parameters, and hashes,
 * parses or shortens text. The inject() overloads wrap or convert their value and meet in the
 * std::optional one, which does the replacing. Version texts become a list of numbers plus a build
 * before they are compared. Some address functions parse through readAddress(), which throws
 * FormatError, while getUrlParam() and the "#" branch of removeUrlParameter() work on plain text
 * and accept anything.
 */
#include "foundation/string_extensions.h"

#include "foundation/format_error.h"
#include "foundation/parsing_utils.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace zentavo::StringExtensions {

namespace {

const QString placeholder = QStringLiteral("{}");

// A version text read as its dot-separated numbers and its build.
struct Version {
    QList<qint64> parts;
    qint64 build = 0;
};

// The text must begin with a digit: toLongLong() alone would also take "-5" or "+5". Empty text is
// turned away before front(), which must not be called on it.
std::optional<qint64> readInteger(QStringView text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok || text.isEmpty() || !text.front().isDigit())
        return std::nullopt;
    return value;
}

// "1.40.0+390" gives parts 1, 40, 0 and build 390. An unreadable build leaves the parts and counts
// as 0, while one unreadable part, as in "1..2" or "1.x", makes the whole text version 0.
Version readVersion(const QString& text)
{
    QString compact = text.trimmed();
    compact.remove(QLatin1Char(' '));
    const QStringList halves = compact.split(QLatin1Char('+'));
    Version version;
    QString number = halves.value(0);
    if (halves.size() == 2 && !halves.at(0).isEmpty() && !halves.at(1).isEmpty())
        version.build = readInteger(halves.at(1)).value_or(0);
    for (const QString& part : number.split(QLatin1Char('.'))) {
        const std::optional<qint64> value = readInteger(part);
        if (!value) {
            // Not a version at all.
            return Version { { 0 }, 0 };
        }
        version.parts.append(*value);
    }
    return version;
}

// The plus signs go first: decoding first would turn "%2B" into "+" and then into a space.
// "a%2Bb+c" becomes "a+b c".
QString decodedQueryPart(QString encoded)
{
    // Form encoding writes a space as "+".
    encoded.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

QUrl readAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw FormatError(QStringLiteral("Not a valid address: %1 (%2)").arg(text, url.errorString()));
    return url;
}

} // namespace

QString inject(const QString& text, const std::optional<QString>& value)
{
    const qsizetype at = text.indexOf(placeholder);
    if (at < 0)
        return text;
    QString result = text;
    return result.replace(at, placeholder.size(), value.value_or(QStringLiteral("?????")));
}

QString inject(const QString& text, const QString& value)
{
    return inject(text, std::optional<QString>(value));
}

QString inject(const QString& text, const char* value)
{
    return inject(text, std::optional<QString>(QString::fromUtf8(value)));
}

QString inject(const QString& text, qint64 value)
{
    return inject(text, std::optional<QString>(QString::number(value)));
}

QString inject(const QString& text, int value)
{
    return inject(text, std::optional<QString>(QString::number(value)));
}

bool isVersionGreaterOrEq(const QString& text, const QString& other)
{
    const Version mine = readVersion(text);
    const Version theirs = readVersion(other);
    const qsizetype length = std::max(mine.parts.size(), theirs.parts.size());
    // "1.40" beats "1.9" because 40 and 9 are compared as numbers, and "1.40" equals "1.40.0"
    // since the missing third part reads as 0.
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 a = mine.parts.value(i, 0);
        const qint64 b = theirs.parts.value(i, 0);
        if (a != b)
            return a > b;
    }
    return mine.build >= theirs.build;
}

std::optional<QString> getUrlParam(const QString& text, const QString& name)
{
    const QString wanted = name.toLower();
    static const QRegularExpression separators(QStringLiteral("[&?]"));
    // The text before "?" becomes a piece too and is tested like the others. The first match wins,
    // and "name=" gives an empty text rather than nothing.
    for (const QString& piece : text.split(separators)) {
        const QStringList pair = piece.split(QLatin1Char('='));
        if (pair.size() == 2 && pair.at(0).toLower() == wanted)
            return pair.at(1);
    }
    return std::nullopt;
}

QString removeUrlParameter(const QString& text, const QString& key)
{
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0) {
        QUrl url = readAddress(text);
        QUrlQuery query(url);
        QList<std::pair<QString, QString>> kept;
        for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
            if (item.first != key)
                kept.append(item);
        }
        if (kept.isEmpty()) {
            // A null query drops the "?" as well; an empty but non-null one would keep it.
            url.setQuery(QString());
        } else {
            QUrlQuery rebuilt;
            rebuilt.setQueryItems(kept);
            url.setQuery(rebuilt);
        }
        return url.toString(QUrl::FullyEncoded);
    }

    const QString prefix = text.left(hash + 1);
    const QString rest = text.mid(hash + 1);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    if (question < 0)
        return text;
    const QString route = rest.left(question);
    QStringList kept;
    for (const QString& pair : rest.mid(question + 1).split(QLatin1Char('&'))) {
        // Names are compared as written, without decoding, and every pair with the key goes:
        // "a=1&b=2&a=3" without "a" leaves "b=2".
        if (pair.section(QLatin1Char('='), 0, 0) != key)
            kept.append(pair);
    }
    if (kept.isEmpty())
        return prefix + route;
    return prefix + route + QLatin1Char('?') + kept.join(QLatin1Char('&'));
}

RoutingData getRoutingData(const QString& text)
{
    const QUrl url = readAddress(text);
    QMap<QString, QString> parameters;
    // The query stays encoded until it is split, so "x=1%262" yields x as "1&2" instead of two
    // pairs. A repeated name keeps its last value.
    const QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty()) {
        for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            const QString name = equals < 0 ? pair : pair.left(equals);
            const QString value = equals < 0 ? QString() : pair.mid(equals + 1);
            parameters.insert(decodedQueryPart(name), decodedQueryPart(value));
        }
    }
    return RoutingData(url.path(QUrl::FullyDecoded), std::move(parameters));
}

QString toSha256(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

qint64 toInt(const QString& text)
{
    return ParsingUtils::tryParseWhole(text).value_or(0);
}

QString toCapitalize(const QString& text)
{
    if (text.isEmpty())
        return text;
    // A character stored as a surrogate pair takes two units, and both must go to toUpper()
    // together.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

QString truncateWithEllipsis(const QString& text)
{
    constexpr qsizetype limit = 30;
    if (text.size() <= limit)
        return text;
    // Index 29 is the last unit to keep. When it opens a surrogate pair, 29 units stay instead of
    // 30.
    const qsizetype kept = text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
    return text.left(kept) + QStringLiteral("…");
}

} // namespace zentavo::StringExtensions
