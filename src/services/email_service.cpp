#include "services/email_service.h"

#include "cloud/http_client.h"
#include "cloud/http_reply.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace zentavo {

namespace {
const QString emailServiceClassName = QStringLiteral("EmailService");

DocumentMap info()
{
    return DocumentMap { { QStringLiteral("methodName"), QStringLiteral("validateEmail") },
        { QStringLiteral("className"), emailServiceClassName } };
}
} // namespace

EmailService::EmailService(HttpClient& http, QUrl resolverBase, LogService& log)
    : http_(http)
    , resolverBase_(std::move(resolverBase))
    , log_(log)
{
}

const QStringList& EmailService::disposableDomains()
{
    static const QStringList domains { QStringLiteral("mailinator.com"), QStringLiteral("guerrillamail.com"),
        QStringLiteral("10minutemail.com"), QStringLiteral("yopmail.com"), QStringLiteral("temp-mail.org"),
        QStringLiteral("privaterelay.appleid.com") };
    return domains;
}

std::optional<QString> EmailService::asciiDomain(const QString& domain)
{
    const QString ascii = QString::fromLatin1(QUrl::toAce(domain.toLower())).toLower();
    static const QRegularExpression label(QStringLiteral("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?$"));
    if (ascii.isEmpty() || ascii.size() > 253)
        return std::nullopt;
    for (const QString& part : ascii.split(QLatin1Char('.'))) {
        if (!label.match(part).hasMatch())
            return std::nullopt;
    }
    return ascii;
}

QCoro::Task<bool> EmailService::validateEmail(std::optional<QString> address)
{
    if (!address || address->isEmpty())
        co_return true;
    const qsizetype at = address->lastIndexOf(QLatin1Char('@'));
    const std::optional<QString> domain = asciiDomain(at < 0 ? *address : address->mid(at + 1));
    if (!domain) {
        log_.warnN(QStringLiteral("The e-mail domain is not a valid host name."), info());
        co_return false;
    }
    if (disposableDomains().contains(*domain)) {
        qInfo("Warning: This email address is from a disposable email provider.");
        co_return false;
    }
    QUrl url = resolverBase_;
    url.setPath(url.path() + QStringLiteral("/resolve"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), QString::fromLatin1(QUrl::toPercentEncoding(*domain)));
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("MX"));
    url.setQuery(query);
    const Outcome<HttpReply> reply = co_await http_.get(url);
    // Only a definite answer refuses an address; trouble on the way accepts it.
    if (!reply.ok()) {
        qInfo("Error checking MX records: %s", qPrintable(reply.error().toString()));
        co_return true;
    }
    if (reply.value().status != 200) {
        qInfo("Failed to fetch MX records. Status code: %d", reply.value().status);
        co_return true;
    }
    DocumentMap answer;
    try {
        const DocumentValue parsed = JsonCodec::parse(reply.value().body);
        if (!parsed.isMap())
            co_return true;
        answer = parsed.toMap();
    } catch (const Exception&) {
        co_return true;
    }
    // No "Answer" (as for a domain that does not exist) or an empty one: no mail exchanger.
    const DocumentValue records = answer.value(QStringLiteral("Answer"));
    if (records.isList() && !records.toList().isEmpty())
        co_return true;
    if (!records.isNull() && !records.isList())
        co_return true;
    qInfo("Domain has no valid MX records.");
    co_return false;
}

} // namespace zentavo
