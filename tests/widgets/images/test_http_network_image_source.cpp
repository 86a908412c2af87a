/*
 * Loads pictures through HttpNetworkImageSource from a scripted HTTP client and checks what
 * reaches the caller, the memory cache and the optional disk folder. A test scripts an answer,
 * starts loads through Pending, lets them end with settle() and then reads the outcomes, the
 * number of requests and the cache state. The request count is the main evidence: it tells an
 * answer from a cache apart from a new download. Where an answer is scripted with a delay, the
 * fake clock has to be advanced by that delay before settle() can deliver it.
 */
#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_clock.h"
#include "widgets/images/http_network_image_source.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <optional>

using namespace zentavo;

namespace {

// The .test domain is reserved for testing, so the address belongs to no real host.
const QString picture = QStringLiteral("https://pictures.test/a.png");

// The buffer writes straight into the byte array, so the array holds the complete encoded file
// once the image is saved.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// PNG is lossless, so a test can compare a decoded pixel with the exact colour it asked for. The
// side matters for the cache limits, which count decoded bytes and not the size of this file.
QByteArray png(const QColor& colour, int side = 8)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return encoded(image, "PNG");
}

// JPEG may shift colours slightly, so the test that uses this compares sizes only. A single flat
// colour keeps even a 4000 x 3000 picture small once encoded.
QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return encoded(image, "JPG");
}

// Starts a load and keeps its outcome once it arrives.
struct Pending {
    Pending(HttpNetworkImageSource& source, const QString& url, QSize decodedSize = {})
    {
        // The callback writes through this, so a Pending must stay at the address where it was
        // built until its load ends. A copy made earlier would not receive the outcome.
        source.load(url, decodedSize).then([this](const Outcome<QImage>& outcome) { result = outcome; });
    }
    // Empty while the load is running. Tests check that it is set before they ask for ok() or the
    // value.
    std::optional<Outcome<QImage>> result;
};

// Handles the events that are pending now. It moves no fake time, so a delayed answer stays
// outstanding until the clock has been advanced.
void settle()
{
    QCoreApplication::processEvents();
}

} // namespace

