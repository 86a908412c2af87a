/*
 * Checks the addresses asked for by roadmap tile requests. A GoogleMapTileService is built with a
 * host and a key, and GoogleRoadmapTileProvider joins it to a session token, so that getImage can
 * turn three tile numbers into a finished HttpRequest. Nothing is sent here: the tests inspect the
 * returned request, and the fake HTTP client is there to complete the service's dependencies.
 */
#include "foundation/log_service.h"
#include "services/google_roadmap_tile_provider.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/clocked_preferences.h"

#include <QTest>
#include <QUrlQuery>

using namespace zentavo;

class TestGoogleRoadmapTileProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachTileAsksForItsAddress()
    {
        ClockedPreferences clocked(1'767'358'245'000);
        FakeHttpClient http;
        const GoogleMapTileService service(
            GoogleMapTileService::Dependencies { http, clocked.prefs, LogService::instance(), clocked.time },
            QStringLiteral("https://tiles.example"), QStringLiteral("k3y"));
        // The last argument comes first in the path: 3, 5, 7 gives /7/3/5. Three different numbers
        // are used so that a swapped pair would show.
        QCOMPARE(service.tileUrl({ "tok" }, 3, 5, 7),
            QStringLiteral("https://tiles.example/v1/2dtiles/7/3/5?session=tok&key=k3y"));
        const GoogleRoadmapTileProvider provider(service, { "tok" });
        const HttpRequest request = provider.getImage(10, 20, 12);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.url.toString(),
            QStringLiteral("https://tiles.example/v1/2dtiles/12/10/20?session=tok&key=k3y"));
        QVERIFY(request.headers.isEmpty());
    }

    // The token is the service's own text: whatever marks it holds, the tile address carries it
    // whole and the key after it.
    void tileAddressCarriesTheTokenAsSent_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("plain") << QStringLiteral("AJVsH2w-x_9");
        // Left unescaped, this token would stop at the & and add a key parameter ahead of the real
        // one.
        QTest::newRow("query marks") << QStringLiteral("a&key=other");
        // An unescaped # would begin the fragment, leaving the key outside the query.
        QTest::newRow("fragment mark") << QStringLiteral("a#b");
        QTest::newRow("percent and plus") << QStringLiteral("100%+a b");
    }

    void tileAddressCarriesTheTokenAsSent()
    {
        QFETCH(QString, token);
        ClockedPreferences clocked(1'767'358'245'000);
        FakeHttpClient http;
        const GoogleMapTileService service(
            GoogleMapTileService::Dependencies { http, clocked.prefs, LogService::instance(), clocked.time },
            QStringLiteral("https://tiles.example"), QStringLiteral("k3y"));
        const HttpRequest request = GoogleRoadmapTileProvider(service, { token }).getImage(1, 2, 3);
        const QUrlQuery query(request.url);
        QCOMPARE(request.url.path(), QStringLiteral("/v1/2dtiles/3/1/2"));
        // Comparing decoded values asks that the token survives the round trip, whichever escapes
        // the address uses.
        QCOMPARE(query.queryItemValue(QStringLiteral("session"), QUrl::FullyDecoded), token);
        QCOMPARE(query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded), QStringLiteral("k3y"));
    }
};

QTEST_GUILESS_MAIN(TestGoogleRoadmapTileProvider)
#include "test_google_roadmap_tile_provider.moc"
