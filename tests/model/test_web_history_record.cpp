/*
 * Tests how one line of web history becomes a record, which records belong in one group and how a
 * group is merged into a single record with a list of pages. Two builders supply the input: line()
 * makes a complete map from a start and an end, and visit() turns such a map into a record of one
 * minute. Times are milliseconds since the epoch, while durations come out in whole seconds.
 */
#include "foundation/json_codec.h"
#include "model/web_history_record.h"
#include "support/foundation/document_edits.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;
using testing::with;

namespace {
// 10:00 UTC on 7 March 2024.
const qint64 kTen = QDateTime(QDate(2024, 3, 7), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch();
constexpr qint64 kMinute = 60'000;

DocumentMap line(qint64 start, qint64 end)
{
    return DocumentMap { { "start", start }, { "end", end }, { "url", "https://news.example/a" },
        { "title", "A" }, { "domain", "news.example" }, { "userId", "u1" }, { "deviceId", "d1" },
        { "modeId", "m1" }, { "avatarId", "av1" }, { "sessionId", "s1" } };
}

// Covers the minute that starts the given time after ten: 5 gives 10:05 to 10:06. An empty
// category is left out of the map, so the record has none.
WebHistoryRecord visit(qint64 minutesAfterTen, bool blocked = false, const QString& category = {})
{
    DocumentMap map = line(kTen + minutesAfterTen * kMinute, kTen + (minutesAfterTen + 1) * kMinute);
    map.insert("blocked", blocked);
    if (!category.isEmpty())
        map.insert("category", category);
    return WebHistoryRecord::fromJson(map);
}
} // namespace

class TestWebHistoryRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readingALine()
    {
        // The codec keeps 3.0 a real, which is no time.
        const DocumentMap parsed
            = JsonCodec::parse(R"({"start": 3, "end": 5000.0, "url": 7, "blocked": "true",
            "category": "", "avatarId": null, "domain": "x.example"})")
                  .toMap();
        // Values of the wrong type are replaced one by one and the line is still read: the real
        // end becomes 0, the numeric url an empty text and the text "true" a false. An empty
        // category and a null avatar become no value, whereas the absent user id becomes an empty
        // text.
        const WebHistoryRecord record = WebHistoryRecord::fromJson(parsed);
        QCOMPARE(record.fields().start, qint64(3));
        QCOMPARE(record.fields().end, qint64(0));
        QCOMPARE(record.fields().pages, (QList<WebHistoryPage> { WebHistoryPage(3, 0, "", "") }));
        QCOMPARE(record.fields().blocked, false);
        QCOMPARE(record.fields().category, std::nullopt);
        QCOMPARE(record.fields().avatarId, std::nullopt);
        QCOMPARE(record.fields().userId, QString());
        QCOMPARE(record.fields().domain, QString("x.example"));
    }

    void groupKey_data()
    {
        QTest::addColumn<DocumentMap>("first");
        QTest::addColumn<DocumentMap>("second");
        QTest::addColumn<bool>("sameGroup");
        const QTimeZone kyiv("Europe/Kyiv");
        // 23:59 and 00:01 in Kyiv (UTC+2 in March).
        const qint64 late = QDateTime(QDate(2024, 3, 7), QTime(23, 59), kyiv).toMSecsSinceEpoch();
        // Two minutes later but on the next local day. In UTC the two are 21:59 and 22:01 of the
        // same date, so a key built without the zone would join them.
        const qint64 early = QDateTime(QDate(2024, 3, 8), QTime(0, 1), kyiv).toMSecsSinceEpoch();
        DocumentMap noAvatar = line(kTen, kTen + 1);
        noAvatar.remove("avatarId");
        QTest::newRow("avatar null or absent") << with(noAvatar, "avatarId", nullptr) << noAvatar << true;
        QTest::newRow("either side of local midnight")
            << line(late, late + 1000) << line(early, early + 1000) << false;
        QTest::newRow("another session")
            << line(kTen, kTen + 1) << with(line(kTen, kTen + 1), "sessionId", "s2") << false;
    }

    void groupKey()
    {
        QFETCH(DocumentMap, first);
        QFETCH(DocumentMap, second);
        QFETCH(bool, sameGroup);
        const QTimeZone kyiv("Europe/Kyiv");
        QCOMPARE(WebHistoryRecord::fromJson(first).groupKey(kyiv)
                == WebHistoryRecord::fromJson(second).groupKey(kyiv),
            sameGroup);
    }

    void groupKeyText()
    {
        DocumentMap noAvatar = line(kTen, kTen + 1);
        noAvatar.remove("avatarId");
        // The missing avatar leaves its place empty between two bars, so the parts after it do not
        // shift. Month and day have no leading zeros.
        QCOMPARE(WebHistoryRecord::fromJson(noAvatar).groupKey(QTimeZone::utc()),
            QString("u1||m1|d1|s1|news.example|2024-3-7"));
    }

    void merging()
    {
        // The visits are given out of order, at 10:00, 10:05 and 10:02, so the order of the pages
        // below, newest first, cannot come from the input.
        const WebHistoryRecord merged
            = WebHistoryRecord::merge({ visit(0, false, "social"), visit(5, false), visit(2, true, "news") });
        QCOMPARE(merged.fields().pages.size(), 3);
        QCOMPARE(merged.fields().pages.at(0).start(), kTen + 5 * kMinute);
        QCOMPARE(merged.fields().pages.at(1).start(), kTen + 2 * kMinute);
        QCOMPARE(merged.fields().pages.at(2).start(), kTen);
        QCOMPARE(merged.fields().start, kTen);
        QCOMPARE(merged.fields().end, kTen + 6 * kMinute);
        // One blocked visit is enough to mark the whole group, although the other two were not.
        QVERIFY(merged.fields().blocked);
        // Neither the first visit passed in, "social", nor the latest one, which has no category,
        // decides this.
        QCOMPARE(merged.fields().category, std::optional<QString>("news"));
        // Three pages of 60 s each; the gaps between them do not count, or the span from 10:00 to
        // 10:06 would give 360.
        QCOMPARE(merged.durationInSeconds(), qint64(180));
        QVERIFY_THROWS_EXCEPTION(std::exception, WebHistoryRecord::merge({}));
    }

    void duration_data()
    {
        QTest::addColumn<QList<qint64>>("pageSpans"); // start, end pairs
        QTest::addColumn<qint64>("seconds");
        // Each page lasts 1999 ms and counts as 1 s. Adding the milliseconds first would give 3998
        // ms and so 3 s.
        QTest::newRow("remainders dropped page by page")
            << QList<qint64> { 0, 1999, 5000, 6999 } << qint64(2);
        // An end of 0 lies before the start, and the page counts as 0 instead of taking a huge
        // negative time off the other page's 4 s.
        QTest::newRow("a page without an end counts 0") << QList<qint64> { kTen, 0, 0, 4000 } << qint64(4);
        QTest::newRow("an end before the start counts 0") << QList<qint64> { 5000, 1000 } << qint64(0);
    }

    void duration()
    {
        QFETCH(QList<qint64>, pageSpans);
        QFETCH(qint64, seconds);
        QList<WebHistoryRecord> records;
        // Takes the numbers two at a time; the bound drops a last start that has no end.
        for (qsizetype i = 0; i + 1 < pageSpans.size(); i += 2)
            records.append(WebHistoryRecord::fromJson(line(pageSpans[i], pageSpans[i + 1])));
        QCOMPARE(WebHistoryRecord::merge(records).durationInSeconds(), seconds);
    }

    void lookUps()
    {
        const WebHistoryRecord record = visit(0);
        const QMap<QString, QString> names { { "d1", "Desk" }, { "m1", "School" } };
        QCOMPARE(record.getDevice(names), std::optional<QString>("Desk"));
        QCOMPARE(record.getProfile(names), std::optional<QString>("School"));
        // The map has no entry for "av1", and the lookup then gives no value instead of the id or
        // an empty name.
        QCOMPARE(record.getAvatar(names), std::nullopt);
        QCOMPARE(record.startDate(), Timestamp::fromMillisecondsSinceEpoch(kTen));
    }
};

QTEST_GUILESS_MAIN(TestWebHistoryRecord)
#include "test_web_history_record.moc"
