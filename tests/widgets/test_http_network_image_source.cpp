#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_clock.h"
#include "widgets/http_network_image_source.h"

#include <QBuffer>
#include <QtTest>

#include <optional>

using namespace zentavo;

namespace {

const QString picture = QStringLiteral("https://pictures.test/a.png");

QByteArray png(const QColor& colour, int side = 8)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Starts a load and keeps its outcome once it arrives.
struct Pending {
    Pending(HttpNetworkImageSource& source, const QString& url)
    {
        source.load(url).then([this](const Outcome<QImage>& outcome) { result = outcome; });
    }
    std::optional<Outcome<QImage>> result;
};

void settle()
{
    QCoreApplication::processEvents();
}

} // namespace

class TestHttpNetworkImageSource : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPictureIsFetchedOnceThenServedFromMemory()
    {
        FakeClock clock;
        FakeHttpClient http;
        http.reply("GET", QUrl(picture), 200, png(Qt::red));
        HttpNetworkImageSource source(http);
        Pending first(source, picture);
        settle();
        QVERIFY(first.result && first.result->ok());
        QCOMPARE(first.result->value().pixelColor(0, 0).rgb(), QColor(Qt::red).rgb());
        Pending second(source, picture);
        QVERIFY(second.result && second.result->ok());
        QCOMPARE(http.requests().size(), 1);
        QVERIFY(source.isCached(picture));
    }

    void failuresReachTheCallerAndAreNotKept_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("requests");
        QTest::newRow("not found") << picture << 404 << QByteArray("missing") << "http-404" << 2;
        QTest::newRow("not a picture") << picture << 200 << QByteArray("<html>") << "image-format" << 2;
        QTest::newRow("unreachable") << picture << 0 << QByteArray() << "unavailable" << 2;
        QTest::newRow("no address") << QString() << 200 << png(Qt::red) << "invalid-url" << 0;
        QTest::newRow("no scheme") << "pictures/a.png" << 200 << png(Qt::red) << "invalid-url" << 0;
    }
    void failuresReachTheCallerAndAreNotKept()
    {
        QFETCH(QString, url);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(int, requests);
        FakeClock clock;
        FakeHttpClient http;
        if (status != 0)
            http.reply("GET", QUrl(url), status, body);
        HttpNetworkImageSource source(http);
        for (int attempt = 0; attempt < 2; ++attempt) {
            Pending load(source, url);
            settle();
            QVERIFY(load.result);
            QVERIFY(!load.result->ok());
            QCOMPARE(load.result->error().code(), code);
        }
        QCOMPARE(http.requests().size(), requests);
        QCOMPARE(source.cachedBytes(), 0);
    }

    void concurrentLoadsShareOneRequest()
    {
        FakeClock clock;
        FakeHttpClient http;
        http.reply("GET", QUrl(picture), 200, png(Qt::blue), {}, 500);
        HttpNetworkImageSource source(http);
        Pending a(source, picture);
        Pending b(source, picture);
        clock.advance(500);
        settle();
        QVERIFY(a.result && a.result->ok());
        QVERIFY(b.result && b.result->ok());
        QCOMPARE(http.requests().size(), 1);
    }

    void evictionAsksTheNetworkAgainAndDropsAnOlderDownload()
    {
        FakeClock clock;
        FakeHttpClient http;
        http.reply("GET", QUrl(picture), 200, png(Qt::red), {}, 500);
        HttpNetworkImageSource source(http);
        Pending during(source, picture);
        source.evict(picture);
        clock.advance(500);
        settle();
        QVERIFY(during.result && during.result->ok());
        // Fetched before the eviction: handed out, but not kept.
        QVERIFY(!source.isCached(picture));
        Pending again(source, picture);
        clock.advance(500);
        settle();
        QVERIFY(source.isCached(picture));
        source.evict(picture);
        QVERIFY(!source.isCached(picture));
        Pending third(source, picture);
        clock.advance(500);
        settle();
        QCOMPARE(http.requests().size(), 3);
    }

    void theLeastRecentlyUsedPictureLeavesFirst()
    {
        FakeClock clock;
        FakeHttpClient http;
        const QStringList urls { "https://p.test/a.png", "https://p.test/b.png", "https://p.test/c.png" };
        for (const QString& url : urls)
            http.reply("GET", QUrl(url), 200, png(Qt::green, 16));
        const qsizetype one = QImage(16, 16, QImage::Format_ARGB32).sizeInBytes();
        HttpNetworkImageSource source(http, 2 * one);
        Pending a(source, urls[0]);
        Pending b(source, urls[1]);
        settle();
        Pending touchA(source, urls[0]);
        Pending c(source, urls[2]);
        settle();
        QVERIFY(source.isCached(urls[0]));
        QVERIFY(!source.isCached(urls[1]));
        QVERIFY(source.isCached(urls[2]));
        QCOMPARE(source.cachedBytes(), 2 * one);
    }

    void aLoadOutlivingTheSourceEndsWithoutCaching()
    {
        FakeClock clock;
        FakeHttpClient http;
        http.reply("GET", QUrl(picture), 200, png(Qt::red), {}, 500);
        auto source = std::make_unique<HttpNetworkImageSource>(http);
        Pending load(*source, picture);
        source.reset();
        clock.advance(500);
        settle();
        QVERIFY(load.result && load.result->ok());
    }
};

QTEST_MAIN(TestHttpNetworkImageSource)
#include "test_http_network_image_source.moc"
