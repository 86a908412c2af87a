#include "services/google_geocoding_service.h"

#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/http_client.h"
#include "cloud/http_reply.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/document_value.h"
#include "foundation/double_extensions.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"

#include <QUrl>
#include <QUrlQuery>

#include <coroutine>
#include <vector>

namespace zentavo {

namespace {
const QString googleGeocodingServiceClassName = QStringLiteral("GoogleGeocodingService");
const QString kAddressField = QStringLiteral("formattedAddress");

DocumentMap googleGeocodingServiceLogInfo(
    const QString& methodName, const std::optional<QString>& step = std::nullopt)
{
    DocumentMap info { { QStringLiteral("methodName"), methodName },
        { QStringLiteral("className"), googleGeocodingServiceClassName } };
    if (step)
        info.insert(QStringLiteral("step"), *step);
    return info;
}

QString googleGeocodingServiceSettingText(const QString& key)
{
    const DocumentValue* value = AppSharedPreferences::env().find(key);
    return value && value->isText() ? value->toText() : QString();
}

QString coordinateText(double value)
{
    // A coordinate that rounds to zero is written 0.0 whatever its sign.
    return DocumentValue::doubleText(value == 0.0 ? 0.0 : value);
}

QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

// One lookup per bucket key, shared by every caller while it runs and after it finished.
struct GoogleGeocodingService::Lookup {
    bool finished = false;
    Answer answer;
    qint64 finishedAtMs = 0;
    std::vector<std::coroutine_handle<>> waiters;

