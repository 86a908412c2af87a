/*
 * Checks how a day's summary is read from a stored document, which values are tolerated and which
 * make the read throw, and how it picks out the avatars it names. The tests start from one
 * complete document and change or remove a single entry, so a failure points at that entry.
 */
#include "model/avatar.h"
#include "model/daily_summary.h"
#include "support/foundation/document_edits.h"

#include <QTest>

using namespace zentavo;
using testing::with;
using testing::without;

namespace {
DocumentMap reward(double tokens)
{
    return DocumentMap { { "bancBalance", 0 }, { "gems", 1 }, { "poketMoney", 0.5 }, { "tokens", tokens } };
}

// Number forms are mixed on purpose: a fraction, digits in text, and a list where a count is
// expected. Steps and the last session are left out to exercise their defaults.
DocumentMap summary()
{
    return DocumentMap { { "linkedSmartIds", DocumentList { "av_a1" } },
        { "avatarMap", DocumentMap { { "a2", "Bo" }, { "a1", "Al" } } }, { "deviceMap", DocumentMap {} },
        { "profileMap", DocumentMap {} }, { "date", Timestamp(1'700'000'000, 0) }, { "countOfSessions", 2 },
        { "earned", reward(3) }, { "spent", reward(1) }, { "start", reward(10) }, { "spentSeconds", 90.9 },
        { "secondsOnPoints", "30" },
        { "activities",
            DocumentMap {
                { "completed", DocumentList { "x", "y", "z" } }, { "created", 4 }, { "opening", "2" } } } };
}
} // namespace

class TestDailySummary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reader()
    {
        const DailySummary read = DailySummary::fromDocumentSnapshot("day1", summary());
        const DailySummary::Fields& f = read.fields();
        QCOMPARE(read.id(), QString("day1"));
        // A list of completed activities is reduced to its length, 3; the text "2" is read as a
        // number, and the count that isn't stored becomes 0.
        QCOMPARE(f.activities, DailySummaryActivities(3, 4, 2, 0));
        // The fraction is cut off and not rounded, so 90.9 seconds become 90.
        QCOMPARE(f.spentSeconds, qint64(90));
        QCOMPARE(f.secondsOnPoints, qint64(30));
        QCOMPARE(f.earned.tokens(), 3.0);
        QCOMPARE(f.steps, StepsReward());
        QCOMPARE(f.lastSessionFinished, std::nullopt);
        QVERIFY(read.toString().startsWith(
            "DailySummary{id: day1, activities: DailySummaryActivities{completed: 3"));
    }

    void storedStepsRead()
    {
        const DocumentMap steps { { "totalSteps", 1200 }, { "convertedSteps", 1000 }, { "tokens", 2 } };
        QCOMPARE(
            DailySummary::fromDocumentSnapshot("d", with(summary(), "steps", steps)).fields().steps.tokens(),
            qint64(2));
        // A stored null is treated like an absent entry.
        QCOMPARE(DailySummary::fromDocumentSnapshot("d", with(summary(), "steps", nullptr)).fields().steps,
            StepsReward());
    }

    // Each row must throw, not fall back to a default. Strictness differs by field: the session
    // count refuses even 2.0, while the seconds above accept 90.9 and "30" but have to be present.
    void unreadable_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::newRow("no activities") << without(summary(), "activities");
        QTest::newRow("no date") << without(summary(), "date");
        QTest::newRow("sessions as a real") << with(summary(), "countOfSessions", 2.0);
        QTest::newRow("seconds no number") << with(summary(), "spentSeconds", "soon");
        QTest::newRow("seconds absent") << without(summary(), "secondsOnPoints");
        QTest::newRow("completed not a list")
            << with(summary(), "activities", DocumentMap { { "completed", 3 } });
        QTest::newRow("smart ids with a number") << with(summary(), "linkedSmartIds", DocumentList { 1 });
        QTest::newRow("last device a number") << with(summary(), "lastSessionDeviceId", 5);
        QTest::newRow("steps a list") << with(summary(), "steps", DocumentList {});
    }

    void unreadable()
    {
        QFETCH(DocumentMap, document);
        QVERIFY_THROWS_EXCEPTION(std::exception, DailySummary::fromDocumentSnapshot("d", document));
    }

    // The order follows the list passed in, not the stored map, which names a2 before a1. Avatar
    // a3 isn't in the map and is left out.
    void avatarsNamedInListOrder()
    {
        const QList<Avatar> avatars { Avatar("a1", {}), Avatar("a3", {}), Avatar("a2", {}) };
        const QList<Avatar> named = DailySummary::fromDocumentSnapshot("d", summary()).getAvatar(avatars);
        QCOMPARE(named.size(), 2);
        QCOMPARE(named.at(0).id(), QString("a1"));
        QCOMPARE(named.at(1).id(), QString("a2"));
    }
};

QTEST_GUILESS_MAIN(TestDailySummary)
#include "test_daily_summary.moc"
