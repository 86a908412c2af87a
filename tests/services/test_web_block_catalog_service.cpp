/*
 * Checks how WebBlockCatalogService chooses between a downloaded manifest and the copy kept in the
 * preferences. A usable download is returned and stored; anything else falls back to the stored
 * copy and leaves it as it was. Each test sets up its own preferences and fake HTTP client, so the
 * stored copy and the server's answer are known before load() runs. The address itself is built
 * from the settings, and without one the service works from the copy alone.
 */
#include "cloud/http_error_codes.h"
#include "services/web_block_catalog_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/finish_task.h"

#include <QTest>

using namespace zentavo;

namespace {

// The fake client is given its reply for this address, and the service is built with the same one.
// The slash in the object name stays encoded as %2F.
const QUrl address(
    QStringLiteral("http://storage.test/v0/b/share/o/webblock%2Fmanifest.json?alt=media&token=t"));
const QByteArray oldManifest("{\"categories\":[{\"id\":\"adult\",\"version\":1,\"ruleCount\":5}]}");
// Mixes good and damaged entries. The one without an id is dropped, and the one whose ruleCount is
// text stays with a count of 0, which gives adult/2/7,games/1/0.
const QByteArray newManifest(
    "{\"categories\":[{\"id\":\"adult\",\"version\":2,\"ruleCount\":7},{\"version\":1,\"ruleCount\":3},{\"id\":\"games\",\"version\":1,\"ruleCount\":\"many\"}]}");

// Turns the list into one string of id/version/ruleCount, so a single comparison covers content
// and order. An empty list gives an empty string.
QString describe(const QList<WebBlockCategory>& categories)
{
    QStringList parts;
    for (const WebBlockCategory& category : categories)
        parts.append(
            QStringLiteral("%1/%2/%3").arg(category.id()).arg(category.version()).arg(category.ruleCount()));
    return parts.join(QLatin1Char(','));
}

} // namespace

class TestWebBlockCatalogService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the server's answer, whether a copy exists beforehand, the list expected from
    // load() and the copy expected afterwards. An empty cachedAfter means that nothing is stored.
    void loadPrefersAGoodDownload_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("cachedBefore");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArray>("cachedAfter");
        const QString oldList = QStringLiteral("adult/1/5");
        QTest::newRow("good download replaces the copy")
            << "200" << newManifest << true << "adult/2/7,games/1/0" << newManifest;
        // Valid JSON without a categories list counts as a bad download. Taking it as an empty
        // catalogue would wipe out a good copy.
        QTest::newRow("empty object keeps the copy")
            << "200" << QByteArray("{}") << true << oldList << oldManifest;
        QTest::newRow("not JSON keeps the copy")
            << "200" << QByteArray("<html>") << true << oldList << oldManifest;
        QTest::newRow("categories not a list")
            << "200" << QByteArray("{\"categories\":{}}") << true << oldList << oldManifest;
        QTest::newRow("404 gives the copy") << "404" << QByteArray() << true << oldList << oldManifest;
        QTest::newRow("offline gives the copy")
            << "offline" << QByteArray() << true << oldList << oldManifest;
        // With neither a download nor a copy the result is an empty list, not an error.
        QTest::newRow("offline without a copy") << "offline" << QByteArray() << false << "" << QByteArray();
        QTest::newRow("first good download") << "200" << oldManifest << false << oldList << oldManifest;
    }
    void loadPrefersAGoodDownload()
    {
        QFETCH(QString, reply);
        QFETCH(QByteArray, body);
        QFETCH(bool, cachedBefore);
        QFETCH(QString, expected);
        QFETCH(QByteArray, cachedAfter);
        ClockedPreferences clocked(1'797'422'400'000);
        if (cachedBefore)
            QVERIFY(finish(clocked.prefs.setWebBlockManifest(QString::fromUtf8(oldManifest))));
        FakeHttpClient http;
        // "offline" makes the request itself fail, whereas 404 is an answer from the server; both
        // have to end at the copy.
        if (reply == QLatin1String("offline"))
            http.fail("GET", address, http_error::unavailable);
        else
            http.reply("GET", address, reply.toInt(), body);
        WebBlockCatalogService service(http, clocked.prefs, address);
        QCOMPARE(describe(finish(service.load())), expected);
        // One request per load: a bad answer is not tried again.
        QCOMPARE(http.requests().size(), 1);
        const std::optional<QString> cached = finish(clocked.prefs.getWebBlockManifest());
        // The stored text must equal the downloaded bytes, damaged entries included, so it is the
        // raw manifest that is kept and not the parsed list.
        QCOMPARE(cached.value_or(QString()).toUtf8(), cachedAfter);
        // Reading only the copy has to give the same categories as parsing the expected manifest.
        QCOMPARE(describe(finish(service.loadCached())),
            cachedAfter.isEmpty() ? QString()
                                  : describe(WebBlockCategory::parseWebBlockManifest(cachedAfter)));
    }

    void addressComesFromTheSettings()
    {
        const DocumentMap settings { { "storageEndpoint", "http://127.0.0.1:8780/storage" },
            { "firebase", DocumentMap { { "storageBucketShareDrive", "share" } } },
            { WebBlockCatalogService::tokenSetting, "tok-1" } };
        // The address needs values from three places in the settings: the storage endpoint, the
        // bucket name and the token.
        const std::optional<QUrl> url = WebBlockCatalogService::manifestAddress(settings);
        QVERIFY(url);
        QVERIFY(url->toString().contains(QStringLiteral("share")));
        QVERIFY(url->toString().contains(QStringLiteral("token=tok-1")));
        DocumentMap withoutToken = settings;
        withoutToken.remove(WebBlockCatalogService::tokenSetting);
        // A missing token gives no address at all, instead of one without a token.
        QCOMPARE(WebBlockCatalogService::manifestAddress(withoutToken), std::nullopt);
    }

    void withoutAnAddressTheCopyIsUsed()
    {
        ClockedPreferences clocked(1'797'422'400'000);
        QVERIFY(finish(clocked.prefs.setWebBlockManifest(QString::fromUtf8(oldManifest))));
        FakeHttpClient http;
        // Without an address the service has nothing to ask for, so load() must return the copy
        // without sending a request.
        WebBlockCatalogService service(http, clocked.prefs, std::nullopt);
        QCOMPARE(describe(finish(service.load())), QStringLiteral("adult/1/5"));
        QVERIFY(http.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWebBlockCatalogService)
#include "test_web_block_catalog_service.moc"
