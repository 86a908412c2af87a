/*
 * Runs a WebHistoryService against in-memory storage, a settable account and a clock set to a
 * fixed noon, then checks what it lists, downloads, emits and logs. init() builds a fresh set of
 * these before a test; the test places chunks, calls request(), and reads the recorder, the
 * storage's `listed` and `downloads`, and logLines_. A load finishes inside request() unless the
 * test holds the storage with a gate, so results are read straight afterwards without waiting.
 * Tests that call request() more than once rely on the calls reaching the same service and its
 * caches.
 */
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "services/web_history_collection.h"
#include "services/web_history_service.h"
#include "support/foundation/clocked_preferences.h"
#include "support/services/fake_selected_ids.h"
#include "support/services/memory_web_history_storage.h"
#include "support/services/stream_recorder.h"

#include <QTest>

using namespace zentavo;

namespace {
// 2026-01-10 12:00 UTC.
constexpr qint64 nowMs = 1'768'046'400'000;
constexpr qint64 hourMs = 3'600'000;
constexpr qint64 dayMs = WebHistoryService::dayMs;
// Has to name the account init() selects and the UTC day of nowMs. With another account or date
// the service would list other folders and the chunks of putToday() would stay unread.
const QString todayFolder = QStringLiteral("web_history/v1/acc-a/2026-01-10/");

// A page lasts one minute, so its end is start + 60'000. Chunk names and expected ends elsewhere
// in the tests are worked out from that.
QByteArray pageLine(qint64 start, const QString& domain, const QString& url = QStringLiteral("https://x/"))
{
    DocumentMap line;
    line.insert(QStringLiteral("start"), DocumentValue(start));
    line.insert(QStringLiteral("end"), DocumentValue(start + 60'000));
    line.insert(QStringLiteral("url"), DocumentValue(url));
    line.insert(QStringLiteral("title"), DocumentValue(QStringLiteral("Page")));
    line.insert(QStringLiteral("domain"), DocumentValue(domain));
    line.insert(QStringLiteral("userId"), DocumentValue(QStringLiteral("u1")));
    line.insert(QStringLiteral("deviceId"), DocumentValue(QStringLiteral("d1")));
    line.insert(QStringLiteral("modeId"), DocumentValue(QStringLiteral("m1")));
    line.insert(QStringLiteral("avatarId"), DocumentValue(QStringLiteral("kid")));
    return JsonCodec::serialize(DocumentValue(line));
}

// Keeps the order of the records, so comparing the result checks the sorting as well as the
// content.
QStringList domainsOf(const QList<WebHistoryRecord>& records)
{
    QStringList domains;
    for (const WebHistoryRecord& record : records)
        domains.append(record.fields().domain);
    return domains;
}
} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each test and
// each data row. A slot ending in `_data` only supplies the rows for the slot of the same name
// without the ending.
class TestWebHistoryService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ClockedPreferences> clock_;
    std::unique_ptr<LogService> log_;
    // Filled by the sink set in init(). It is a plain member that is not rebuilt with the others,
    // so init() has to clear it or lines of an earlier test would be counted.
    QStringList logLines_;
    std::shared_ptr<MemoryWebHistoryStorage> storage_;
    std::unique_ptr<FakeSelectedIds> ids_;
    std::unique_ptr<WebHistoryService> service_;

    using Recorder = StreamRecorder<QList<WebHistoryRecord>>;

    // Null when the service gives no stream, which noStreamWithoutAnAccount() checks; the other
    // tests dereference the result and so need an account selected. A bound left out stays nullopt
    // and leaves that side of the range open.
    std::unique_ptr<Recorder> request(
        std::optional<qint64> start = std::nullopt, std::optional<qint64> end = std::nullopt)
    {
        const auto at = [](std::optional<qint64> ms) {
            return ms ? std::optional(Timestamp::fromMillisecondsSinceEpoch(*ms)) : std::nullopt;
        };
        const auto stream = service_->webHistoryTableStream(at(start), at(end));
        if (!stream)
            return nullptr;
        return std::make_unique<Recorder>(*stream);
    }

    // A chunk in today's folder with one page view per domain, each starting at `start`.
    QString putToday(qint64 start, const QStringList& domains, const QString& rest = QStringLiteral("dev_1"))
    {
        QList<QByteArray> lines;
        for (const QString& domain : domains)
            lines.append(pageLine(start, domain));
        // The name carries the latest end in the chunk, here start + 60'000 since all its pages
        // start together. The folder is today's whatever `start` is, so `start` should fall on 10
        // January UTC, at most twelve hours before nowMs. Chunks with the same `start` need a
        // different `rest` to get different paths.
        const QString path = todayFolder + MemoryWebHistoryStorage::chunkName(start + 60'000, rest);
        storage_->putChunk(path, lines);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        clock_ = std::make_unique<ClockedPreferences>(nowMs);
        log_ = std::make_unique<LogService>([] { return nullptr; });
        logLines_.clear();
        log_->setSink([this](const QString& line) { logLines_.append(line); });
        storage_ = std::make_shared<MemoryWebHistoryStorage>();
        ids_ = std::make_unique<FakeSelectedIds>();
        ids_->accountId().add(QStringLiteral("acc-a"));
        // The time zone decides where one day folder ends and the next begins. Passing UTC puts
        // nowMs on 2026-01-10 whatever the zone of the machine running the tests.
        service_
            = std::make_unique<WebHistoryService>(storage_, *ids_, *log_, clock_->time, QTimeZone::utc());
    }

    void cleanup()
    {
        // The service was given *ids_, *log_ and the clock's time, so it goes first, while they
        // still exist.
        service_.reset();
        ids_.reset();
        storage_.reset();
        log_.reset();
        clock_.reset();
    }

    void noStreamWithoutAnAccount()
    {
        ids_->accountId().add(std::nullopt);
        QVERIFY(!request());
    }

    void rangeEndingBeforeTheLastEightDaysGivesOneEmptyList()
    {
        putToday(nowMs - hourMs, { QStringLiteral("a.com") });
        // The range ends on 1 January at noon, a day before the oldest folder an open range reads,
        // 2 January. The stream still emits one empty list and finishes, and storage is not asked
        // at all.
        const auto recorder = request(nowMs - 12 * dayMs, nowMs - 9 * dayMs);
        QVERIFY(recorder->isDone());
        QCOMPARE(recorder->values().size(), 1);
        QVERIFY(recorder->last().isEmpty());
        QVERIFY(storage_->listed.isEmpty());
    }

    void dayFoldersOfTheRange_data()
    {
        QTest::addColumn<std::optional<qint64>>("start");
        QTest::addColumn<std::optional<qint64>>("end");
        QTest::addColumn<QStringList>("days");
        // Nine folders in all: today's and the eight before it.
        QTest::newRow("open range: today down to eight days back")
            << std::optional<qint64>() << std::optional<qint64>()
            << QStringList { "2026-01-10", "2026-01-09", "2026-01-08", "2026-01-07", "2026-01-06",
                   "2026-01-05", "2026-01-04", "2026-01-03", "2026-01-02" };
        QTest::newRow("ending today")
            << std::optional<qint64>(nowMs - 2 * dayMs) << std::optional<qint64>(nowMs - hourMs)
            << QStringList { "2026-01-10", "2026-01-09", "2026-01-08" };
        QTest::newRow("ended yesterday reads today too")
            << std::optional<qint64>(nowMs - 2 * dayMs) << std::optional<qint64>(nowMs - dayMs)
            << QStringList { "2026-01-10", "2026-01-09", "2026-01-08" };
        // The folder of the day after the end is read as well. The end falls on 7 January, so
        // reading begins at the 8th and goes down to the 6th, the day of the start.
        QTest::newRow("ended three days ago stops at the next day")
            << std::optional<qint64>(nowMs - 4 * dayMs) << std::optional<qint64>(nowMs - 3 * dayMs)
            << QStringList { "2026-01-08", "2026-01-07", "2026-01-06" };
        // The start, 11 December, is cut to 2 January. The end falls on 3 January, and the
        // following day adds the 4th.
        QTest::newRow("start before the window is raised to it")
            << std::optional<qint64>(nowMs - 30 * dayMs) << std::optional<qint64>(nowMs - 7 * dayMs)
            << QStringList { "2026-01-04", "2026-01-03", "2026-01-02" };
    }

    void dayFoldersOfTheRange()
    {
        QFETCH(std::optional<qint64>, start);
        QFETCH(std::optional<qint64>, end);
        QFETCH(QStringList, days);
        const auto recorder = request(start, end);
        QVERIFY(recorder->isDone());
        QStringList expected;
        for (const QString& day : days)
            expected.append(QStringLiteral("web_history/v1/acc-a/") + day + QLatin1Char('/'));
        // Comparing whole lists also fixes the order, newest day first, and that a folder with
        // nothing in it is listed once.
        QCOMPARE(storage_->listed, expected);
        QCOMPARE(recorder->values().size(), 1);
        QVERIFY(recorder->last().isEmpty());
    }

    void chunkMaxEnd_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<qint64>>("maxEnd");
        // The first field is 9'999'999'999'999 minus the latest end: 9'999'999'999'999 -
        // 8'231'953'599'999 = 1'768'046'400'000, which is nowMs. A later end gives a smaller
        // number, so sorting by name puts the newest chunk first.
        QTest::newRow("three fields")
            << QStringLiteral("a/b/8231953599999_dev_1.jsonl.gz") << std::optional<qint64>(1'768'046'400'000);
        QTest::newRow("more fields") << QStringLiteral("8231953599999_dev_1_x.jsonl.gz")
                                     << std::optional<qint64>(1'768'046'400'000);
        QTest::newRow("first field of 12 characters")
            << QStringLiteral("a/823195359999_dev_1.jsonl.gz") << std::optional<qint64>();
        QTest::newRow("two fields") << QStringLiteral("a/8231953599999_dev.jsonl.gz")
                                    << std::optional<qint64>();
        QTest::newRow("wrong ending")
            << QStringLiteral("a/8231953599999_dev_1.json.gz") << std::optional<qint64>();
        // The first field still has 13 characters, so it is the letter and not the length that
        // rules it out.
        QTest::newRow("not a number")
            << QStringLiteral("a/82319535999x9_dev_1.jsonl.gz") << std::optional<qint64>();
        // Fields are counted in the last part of the path; the underscores of the folder must not
        // make up for missing ones.
        QTest::newRow("underscore in the folder only")
            << QStringLiteral("a_b_c/8231953599999.jsonl.gz") << std::optional<qint64>();
    }

    void chunkMaxEnd()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<qint64>, maxEnd);
        QCOMPARE(WebHistoryService::chunkMaxEnd(path), maxEnd);
    }

    void onlyChunksThatCanHoldTheRangeAreDownloaded()
    {
        const QString good = putToday(nowMs - hourMs, { QStringLiteral("a.com") });
        // The b.com visit itself lies inside the requested range. If one of the next three chunks
        // were downloaded it would show in the view, so their names alone must rule them out.
        const QByteArray chunk = MemoryWebHistoryStorage::chunkOf({ pageLine(nowMs - hourMs, "b.com") });
        storage_->put(todayFolder + QStringLiteral("823195359999_dev_1.jsonl.gz"), chunk);
        storage_->put(todayFolder + QStringLiteral("8231953599999_dev.jsonl.gz"), chunk);
        // Its latest record ended before the range starts.
        storage_->put(todayFolder + MemoryWebHistoryStorage::chunkName(nowMs - 3 * hourMs, "dev_2"), chunk);

        // The range starts at 10:00. The good chunk's name says 11:01 and the dev_2 name says
        // 09:00, an hour too early.
        const auto recorder = request(nowMs - 2 * hourMs);
        QCOMPARE(storage_->downloads, QStringList { good });
        QCOMPARE(domainsOf(recorder->last()), QStringList { "a.com" });
    }

    void malformedLinesAreSkippedAndOnlyTheFirstLogged()
    {
        QList<QByteArray> lines;
        for (int i = 0; i < 100; ++i)
            lines.append(pageLine(nowMs - hourMs, QStringLiteral("site%1.com").arg(i)));
        lines[10] = "{\"start\": 1, \"domain\":";
        lines[50] = "[1, 2]";
        // Blank lines go in after the two bad rows are set, so the indexes 10 and 50 still refer
        // to the original hundred. That leaves 100 - 2 = 98 records, and as their domains differ
        // none of them merge.
        lines.insert(20, "   ");
        lines.insert(30, QByteArray());
        const QString path = todayFolder + MemoryWebHistoryStorage::chunkName(nowMs - hourMs + 60'000);
        storage_->putChunk(path, lines);

        const auto recorder = request();
        QCOMPARE(recorder->last().size(), 98);
        QCOMPARE(logLines_.size(), 1);
        QVERIFY2(logLines_.first().contains(QStringLiteral("malformed row in ") + path),
            qPrintable(logLines_.first()));
    }

    void linesReadWithTheirJsonTypes()
    {
        // Both lines carry the same instant, an hour before nowMs. They differ in the `.0`, which
        // makes the first a floating-point number.
        storage_->putChunk(todayFolder + MemoryWebHistoryStorage::chunkName(nowMs),
            { QByteArray("{\"start\": 1768042800000.0, \"end\": 1768042860000, \"domain\": \"a.com\", "
                         "\"blocked\": \"true\", \"avatarId\": \"\", \"category\": 3}"),
                QByteArray("{\"start\": 1768042800000, \"end\": 1768042860000, \"domain\": \"b.com\", "
                           "\"blocked\": true, \"sessionId\": \"s1\"}") });
        const auto recorder = request(0);
        // The first line's start is not an integer: it reads as 0, outside the range.
        QCOMPARE(recorder->last().size(), 1);
        const WebHistoryRecord::Fields& b = recorder->last().first().fields();
        QCOMPARE(b.domain, QStringLiteral("b.com"));
        QVERIFY(b.blocked);
        QCOMPARE(b.sessionId, std::optional<QString>(QStringLiteral("s1")));
    }

    void eachBatchOfFiveEmitsOnce()
    {
        // Ends one minute apart give twelve different chunk names, and different domains keep the
        // visits from merging, so the size of a view equals the number of chunks read so far.
        for (int i = 0; i < 12; ++i)
            putToday(nowMs - hourMs - i * 60'000, { QStringLiteral("site%1.com").arg(i) });
        const auto recorder = request();
        QVERIFY(recorder->isDone());
        QList<qsizetype> sizes;
        for (const QList<WebHistoryRecord>& view : recorder->values())
            sizes.append(view.size());
        // Each view holds everything collected so far, not just the new batch: twelve chunks are
        // read as 5 + 5 + 2, giving 5, 10 and 12.
        QCOMPARE(sizes, (QList<qsizetype> { 5, 10, 12 }));
        // Latest end first: the chunk names sort newest first, and so does the view.
        QCOMPARE(recorder->last().first().fields().domain, QStringLiteral("site0.com"));
        QCOMPARE(recorder->last().last().fields().domain, QStringLiteral("site11.com"));
    }

    void visitsOfOneDayMergeIntoOneEntry()
    {
        putToday(nowMs - 2 * hourMs, { QStringLiteral("a.com"), QStringLiteral("b.com") }, "dev_1");
        putToday(nowMs - hourMs, { QStringLiteral("a.com") }, "dev_2");
        const auto recorder = request();
        QCOMPARE(domainsOf(recorder->last()), (QStringList { "a.com", "b.com" }));
        const WebHistoryRecord::Fields& merged = recorder->last().first().fields();
        // The two a.com visits come from different chunks. The entry spans from the earlier start,
        // 10:00, to the later end, 11:01, which also puts it ahead of b.com, ended at 10:01.
        QCOMPARE(merged.pages.size(), 2);
        QCOMPARE(merged.start, nowMs - 2 * hourMs);
        QCOMPARE(merged.end, nowMs - hourMs + 60'000);
    }

    void repeatedRequestAnswersFromTheCachesOnce()
    {
        putToday(nowMs - 2 * hourMs, { QStringLiteral("a.com") }, "dev_1");
        const auto first = request();
        const QStringList firstDownloads = storage_->downloads;

        const auto second = request();
        QVERIFY(second->isDone());
        // With nothing new in storage, the cached view is not followed by an identical second one.
        QCOMPARE(second->values().size(), 1);
        QCOMPARE(second->last(), first->last());
        QCOMPARE(storage_->downloads, firstDownloads);

        // Something new: the cached view, then the whole view once more.
        putToday(nowMs - hourMs, { QStringLiteral("b.com") }, "dev_2");
        const auto third = request();
        QCOMPARE(third->values().size(), 2);
        QCOMPARE(third->values().first(), first->last());
        QCOMPARE(domainsOf(third->last()), (QStringList { "b.com", "a.com" }));
        // Only the new chunk is fetched; the first one's records come from the cache.
        QCOMPARE(storage_->downloads.size(), firstDownloads.size() + 1);
    }

    void accountSwitchEmptiesTheCaches()
    {
        putToday(nowMs - hourMs, { QStringLiteral("a.com") });
        request();
        // Going to another account and back is enough: the second download shows that acc-a's
        // records were dropped, although acc-a is selected again when the request is made.
        ids_->accountId().add(QStringLiteral("acc-b"));
        ids_->accountId().add(QStringLiteral("acc-a"));
        const auto again = request();
        QCOMPARE(storage_->downloads.size(), 2);
        QCOMPARE(again->values().size(), 1);
        QCOMPARE(domainsOf(again->last()), QStringList { "a.com" });
    }

    void concurrentLoadsShareDownloads()
    {
        const QString path = putToday(nowMs - hourMs, { QStringLiteral("a.com") });
        Gate gate;
        // The held storage keeps the first load unfinished while the second starts, so the second
        // cannot be answered from a finished cache and has to join the download under way.
        storage_->hold = &gate;
        const auto one = request();
        const auto two = request();
        QCOMPARE(storage_->downloads, QStringList { path });
        gate.open();
        QVERIFY(one->isDone() && two->isDone());
        QCOMPARE(domainsOf(one->last()), QStringList { "a.com" });
        QCOMPARE(two->last(), one->last());
    }

    void failedDownloadsAreRetriedByTheNextLoad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // One byte over the limit once inflated. A run of spaces compresses well, so the excess
        // shows only while inflating.
        QTest::newRow("inflates past the cap")
            << MemoryWebHistoryStorage::chunkOf({ QByteArray(WebHistoryService::maxInflatedBytes + 1, ' ') })
            << QStringLiteral("too-large");
        QTest::newRow("not gzip") << QByteArray("{\"start\": 1}") << QStringLiteral("format-error");
        // A gzip file ends in an 8-byte trailer, so dropping 10 bytes removes that and the end of
        // the compressed data.
        QTest::newRow("truncated gzip")
            << MemoryWebHistoryStorage::chunkOf({ pageLine(nowMs - hourMs, "a.com") }).chopped(10)
            << QStringLiteral("format-error");
        // These bytes are not gzip either; getting `too-large` rather than `format-error` shows
        // that the size is checked first.
        QTest::newRow("larger than a chunk may be")
            << QByteArray(WebHistoryStorage::maxChunkBytes + 1, 'x') << QStringLiteral("too-large");
    }

    void failedDownloadsAreRetriedByTheNextLoad()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = todayFolder + MemoryWebHistoryStorage::chunkName(nowMs - hourMs);
        storage_->put(path, bytes);
        const auto first = request();
        QVERIFY(first->last().isEmpty());
        QCOMPARE(logLines_.size(), 1);
        QVERIFY2(logLines_.first().contains(QStringLiteral("download ") + path + QStringLiteral(" failed"))
                && logLines_.first().contains(reason),
            qPrintable(logLines_.first()));

        // The same path now holds a good chunk. Downloading it again shows that a failure is not
        // remembered as a finished download.
        storage_->putChunk(path, { pageLine(nowMs - 2 * hourMs, "a.com") });
        const auto second = request();
        QCOMPARE(storage_->downloads, (QStringList { path, path }));
        QCOMPARE(domainsOf(second->last()), QStringList { "a.com" });
    }

    void failedListingEndsTheLoadWithWhatWasCollected()
    {
        putToday(nowMs - hourMs, { QStringLiteral("a.com") });
        storage_->putChunk(QStringLiteral("web_history/v1/acc-a/2026-01-08/")
                + MemoryWebHistoryStorage::chunkName(nowMs - 2 * dayMs),
            { pageLine(nowMs - 2 * dayMs - hourMs, "old.com") });
        storage_->failingPrefixes.insert(QStringLiteral("web_history/v1/acc-a/2026-01-09/"));
        const auto recorder = request();
        QVERIFY(recorder->isDone());
        // Days are read newest first, so today's visit is collected before the 9th fails, and the
        // 8th with old.com is not reached. The two views are one more than the single view
        // accountSwitchEmptiesTheCaches() gets for one chunk when the listings succeed.
        QCOMPARE(recorder->values().size(), 2);
        QCOMPARE(domainsOf(recorder->last()), QStringList { "a.com" });
        QVERIFY(logLines_.first().contains(QStringLiteral("list web_history/v1/acc-a/2026-01-09/ failed")));
    }

    void listingFollowsPageTokens()
    {
        for (int i = 0; i < 230; ++i)
            storage_->put(todayFolder + QStringLiteral("junk-%1").arg(i, 3, 10, QLatin1Char('0')), "x");
        const QString path = putToday(nowMs - hourMs, { QStringLiteral("a.com") });
        const auto recorder = request(nowMs - 2 * hourMs);
        // The 230 junk names and the one chunk take three pages. The junk names lack the
        // `.jsonl.gz` ending, so they are listed but not downloaded.
        QCOMPARE(storage_->listed.count(todayFolder), 3);
        QCOMPARE(storage_->downloads, QStringList { path });
    }
};

QTEST_GUILESS_MAIN(TestWebHistoryService)
#include "test_web_history_service.moc"
