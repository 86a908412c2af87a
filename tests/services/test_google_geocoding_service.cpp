/*
 * Checks how coordinates become an address through three layers: lookups held in memory, documents
 * in geocoded_locations, and an HTTP request. GeoFixture scripts the HTTP reply and drives a fake
 * clock while a task runs, so delays and the failure memory pass without real waiting. The tests
 * count requests and read stored documents to tell which layer gave the answer.
 */
#include "cloud/collection_reference.h"
#include "cloud/document_reference.h"
#include "cloud/fault_injector.h"
#include "cloud/http_error_codes.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "services/google_geocoding_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/settle_task.h"
#include "support/model/captured_log.h"

#include <QTest>
#include <QUrlQuery>

using namespace zentavo;

namespace {

constexpr qint64 kNow = 1'767'358'245'000;
const QString kBase = QStringLiteral("https://geo.test");
const QString kKey = QStringLiteral("GEO-SECRET-1");
// The service receives kBase and adds the path itself, so this URL has to match the result for the
// scripted reply to be used.
const QUrl kGeocode(kBase + QStringLiteral("/maps/api/geocode/json"));

QByteArray okReply(const QString& address)
{
    return JsonCodec::serialize(DocumentValue(DocumentMap { { "status", "OK" },
        { "results", DocumentList { DocumentMap { { "formatted_address", address } } } } }));
}

// A geocoding service over a temporary store, a fake clock and a scripted HTTP client.
struct GeoFixture {
    explicit GeoFixture(QString key = kKey)
        : clock(kNow)
        , service(store.admin, http, LogService::instance(), kBase, std::move(key))
    {
    }

    // Every request gets this reply (an unreachable server when `status` is negative).
    void script(int status, QByteArray body, qint64 delayMs = 0)
    {
        // Status and body are captured by value because the handler runs after script has
        // returned.
        http.respond(
            "GET", kGeocode,
            [status, body](const HttpRequest&) -> Outcome<HttpReply> {
                // An unreachable server gives an error and no reply at all, whereas an HTTP error
                // such as 500 arrives as an ordinary reply with that status.
                if (status < 0)
                    return Error(http_error::unavailable, "down");
                return HttpReply { status, {}, body };
            },
            delayMs);
    }

    std::optional<QString> settle(QCoro::Task<std::optional<QString>> task)
    {
        // The namespace is spelled out because this member's own name hides the free function.
        return zentavo::settle(std::move(task), clock);
    }
    std::optional<QString> ask(const QString& language, double latitude, double longitude)
    {
        return settle(service.reverseGeocode(language, latitude, longitude));
    }

    // The service is declared last: it is built from the store and HTTP client above it, and is
    // destroyed before them.
    FakeClock clock;
    StoreFixture store;
    FakeHttpClient http;
    GoogleGeocodingService service;
};

} // namespace

