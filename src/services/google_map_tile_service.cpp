#include "services/google_map_tile_service.h"

#include "cloud/clock_delay.h"
#include "cloud/http_client.h"
#include "cloud/http_reply.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/document_map.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"

#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>
#include <limits>

namespace zentavo {

namespace {
const QString googleMapTileServiceClassName = QStringLiteral("GoogleMapTileService");

QString reasonForStatus(int status)
{
    switch (status) {
    case 401:
        return QStringLiteral("expired");
    case 403:
        return QStringLiteral("forbidden");
    case 429:
        return QStringLiteral("rateLimitExceeded");
    default:
        return QStringLiteral("unknown");
    }
}

DocumentMap googleMapTileServiceLogInfo(const QString& methodName)
{
    return DocumentMap { { QStringLiteral("methodName"), methodName },
        { QStringLiteral("className"), googleMapTileServiceClassName } };
}

QString googleMapTileServiceSettingText(const QString& key)
{
    const DocumentValue* value = AppSharedPreferences::env().find(key);
    return value && value->isText() ? value->toText() : QString();
}

// A reply that cannot stand for a session: not tried again.
GoogleTileApiException invalidReply(const QString& message)
{
    return GoogleTileApiException(
        QStringLiteral("invalidResponse"), GoogleTileErrorAction::nonRetryable, message);
}

// The session of a 200 reply; the expiry (seconds since the epoch) is read from its text form.
std::variant<GoogleTileSession, GoogleTileApiException> sessionFromReply(const QByteArray& body)
{
    DocumentMap json;
    try {
        const DocumentValue parsed = JsonCodec::parse(body);
        if (!parsed.isMap())
            return invalidReply(QStringLiteral("The session reply is not a JSON object."));
        json = parsed.toMap();
    } catch (const std::exception&) {
        return invalidReply(QStringLiteral("The session reply is not JSON."));
    }
    const DocumentValue token = json.value(QStringLiteral("session"));
    if (!token.isText() || token.toText().isEmpty())
        return invalidReply(QStringLiteral("The session reply has no session."));
    const DocumentValue expiry = json.value(QStringLiteral("expiry"));
    bool readable = false;
    const qint64 seconds
        = expiry.isInteger() || expiry.isText() ? expiry.toString().trimmed().toLongLong(&readable) : 0;
    // An unreadable expiry would read as long past, and every request would make a new session;
    // one past what a millisecond count can hold is no time at all.
    if (!readable || seconds <= 0 || seconds > std::numeric_limits<qint64>::max() / 1000)
        return invalidReply(QStringLiteral("The session reply has no readable expiry."));
    GoogleTileSession session { token.toText(), Timestamp::fromMillisecondsSinceEpoch(seconds * 1000) };
    const DocumentValue width = json.value(QStringLiteral("tileWidth"));
    const DocumentValue height = json.value(QStringLiteral("tileHeight"));
    const DocumentValue format = json.value(QStringLiteral("imageFormat"));
    if (width.isInteger())
        session.tileWidth = int(width.toInteger());
    if (height.isInteger())
        session.tileHeight = int(height.toInteger());
    if (format.isText())
        session.imageFormat = format.toText();
    return session;
}
} // namespace

GoogleMapTileService::GoogleMapTileService(Dependencies dependencies)
    : GoogleMapTileService(std::move(dependencies), googleMapTileServiceSettingText(baseUrlSetting),
        AppSharedPreferences::googleMapsTileApiKey())
{
}

GoogleMapTileService::GoogleMapTileService(Dependencies dependencies, QString baseUrl, QString apiKey)
    : d_(std::move(dependencies))
    , baseUrl_(std::move(baseUrl))
    , apiKey_(std::move(apiKey))
{
    if (!d_.random)
        d_.random = [] { return QRandomGenerator::global()->generateDouble(); };
}

QString GoogleMapTileService::tileUrl(const GoogleTileSession& session, int x, int y, int zoom) const
{
    // The token comes from the service's reply: encoded, a "&", "#" or "%" in it stays part of
    // the token instead of ending it or cutting the key off.
    const auto encoded
        = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    return baseUrl_ + QStringLiteral("/v1/2dtiles/%1/%2/%3?session=").arg(zoom).arg(x).arg(y)
        + encoded(session.session) + QStringLiteral("&key=") + encoded(apiKey_);
}

std::optional<GoogleTileSession> GoogleMapTileService::loadCachedSession() const
{
    try {
        const std::optional<DocumentMap> stored = d_.preferences.getGoogleMapTileSession();
        if (!stored)
            return std::nullopt;
        std::optional<GoogleTileSession> session = GoogleTileSession::fromJson(*stored);
        if (!session)
            d_.log.warnN(QStringLiteral("The stored map tile session cannot be read."),
                googleMapTileServiceLogInfo(QStringLiteral("_loadCachedSession")));
        return session;
    } catch (const std::exception& error) {
        d_.log.warnN(
            QStringLiteral("The stored map tile session cannot be read: ") + QString::fromUtf8(error.what()),
            googleMapTileServiceLogInfo(QStringLiteral("_loadCachedSession")));
        return std::nullopt;
    }
}

bool GoogleMapTileService::isUsable(const GoogleTileSession& session) const
{
    return session.expiry.toMillisecondsSinceEpoch() - renewalMarginMs
        >= d_.time.now().toMillisecondsSinceEpoch();
}

QCoro::Task<Outcome<GoogleTileSession>> GoogleMapTileService::getSession()
{
    const std::optional<GoogleTileSession> known = session_ ? session_ : loadCachedSession();
    if (known && isUsable(*known)) {
        session_ = known;
        co_return *known;
    }
    // The first caller starts the creation; callers meanwhile wait for the same one.
    auto create = [this]() -> QCoro::Task<Outcome<GoogleTileSession>> {
        const Outcome<GoogleTileSession> created = co_await createSession();
        if (created.ok()) {
            session_ = created.value();
            d_.preferences.setGoogleMapTileSession(created.value().toJson());
        }
        co_return created;
    };
    co_return co_await creation_.run(create);
}

void GoogleMapTileService::invalidateSession()
{
    session_.reset();
    d_.preferences.setGoogleMapTileSession(std::nullopt);
}

QCoro::Task<Outcome<GoogleTileSession>> GoogleMapTileService::createSession()
{
    if (apiKey_.isEmpty()) {
        const GoogleTileApiException missing(QStringLiteral("missingApiKey"),
            GoogleTileErrorAction::nonRetryable, QStringLiteral("googleMapsTileApiKey is not configured."));
        d_.log.error(missing.message(), googleMapTileServiceLogInfo(QStringLiteral("_createSession")));
        co_return Error(missing.reason(), missing.message());
    }
    for (int attempt = 1;; ++attempt) {
        const Attempt result = co_await requestSession();
        if (result.session)
            co_return *result.session;
        if (result.transport) {
            // The client's detail may quote the address, which holds the key.
            d_.log.error(result.transport->code() + QStringLiteral(": ") + result.transport->message(),
                googleMapTileServiceLogInfo(QStringLiteral("_withRetry")));
            co_return *result.transport;
        }
        const GoogleTileApiException& rejected = *result.rejected;
        if (rejected.action() != GoogleTileErrorAction::rateLimited || attempt >= maxAttempts) {
            DocumentMap info = googleMapTileServiceLogInfo(QStringLiteral("_withRetry"));
            info.insert(QStringLiteral("attempt"), qint64(attempt));
            d_.log.error(rejected.message(), info);
            co_return Error(rejected.reason(), rejected.message());
        }
        const qint64 waitMs = retryWaitMs(attempt, d_.random());
        co_await ClockDelay { waitMs };
    }
}

QCoro::Task<GoogleMapTileService::Attempt> GoogleMapTileService::requestSession()
{
    QUrl url(baseUrl_ + QStringLiteral("/v1/createSession"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(apiKey_)));
    url.setQuery(query);
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = { { "Content-Type", "application/json" } };
    request.body = JsonCodec::serialize(
        DocumentValue(DocumentMap { { QStringLiteral("mapType"), QStringLiteral("roadmap") },
            { QStringLiteral("language"), QStringLiteral("en-US") },
            { QStringLiteral("region"), QStringLiteral("US") } }));
    const Outcome<HttpReply> reply = co_await d_.http.send(request);
    Attempt attempt;
    if (!reply.ok()) {
        attempt.transport = reply.error();
        co_return attempt;
    }
    if (reply.value().status != 200) {
        attempt.rejected = classifyResponse(reply.value().status, reply.value().body);
        co_return attempt;
    }
    auto session = sessionFromReply(reply.value().body);
    if (auto* made = std::get_if<GoogleTileSession>(&session))
        attempt.session = *made;
    else
        attempt.rejected = std::get<GoogleTileApiException>(session);
    co_return attempt;
}

qint64 GoogleMapTileService::retryWaitMs(int attempt, double draw)
{
    const double base = double(firstRetryWaitMs) * std::pow(2.0, attempt - 1);
    return qint64(std::llround(base * (0.8 + 0.4 * draw)));
}

GoogleTileApiException GoogleMapTileService::classifyResponse(
    int status, const std::optional<QByteArray>& body)
{
    QString message = body ? QString::fromUtf8(*body) : QStringLiteral("HTTP %1").arg(status);
    std::optional<QString> reason;
    if (body && !body->isEmpty()) {
        try {
            const DocumentValue parsed = JsonCodec::parse(*body);
            const DocumentValue error
                = parsed.isMap() ? parsed.toMap().value(QStringLiteral("error")) : DocumentValue();
            const DocumentMap fields = error.isMap() ? error.toMap() : DocumentMap {};
            const DocumentValue errors = fields.value(QStringLiteral("errors"));
            if (errors.isList() && !errors.toList().isEmpty() && errors.toList().first().isMap()) {
                const DocumentValue first = errors.toList().first().toMap().value(QStringLiteral("reason"));
                if (first.isText())
                    reason = first.toText();
            }
            const DocumentValue text = fields.value(QStringLiteral("message"));
            if (text.isText())
                message = text.toText();
        } catch (const std::exception&) {
            // An unreadable body stays the message; the status decides the reason.
        }
    }
    const QString chosen = reason.value_or(reasonForStatus(status));
    return GoogleTileApiException(chosen, GoogleTileApiException::actionFor(chosen), message);
}

} // namespace zentavo
