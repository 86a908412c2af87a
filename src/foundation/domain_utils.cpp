#include "foundation/domain_utils.h"

#include <QRegularExpression>

namespace zentavo {

namespace {

QString before(const QString& text, QChar mark)
{
    const qsizetype at = text.indexOf(mark);
    return at < 0 ? text : text.left(at);
}

QString withoutPrefix(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

} // namespace

std::optional<QString> DomainUtils::normalizeDomain(const QString& text)
{
    // 1. Trim and lower-case.
    QString host = text.trimmed().toLower();
    if (host.isEmpty()) {
        return std::nullopt;
    }
    // 2. Only what follows the last scheme separator.
    const qsizetype scheme = host.lastIndexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        host = host.mid(scheme + 3);
    }
    // 3. Drop path, query, fragment and port, in that order.
    host = before(host, QLatin1Char('/'));
    host = before(host, QLatin1Char('?'));
    host = before(host, QLatin1Char('#'));
    host = before(host, QLatin1Char(':'));
    // 4. One leading "www.", then one leading "*.", then one trailing ".".
    host = withoutPrefix(host, QStringLiteral("www."));
    host = withoutPrefix(host, QStringLiteral("*."));
    if (host.endsWith(QLatin1Char('.'))) {
        host.chop(1);
    }
    // 5. Anchored at both ends of the whole text: a "$" alone would also accept a final
    // line break.
    static const QRegularExpression domain(
        QRegularExpression::anchoredPattern(QStringLiteral("([a-z0-9]([a-z0-9-]*[a-z0-9])?\\.)+[a-z]{2,}")));
    if (!domain.match(host).hasMatch()) {
        return std::nullopt;
    }
    return host;
}

} // namespace zentavo