    // Holds a plain pointer: the awaiting frame keeps the lookup alive.
    struct Join {
        Lookup* lookup;
        bool await_ready() const noexcept { return lookup->finished; }
        void await_suspend(std::coroutine_handle<> waiter) { lookup->waiters.push_back(waiter); }
        void await_resume() const noexcept { }
    };
};

GoogleGeocodingService::GoogleGeocodingService(
    std::shared_ptr<DocumentDatabase> database, HttpClient& http, LogService& log)
    : GoogleGeocodingService(std::move(database), http, log,
        googleGeocodingServiceSettingText(baseUrlSetting), AppSharedPreferences::googleGeocodingApiKey())
{
}

GoogleGeocodingService::GoogleGeocodingService(std::shared_ptr<DocumentDatabase> database, HttpClient& http,
    LogService& log, QString baseUrl, QString apiKey)
    : database_(std::move(database))
    , http_(http)
    , log_(log)
    , baseUrl_(std::move(baseUrl))
    , apiKey_(std::move(apiKey))
{
}

GoogleGeocodingService::~GoogleGeocodingService() = default;

QString GoogleGeocodingService::bucketKey(const QString& language, double latitude, double longitude)
{
    return coordinateText(DoubleExtensions::toPrecision(latitude, 3)) + QLatin1Char('_')
        + coordinateText(DoubleExtensions::toPrecision(longitude, 3)) + QLatin1Char('_') + language;
}

QCoro::Task<std::optional<QString>> GoogleGeocodingService::reverseGeocode(
    QString language, double latitude, double longitude)
{
    const QString key = bucketKey(language, latitude, longitude);
    std::shared_ptr<Lookup> known = lookups_.value(key);
    if (known && known->finished && known->answer.failed
        && qAbs(ClockSource::instance().nowMs() - known->finishedAtMs) >= failureMemoryMs) {
        lookups_.remove(key);
        known.reset();
    }
    if (known) {
        co_await Lookup::Join { known.get() };
        // A copy: GCC 12 moves from a member named in co_return, which would empty the shared answer.
        const std::optional<QString> address = known->answer.address;
        co_return address;
    }
    auto lookup = std::make_shared<Lookup>();
    lookups_.insert(key, lookup);
    const Answer answer = co_await lookupAddress(key, language, latitude, longitude);
    lookup->answer = answer;
    lookup->finished = true;
    lookup->finishedAtMs = ClockSource::instance().nowMs();
    const auto waiters = std::move(lookup->waiters);
    for (auto waiter : waiters)
        waiter.resume();
    co_return answer.address;
}

QCoro::Task<GoogleGeocodingService::Answer> GoogleGeocodingService::lookupAddress(
    QString key, QString language, double latitude, double longitude)
{
    // A key holding "/" cannot name a cache document; the service is still asked.
    const bool cacheable = !key.contains(QLatin1Char('/'));
    if (cacheable) {
        const DocumentReference cached = database_->collection(cacheCollection).doc(key);
        const Outcome<DocumentSnapshot> read = co_await cached.get();
        if (!read.ok()) {
            log_.error(read.error().toString(),
                googleGeocodingServiceLogInfo(QStringLiteral("_lookupAddress"), QStringLiteral("cacheRead")));
        } else if (read.value().exists()) {
            const DocumentValue address = read.value().data().value(kAddressField);
            if (address.isText())
                co_return Answer { address.toText() };
        }
    }
    Answer answer = co_await fetchAddress(language, latitude, longitude);
    if (answer.address && cacheable) {
        const DocumentReference cached = database_->collection(cacheCollection).doc(key);
        const DocumentMap document { { kAddressField, *answer.address } };
        const Outcome<void> written = co_await cached.set(document);
        if (!written.ok())
            log_.error(
                written.error().toString(), googleGeocodingServiceLogInfo(QStringLiteral("_writeToCache")));
    }
    co_return answer;
}

QCoro::Task<GoogleGeocodingService::Answer> GoogleGeocodingService::fetchAddress(
    QString language, double latitude, double longitude)
{
    if (apiKey_.isEmpty()) {
        log_.warnN(QStringLiteral("googleGeocodingApiKey is not configured."),
            googleGeocodingServiceLogInfo(QStringLiteral("_lookupAddress"), QStringLiteral("apiKeyMissing")));
        co_return Answer {};
    }
    QUrl url(baseUrl_ + QStringLiteral("/maps/api/geocode/json"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("latlng"),
        encoded(coordinateText(latitude) + QLatin1Char(',') + coordinateText(longitude)));
    query.addQueryItem(QStringLiteral("language"), encoded(language));
    query.addQueryItem(QStringLiteral("key"), encoded(apiKey_));
    url.setQuery(query);
    const DocumentMap fetchInfo
        = googleGeocodingServiceLogInfo(QStringLiteral("_lookupAddress"), QStringLiteral("apiFetch"));
    const Outcome<HttpReply> reply = co_await http_.get(url);
    if (!reply.ok()) {
        // The client's detail may quote the address, which holds the key.
        log_.error(QStringLiteral("Geocoding API failed: ") + reply.error().code() + QStringLiteral(": ")
                + reply.error().message(),
            fetchInfo);
        co_return Answer { std::nullopt, true };
    }
    DocumentMap json;
    try {
        const DocumentValue parsed = JsonCodec::parse(reply.value().body);
        if (parsed.isMap())
            json = parsed.toMap();
    } catch (const std::exception&) {
        // An unreadable reply has no status.
    }
    const DocumentValue status = json.value(QStringLiteral("status"));
    const QString statusText = status.isText() ? status.toText() : QString();
    if (reply.value().status == 200 && statusText == QStringLiteral("OK")) {
        const DocumentValue results = json.value(QStringLiteral("results"));
        if (results.isList() && !results.toList().isEmpty() && results.toList().first().isMap()) {
            const DocumentValue address
                = results.toList().first().toMap().value(QStringLiteral("formatted_address"));
            if (address.isText())
                co_return Answer { address.toText() };
        }
    }
    log_.error(QStringLiteral("Geocoding API failed: HTTP %1, status %2")
                   .arg(reply.value().status)
                   .arg(status.isText() ? statusText : QStringLiteral("null")),
        fetchInfo);
    const bool definite = reply.value().status == 200
        && (statusText == QStringLiteral("OK") || statusText == QStringLiteral("ZERO_RESULTS"));
    co_return Answer { std::nullopt, !definite };
}

} // namespace zentavo
