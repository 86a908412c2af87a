#include "cloud/http_log_redaction.h"

#include "cloud/http_request.h"

#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace zentavo {

namespace {

void hideSecrets(nlohmann::ordered_json& value)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (HttpLogRedaction::isSecretName(QString::fromStdString(it.key()))) {
                it.value() = HttpLogRedaction::hidden.toStdString();
            } else {
                hideSecrets(it.value());
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) {
            hideSecrets(element);
        }
    }
}

} // namespace

bool HttpLogRedaction::isSecretName(const QString& name)
{
    static const QStringList secret { QStringLiteral("key"), QStringLiteral("token"),
        QStringLiteral("api_key"), QStringLiteral("apikey"), QStringLiteral("id_token"),
        QStringLiteral("idtoken"), QStringLiteral("password"), QStringLiteral("access_token"),
        QStringLiteral("accesstoken"), QStringLiteral("customtoken"), QStringLiteral("oobcode"),
        QStringLiteral("refreshtoken"), QStringLiteral("refresh_token"), QStringLiteral("newpassword") };
    return secret.contains(name.toLower());
}

QString HttpLogRedaction::url(const QUrl& url)
{
    QUrl copy = url;
    copy.setUserInfo({});
    if (copy.hasQuery()) {
        QUrlQuery query(copy);
        QUrlQuery redacted;
        for (const auto& [name, value] : query.queryItems(QUrl::FullyEncoded)) {
            const QString decoded = QUrl::fromPercentEncoding(name.toUtf8());
            redacted.addQueryItem(name, isSecretName(decoded) ? hidden : value);
        }
        copy.setQuery(redacted);
    }
    return copy.toString(QUrl::FullyEncoded);
}

QString HttpLogRedaction::body(const QByteArray& body)
{
    if (body.isEmpty()) {
        return {};
    }
    auto parsed = nlohmann::ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        return QStringLiteral("<%1 bytes>").arg(body.size());
    }
    hideSecrets(parsed);
    return QString::fromStdString(parsed.dump());
}

QString HttpLogRedaction::describe(const HttpRequest& request)
{
    QString line = QString::fromLatin1(request.method) + u' ' + url(request.url);
    for (const auto& [name, value] : request.headers) {
        const bool secret = name.compare("Authorization", Qt::CaseInsensitive) == 0
            || isSecretName(QString::fromLatin1(name));
        line += QStringLiteral(" [%1: %2]")
                    .arg(QString::fromLatin1(name), secret ? hidden : QString::fromLatin1(value));
    }
    const QString text = body(request.body);
    if (!text.isEmpty()) {
        line += u' ' + text;
    }
    return line;
}

} // namespace zentavo