// There are no fields here: a test that loads pictures builds its own client and source, so
// neither cached pictures nor request counts carry over to the next one.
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
        // There is no settle() before this check: a picture in memory has to be delivered by the
        // time load() returns, without a turn of the event loop.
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
        // Requests expected over two attempts at the same address. 2 means the failure was not
        // remembered and the network was asked again; 0 means the address was refused before any
        // request was made.
        QTest::addColumn<int>("requests");
        QTest::newRow("not found") << picture << 404 << QByteArray("missing") << "http-404" << 2;
        QTest::newRow("not a picture") << picture << 200 << QByteArray("<html>") << "image-format" << 2;
        QTest::newRow("unreachable") << picture << 0 << QByteArray() << "unavailable" << 2;
        // The rows with a bad address carry status 200 and a valid picture, so the address alone
        // can be the reason for the failure.
        QTest::newRow("no address") << QString() << 200 << png(Qt::red) << "invalid-url" << 0;
        QTest::newRow("no scheme") << "pictures/a.png" << 200 << png(Qt::red) << "invalid-url" << 0;
        QTest::newRow("local file") << "file:///etc/passwd" << 200 << png(Qt::red) << "invalid-url" << 0;
        QTest::newRow("ftp") << "ftp://pictures.test/a.png" << 200 << png(Qt::red) << "invalid-url" << 0;
        QTest::newRow("no host") << "https:///a.png" << 200 << png(Qt::red) << "invalid-url" << 0;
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
        // Status 0 means that no answer is scripted at all, which the source has to report as
        // unavailable.
        if (status != 0)
            http.reply("GET", QUrl(url), status, body);
        HttpNetworkImageSource source(http);
        // The second round shows whether the first failure was kept: a remembered failure would
        // leave the request count at 1.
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
        // The last argument delays the answer by 500 ms of fake time. This keeps the first
        // download open while the second load starts; with an immediate answer the memory cache
        // could hide a missing share.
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
        // Evicting during a download does not cancel it: the caller that is already waiting still
        // gets its picture.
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
        // One request each for during, again and third. No load that follows an eviction may be
        // answered from what was fetched before it.
        QCOMPARE(http.requests().size(), 3);
    }

    void theLeastRecentlyUsedPictureLeavesFirst()
    {
        FakeClock clock;
        FakeHttpClient http;
        const QStringList urls { "https://p.test/a.png", "https://p.test/b.png", "https://p.test/c.png" };
        for (const QString& url : urls)
            http.reply("GET", QUrl(url), 200, png(Qt::green, 16));
        // Four bytes a pixel make 16 x 16 x 4 = 1024 bytes, so the limit below is 2048 bytes,
        // exactly two pictures. The limit of 50 pictures stays out of reach, leaving the byte
        // limit to decide.
        const qsizetype one = QImage(16, 16, QImage::Format_ARGB32).sizeInBytes();
        HttpNetworkImageSource source(http, { 2 * one, 50 });
        Pending a(source, urls[0]);
        Pending b(source, urls[1]);
        settle();
        // Using a again makes b the picture unused for longest, so the arrival of c pushes out b.
        // Without this load a would be the one to leave.
        Pending touchA(source, urls[0]);
        Pending c(source, urls[2]);
        settle();
        QVERIFY(source.isCached(urls[0]));
        QVERIFY(!source.isCached(urls[1]));
        QVERIFY(source.isCached(urls[2]));
        QCOMPARE(source.cachedBytes(), 2 * one);
    }

    void sixtyPicturesKeepAtMostFiftyWithinTheByteLimit()
    {
        FakeClock clock;
        FakeHttpClient http;
        QStringList urls;
        for (int i = 0; i < 60; ++i) {
            urls << QStringLiteral("https://p.test/%1.png").arg(i);
            http.reply("GET", QUrl(urls.last()), 200, png(Qt::green, 16));
        }
        // Sixty pictures of 1024 bytes are only 61440 bytes, so here it is the count limit that
        // removes the first ten.
        HttpNetworkImageSource source(http);
        QCOMPARE(source.limits().maxBytes, qsizetype(52428800));
        QCOMPARE(source.limits().maxImages, 50);
        // A deque does not move its elements when it grows at the end. A vector could, and the
        // callbacks would then write to the old addresses.
        std::deque<Pending> loads;
        for (const QString& url : urls)
            loads.emplace_back(source, url);
        settle();
        QCOMPARE(source.cachedImages(), 50);
        QVERIFY(!source.isCached(urls.first()));
        QVERIFY(source.isCached(urls.last()));

        // Pictures of 2048 x 2048 (16 MiB decoded): three fit in the byte limit, not four.
        FakeHttpClient bigHttp;
        QStringList big;
        for (int i = 0; i < 4; ++i) {
            big << QStringLiteral("https://p.test/big%1.png").arg(i);
            bigHttp.reply("GET", QUrl(big.last()), 200, png(Qt::blue, 2048));
        }
        HttpNetworkImageSource bigSource(bigHttp);
        for (const QString& url : big)
            loads.emplace_back(bigSource, url);
        settle();
        // Each picture takes 2048 x 2048 x 4 = 16777216 bytes. Three make 50331648, below the
        // limit of 52428800; a fourth would make 67108864, so the oldest has to go.
        QCOMPARE(bigSource.cachedImages(), 3);
        QVERIFY(bigSource.cachedBytes() <= 52428800);
        QVERIFY(!bigSource.isCached(big.first()));
    }

    void aMemoryMissIsReadFromDiskWithoutARequest()
    {
        FakeClock clock;
        FakeHttpClient http;
        QTemporaryDir folder;
        http.reply("GET", QUrl(picture), 200, png(Qt::red));
        {
            // The inner block destroys this source before the next one is built, while the folder
            // outlives both. Only the file can carry the picture over.
            HttpNetworkImageSource first(http, HttpNetworkImageSource::startupLimits, folder.path());
            Pending load(first, picture);
            settle();
            QVERIFY(load.result && load.result->ok());
            QVERIFY(first.isOnDisk(picture));
        }
        // A restart: nothing in memory, the file on disk.
        HttpNetworkImageSource second(http, HttpNetworkImageSource::startupLimits, folder.path());
        QVERIFY(!second.isCached(picture));
        Pending again(second, picture);
        settle();
        QVERIFY(again.result && again.result->ok());
        QCOMPARE(again.result->value().pixelColor(0, 0).rgb(), QColor(Qt::red).rgb());
        // Still the single request of the first source, counted over both.
        QCOMPARE(http.requests().size(), 1);
    }

    void evictionClearsMemoryAndDisk()
    {
        FakeClock clock;
        FakeHttpClient http;
        QTemporaryDir folder;
        http.reply("GET", QUrl(picture), 200, png(Qt::red));
        HttpNetworkImageSource source(http, HttpNetworkImageSource::startupLimits, folder.path());
        Pending first(source, picture);
        // Adds a second decoded size of the same address. Eviction goes by address, so it must
        // remove this entry too; otherwise cachedBytes() would not return to 0.
        Pending sized(source, picture, QSize(4, 4));
        settle();
        QVERIFY(source.isCached(picture));
        QVERIFY(source.isOnDisk(picture));
        source.evict(picture);
        QVERIFY(!source.isCached(picture));
        QVERIFY(!source.isOnDisk(picture));
        QCOMPARE(source.cachedBytes(), 0);
        Pending again(source, picture);
        settle();
        QVERIFY(again.result && again.result->ok());
        // The first two loads shared one request, and the load after the eviction made the second.
        QCOMPARE(http.requests().size(), 2);
    }

    void anAnswerThatIsNoPictureIsNotKeptOnDisk()
    {
        FakeClock clock;
        FakeHttpClient http;
        QTemporaryDir folder;
        // The status is 200, so only decoding can reveal that the body is no picture. A body
        // stored before that check would be served from disk on the next load.
        http.reply("GET", QUrl(picture), 200, QByteArray("<html>"));
        HttpNetworkImageSource source(http, HttpNetworkImageSource::startupLimits, folder.path());
        Pending first(source, picture);
        settle();
        QVERIFY(first.result && !first.result->ok());
        QVERIFY(!source.isOnDisk(picture));
        Pending second(source, picture);
        settle();
        QCOMPARE(http.requests().size(), 2);
    }

    void aLargePictureIsDecodedToCoverItsBox()
    {
        FakeClock clock;
        FakeHttpClient http;
        http.reply("GET", QUrl(picture), 200, jpeg(QSize(4000, 3000)), {}, 500);
        HttpNetworkImageSource source(http);
        Pending small(source, picture, QSize(48, 48));
        Pending whole(source, picture);
        clock.advance(500);
        settle();
        QVERIFY(small.result && small.result->ok());
        // The picture covers the box, so the larger ratio counts: 48 / 3000 = 0.016 gives 64 x 48.
        // Fitting inside the box would give 48 x 36.
        QCOMPARE(small.result->value().size(), QSize(64, 48));
        QVERIFY(whole.result && whole.result->ok());
        QCOMPARE(whole.result->value().size(), QSize(4000, 3000));
        // Both sizes, asked at once, came from one request and are kept apart.
        QCOMPARE(http.requests().size(), 1);
        QCOMPARE(source.cachedImages(), 2);
    }

    void decodeSizes_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("vector");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("landscape") << QSize(4000, 3000) << QSize(48, 48) << false << QSize(64, 48);
        // The ratios are 100 / 300 and 100 / 600. The larger, one third, gives 100 x 200, so the
        // width fills the box and the height runs over.
        QTest::newRow("portrait") << QSize(300, 600) << QSize(100, 100) << false << QSize(100, 200);
        // A bitmap is never enlarged to reach its box, while the vector picture of the same size
        // in the next row is, as it can be drawn sharp at any size.
        QTest::newRow("smaller than the box") << QSize(20, 20) << QSize(48, 48) << false << QSize(20, 20);
        QTest::newRow("vector grows") << QSize(20, 20) << QSize(48, 48) << true << QSize(48, 48);
        QTest::newRow("no box") << QSize(400, 300) << QSize() << false << QSize(400, 300);
    }
    void decodeSizes()
    {
        QFETCH(QSize, original);
        QFETCH(QSize, box);
        QFETCH(bool, vector);
        QFETCH(QSize, decoded);
        QCOMPARE(HttpNetworkImageSource::decodeSizeFor(original, box, vector), decoded);
    }

    void aLoadOutlivingTheSourceEndsWithoutCaching()
    {
        FakeClock clock;
        FakeHttpClient http;
        http.reply("GET", QUrl(picture), 200, png(Qt::red), {}, 500);
        auto source = std::make_unique<HttpNetworkImageSource>(http);
        Pending load(*source, picture);
        // The source goes while its request is open. The client and the clock live on, so the
        // answer still arrives and has to reach the caller without touching the destroyed source.
        source.reset();
        clock.advance(500);
        settle();
        QVERIFY(load.result && load.result->ok());
    }
};

QTEST_MAIN(TestHttpNetworkImageSource)
#include "test_http_network_image_source.moc"