class TestGoogleGeocodingService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bucketKeys_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("key");
        // Each coordinate is rounded on its own and the language comes last: 48.85661 becomes
        // 48.857 and 2.35222 becomes 2.352.
        QTest::newRow("rounded to three decimals") << "en" << 48.85661 << 2.35222 << "48.857_2.352_en";
        // Trailing zeros are dropped, but one decimal always stays: 12.0 is not shortened to 12,
        // while -33.8680 becomes -33.868.
        QTest::newRow("whole and trailing zero") << "de" << 12.0 << -33.8680 << "12.0_-33.868_de";
        // 0.0625 is 1/16 and exact in binary, so it lies truly halfway between 0.062 and 0.063 and
        // tests the tie itself.
        QTest::newRow("half away from zero") << "en" << 0.0625 << -0.0625 << "0.063_-0.063_en";
        // -0.0004 rounds to a negative zero. Its sign must not reach the key, or one bucket would
        // have two names.
        QTest::newRow("near zero of either sign") << "en" << -0.0004 << 0.0004 << "0.0_0.0_en";
    }
    void bucketKeys()
    {
        QFETCH(QString, language);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, key);
        QCOMPARE(GoogleGeocodingService::bucketKey(language, latitude, longitude), key);
    }

    void anAddressIsFetchedOnceSharedAndCached()
    {
        GeoFixture f;
        // The 100 ms delay keeps the first request open while the second call is made.
        f.script(200, okReply("1 Rue de Rivoli, Paris"), 100);
        // Two positions in the same bucket, asked while the first lookup runs.
        auto first = f.service.reverseGeocode("en", 48.85661, 2.35222);
        auto second = f.service.reverseGeocode("en", 48.8569, 2.3518);
        QCOMPARE(f.settle(std::move(first)), std::optional<QString>("1 Rue de Rivoli, Paris"));
        // The second caller joined the running lookup, so its answer is ready without a request of
        // its own.
        QCOMPARE(f.settle(std::move(second)), std::optional<QString>("1 Rue de Rivoli, Paris"));
        QCOMPARE(f.http.requests().size(), 1);
        const QUrlQuery query(f.http.lastRequest().url);
        // The request carries the first caller's exact position; rounding applies to the key
        // alone.
        QCOMPARE(query.queryItemValue("latlng", QUrl::FullyDecoded), QStringLiteral("48.85661,2.35222"));
        QCOMPARE(query.queryItemValue("language"), QStringLiteral("en"));
        QCOMPARE(query.queryItemValue("key"), kKey);
        QCOMPARE(f.store.read("geocoded_locations", "48.857_2.352_en"),
            std::optional<DocumentMap>(DocumentMap { { "formattedAddress", "1 Rue de Rivoli, Paris" } }));

        // Later calls in the run take the finished lookup; nothing is asked again.
        QCOMPARE(f.ask("en", 48.857, 2.352), std::optional<QString>("1 Rue de Rivoli, Paris"));
        QCOMPARE(f.http.requests().size(), 1);
    }

    void theSharedCacheAnswersWithoutARequest()
    {
        GeoFixture f;
        // The document is written directly and no HTTP reply is scripted, so the address can only
        // come from the store.
        QVERIFY(StoreFixture::await(f.store.admin->collection("geocoded_locations")
                                        .doc("48.857_2.352_fr")
                                        .set(DocumentMap { { "formattedAddress", "Rue de Rivoli" } }))
                    .ok());
        QCOMPARE(f.ask("fr", 48.85661, 2.35222), std::optional<QString>("Rue de Rivoli"));
        QVERIFY(f.http.requests().isEmpty());
    }

    void eachLanguageHasItsOwnLookupAndDocument()
    {
        GeoFixture f;
        f.script(200, okReply("Paris"));
        QVERIFY(f.ask("en", 48.85661, 2.35222));
        // The language is part of the key, so the same position in German misses both the memory
        // and the stored English document.
        QVERIFY(f.ask("de", 48.85661, 2.35222));
        QCOMPARE(f.http.requests().size(), 2);
        QVERIFY(f.store.read("geocoded_locations", "48.857_2.352_en"));
        QVERIFY(f.store.read("geocoded_locations", "48.857_2.352_de"));
    }

    void failedLookupsAreForgottenAfterAMinute_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // True where the failure is dropped after the memory time and the next call asks again;
        // false where the answer is kept.
        QTest::addColumn<bool>("forgotten");
        QTest::addColumn<QString>("logged");
        QTest::newRow("unreachable") << -1 << QByteArray() << true << "Geocoding API failed: unavailable";
        QTest::newRow("HTTP 500") << 500 << QByteArray() << true
                                  << "Geocoding API failed: HTTP 500, status null";
        QTest::newRow("request denied") << 200 << QByteArray("{\"status\":\"REQUEST_DENIED\"}") << true
                                        << "Geocoding API failed: HTTP 200, status REQUEST_DENIED";
        // HTTP 200 alone is no success: the status inside the body decides, and a body that cannot
        // be parsed has none, which is logged as null.
        QTest::newRow("unreadable reply")
            << 200 << QByteArray("<html>") << true << "Geocoding API failed: HTTP 200, status null";
        QTest::newRow("no results: a definite answer")
            << 200 << QByteArray("{\"status\":\"ZERO_RESULTS\",\"results\":[]}") << false
            << "Geocoding API failed: HTTP 200, status ZERO_RESULTS";
    }
    void failedLookupsAreForgottenAfterAMinute()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, forgotten);
        QFETCH(QString, logged);
        GeoFixture f;
        f.script(status, body);
        const testing::CapturedLog log;
        QCOMPARE(f.ask("en", 1.0, 2.0), std::nullopt);
        QCOMPARE(log.count(logged), 1);
        // A failure stays in memory only. Stored, it would outlive the minute and reach later
        // runs.
        QVERIFY(!f.store.read("geocoded_locations", "1.0_2.0_en"));
        // The key is part of the request URL, so a log line that quoted the URL would show it.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(kKey), qPrintable(line));

        // One second short of the limit the failure is still remembered, so the call below ends
        // without a second request.
        f.clock.advance(GoogleGeocodingService::failureMemoryMs - 1000);
        QCOMPARE(f.ask("en", 1.0, 2.0), std::nullopt);
        QCOMPARE(f.http.requests().size(), 1);
        f.script(200, okReply("Back online"));
        f.clock.advance(1000);
        // A good reply is waiting in every row. Only a forgotten failure leads to the second
        // request that fetches it; ZERO_RESULTS keeps answering with nothing.
        QCOMPARE(f.ask("en", 1.0, 2.0), forgotten ? std::optional<QString>("Back online") : std::nullopt);
        QCOMPARE(f.http.requests().size(), forgotten ? 2 : 1);
    }

    void withoutAKeyNothingIsAsked()
    {
        GeoFixture f { QString() };
        const testing::CapturedLog log;
        QCOMPARE(f.ask("en", 1.0, 2.0), std::nullopt);
        QVERIFY(f.http.requests().isEmpty());
        QCOMPARE(log.count("googleGeocodingApiKey is not configured."), 1);
    }

    void storeFailuresAreLoggedAndPassedOver()
    {
        GeoFixture f;
        f.script(200, okReply("Paris"));
        // Both cache steps fail within one lookup: the failed read falls through to the request,
        // and the failed write does not cost the caller the address.
        f.store.store->faults().failNext(FaultInjector::Operation::Get, "geocoded_locations", "unavailable");
        f.store.store->faults().failNext(
            FaultInjector::Operation::Write, "geocoded_locations", "unavailable");
        const testing::CapturedLog log;
        QCOMPARE(f.ask("en", 48.85661, 2.35222), std::optional<QString>("Paris"));
        QCOMPARE(log.count("cacheRead"), 1);
        QCOMPARE(log.count("_writeToCache"), 1);
        QVERIFY(!f.store.read("geocoded_locations", "48.857_2.352_en"));
    }

    void aLanguageCannotAddQueryParameters()
    {
        GeoFixture f;
        f.script(200, okReply("Paris"));
        // Put into the URL unencoded, this text would end the language parameter at the ampersand
        // and add a second key parameter.
        QVERIFY(f.ask("en&key=other", 48.85661, 2.35222));
        const QUrlQuery query(f.http.lastRequest().url);
        QCOMPARE(query.allQueryItemValues("key"), QStringList { kKey });
        // Decoding gives back the full text, so the language was encoded rather than cut or
        // rejected.
        QCOMPARE(query.queryItemValue("language", QUrl::FullyDecoded), QStringLiteral("en&key=other"));
    }
};

QTEST_GUILESS_MAIN(TestGoogleGeocodingService)
#include "test_google_geocoding_service.moc"
