#include "services/disk_file_cache.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_clock.h"

#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace zentavo;

namespace {

std::optional<Outcome<QString>> fetchNow(DiskFileCache& cache, const QUrl& url)
{
    std::optional<Outcome<QString>> result;
    cache.fetch(url).then([&result](const Outcome<QString>& outcome) { result = outcome; });
    QCoreApplication::processEvents();
    return result;
}

} // namespace

class TestDiskFileCache : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyWebAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("https") << QStringLiteral("https://files.test/a.png") << true;
        QTest::newRow("http") << QStringLiteral("http://files.test/a.png") << true;
        QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://files.test/a.png") << false;
        QTest::newRow("resource") << QStringLiteral("qrc:/assets/a.png") << false;
        QTest::newRow("no host") << QStringLiteral("https:///a.png") << false;
    }
    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, address);
        QFETCH(bool, fetched);
        FakeClock clock;
        FakeHttpClient http;
        http.setFallback([](const HttpRequest&) {
            return Outcome<HttpReply>(HttpReply { .status = 200, .headers = {}, .body = "x" });
        });
        QTemporaryDir folder;
        DiskFileCache cache(http, folder.path());
        const std::optional<Outcome<QString>> result = fetchNow(cache, QUrl(address));
        QVERIFY(result);
        QCOMPARE(result->ok(), fetched);
        QCOMPARE(http.requests().size(), fetched ? 1 : 0);
        if (!fetched)
            QCOMPARE(result->error().code(), QStringLiteral("invalid-url"));
    }

    void anEvictedFileIsFetchedAgain()
    {
        FakeClock clock;
        FakeHttpClient http;
        const QUrl url(QStringLiteral("https://files.test/clip.mp4"));
        http.reply("GET", url, 200, "video");
        QTemporaryDir folder;
        DiskFileCache cache(http, folder.path());
        QVERIFY(fetchNow(cache, url)->ok());
        QVERIFY(cache.contains(url));
        QVERIFY(fetchNow(cache, url)->ok());
        QCOMPARE(http.requests().size(), 1);
        cache.evict(url);
        QVERIFY(!cache.contains(url));
        QVERIFY(fetchNow(cache, url)->ok());
        QCOMPARE(http.requests().size(), 2);
    }
};

QTEST_MAIN(TestDiskFileCache)
#include "test_disk_file_cache.moc"
