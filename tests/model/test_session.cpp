/*
 * Exercises Session through its whole course: reading it from a stored document, judging its
 * status, adding multipliers, charging tokens and writing it back. Reader tests edit a small valid
 * document, while the others build a Session straight from the fields they need. Time-dependent
 * calls are handed a fixed moment instead of reading the clock, so the results do not depend on
 * when the tests run.
 */
#include "foundation/log_service.h"
#include "model/avatar.h"
#include "model/session.h"
#include "support/foundation/document_edits.h"
#include "support/foundation/scoped_localisations.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;
using testing::with;
using testing::without;

namespace {
const Timestamp kNow(1'700'000'000, 0);

// Holds enough for a session that is not a placeholder. The counters, "paid" and
// "historicalMultipliers" are left out on purpose of the defaults: reader() checks what they read
// as. Each call builds a new map, so a row can change its copy freely.
DocumentMap validDocument()
{
    return DocumentMap { { "avatarId", "av1" }, { "deviceId", "d1" }, { "profileId", "p1" },
        { "userId", "u1" }, { "createdAt", Timestamp(1'699'990'000, 0) }, { "updatedAt", kNow },
        { "finished", false }, { "info", DocumentMap { { "profileMplr", 0.5 } } } };
}

Timestamp offset(double seconds)
{
    return Timestamp::fromMillisecondsSinceEpoch(kNow.toMillisecondsSinceEpoch() + qint64(seconds * 1000));
}

Session sessionWith(Session::Fields fields)
{
    return Session("s1", std::move(fields));
}

HistoricalMultiplier entry(double multiplier, qint64 createdSeconds)
{
    return HistoricalMultiplier(0, multiplier, "n", Timestamp(createdSeconds, 0));
}
} // namespace

class TestSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reader_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<double>("secondsOnline");

        QTest::newRow("plain") << validDocument() << false << 0.0;
        QTest::newRow("real rounded to one decimal")
            << with(validDocument(), "secondsOnline", 12.34) << false << 12.3;
        // 7.25 lies exactly halfway between two tenths and has an exact binary form, so this row
        // tells the rounding rules apart: half to even would give 7.2.
        QTest::newRow("text rounded half away from zero")
            << with(validDocument(), "secondsOnline", "7.25") << false << 7.3;
        // A counter that cannot be parsed falls back to 0 and leaves the session usable, unlike
        // the missing "info" and "finished" below, which turn it into a placeholder.
        QTest::newRow("text that is no number")
            << with(validDocument(), "secondsOnline", "abc") << false << 0.0;
        QTest::newRow("no info") << without(validDocument(), "info") << true << 0.0;
        QTest::newRow("no finished") << without(validDocument(), "finished") << true << 0.0;
        // A list element of the wrong kind spoils the whole session, while a map with a bad field
        // inside costs just that entry, as realStartTimeDropsOnlyThatEntry() shows.
        QTest::newRow("entry that is not a map")
            << with(validDocument(), "historicalMultipliers", DocumentList { 3 }) << true << 0.0;
    }

    void reader()
    {
        QFETCH(DocumentMap, document);
        QFETCH(bool, placeholder);
        QFETCH(double, secondsOnline);
        const Session session = Session::fromDocumentSnapshot("s1", document);
        QCOMPARE(session.isPlaceholder(), placeholder);
        // The flag and the "Error: " prefix must agree in both directions: a placeholder carries
        // its cause in the reason, and a session that was read must not look like one.
        QCOMPARE(session.fields().illegallyReason.startsWith("Error: "), placeholder);
        QCOMPARE(session.fields().secondsOnline, secondsOnline);
        if (!placeholder) {
            QCOMPARE(session.fields().illegally, false);
            QCOMPARE(session.fields().paid, std::nullopt);
            // The document's "info" holds "profileMplr" alone, so this is the neutral default for
            // a factor that was not stored.
            QCOMPARE(session.fields().info.concurrencyMplr(), 1.0);
            QVERIFY(session.forRequest().value("paid").isNull());
        }
    }

    // A stored null becomes the four-letter text "null", not an empty reason, so code that tests
    // the reason for emptiness sees it as filled.
    void storedNullReasonReadsAsText()
    {
        QCOMPARE(Session::fromDocumentSnapshot("s1", with(validDocument(), "illegallyReason", nullptr))
                     .fields()
                     .illegallyReason,
            QString("null"));
    }

    void realStartTimeDropsOnlyThatEntry()
    {
        const DocumentMap good { { "startTime", 3600 }, { "multiplier", "0.5" }, { "note", "x" },
            { "createdAt", kNow } };
        // 3600.0 is a whole number but a real, and the entry is refused for its type alone. The
        // multiplier, by contrast, may be text: "0.5" reads as 0.5.
        const DocumentList entries { good, with(good, "startTime", 3600.0) };
        QStringList lines;
        LogService::instance().setSink([&lines](const QString& line) { lines.append(line); });
        const Session session
            = Session::fromDocumentSnapshot("s1", with(validDocument(), "historicalMultipliers", entries));
        // The sink holds a reference to the local list, so it is taken out before the first check:
        // a failing QCOMPARE leaves the method at once, and a later log line would then write to a
        // list that is gone.
        LogService::instance().setSink({});
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains("className: HistoricalMultiplier"));
        QVERIFY(!session.isPlaceholder());
        QCOMPARE(session.fields().historicalMultipliers.size(), 1);
        QCOMPARE(session.fields().historicalMultipliers.first().multiplier(), 0.5);
    }

    void status_data()
    {
        QTest::addColumn<double>("updatedOffset");
        QTest::addColumn<SessionStatusEnum>("expected");
        QTest::newRow("59.9 s ago") << -59.9 << SessionStatusEnum::LIVE;
        // The limit itself already counts as offline: an update 59.9 s old is live, one of exactly
        // 60 s is not.
        QTest::newRow("60 s ago") << -60.0 << SessionStatusEnum::LIVE_OFFLINE;
        // An update time ahead of the given moment gives a negative age and still counts as live.
        QTest::newRow("30 s in the future") << 30.0 << SessionStatusEnum::LIVE;
    }

    void status()
    {
        QFETCH(double, updatedOffset);
        QFETCH(SessionStatusEnum, expected);
        QCOMPARE(sessionWith({ .updatedAt = offset(updatedOffset) }).getSessionStatus(kNow), expected);
        QCOMPARE(sessionWith({ .finished = true, .illegally = true }).getSessionStatus(kNow),
            SessionStatusEnum::FINISHED_ILLEGAL);
    }

    void appendingMultipliers()
    {
        const QTimeZone zone(3600);
        const QDateTime at(QDate(2026, 3, 2), QTime(10, 0, 20), zone);
        const Session first = sessionWith({}).addNewHistoricalMultiplier(at, 30, "rule", 1.0);
        QCOMPARE(first.fields().historicalMultipliers.size(), 1);
        // 35940 is 09:59:00 in seconds of the local day: 10:00:20 less 30 s is 09:59:50, cut to
        // the minute. In UTC it would be an hour less, since the zone is 3600 s ahead.
        QCOMPARE(first.fields().historicalMultipliers.first().startTime(), qint64(35940));

        // The multiplier and the text match the last entry, so nothing is added although the time
        // has moved on.
        const Session same = first.addNewHistoricalMultiplier(at.addSecs(10), 10, "rule", 1.0);
        QCOMPARE(same.fields().historicalMultipliers.size(), 1);

        // The third entry repeats the first one's value and is still kept, so a new entry is
        // measured against the latest one, not the whole history. All three fall within the same
        // minute, which does not merge them either.
        const Session changes = sessionWith({})
                                    .addNewHistoricalMultiplier(at, 0, "n", 0)
                                    .addNewHistoricalMultiplier(at.addSecs(10), 0, "n", 1)
                                    .addNewHistoricalMultiplier(at.addSecs(20), 0, "n", 0);
        QCOMPARE(changes.fields().historicalMultipliers.size(), 3);
        QCOMPARE(changes.getLastMultiplier(), 0.0);
        // A session with no multiplier history does not count as free.
        QVERIFY(!sessionWith({}).isFreeSession());
    }

    void recalculation_data()
    {
        QTest::addColumn<double>("otherSeconds");
        QTest::addColumn<double>("ownSeconds");
        QTest::addColumn<double>("onPoints");
        QTest::addColumn<double>("tokens");
        QTest::addColumn<bool>("changed");
        // 3000 s elsewhere and 1200 s here make 4200 s, which is 600 s over the 3600 s allowance.
        // Both charged rows work out at 300 s a token, hence 2.
        QTest::newRow("600 s over") << 3000.0 << 1200.0 << 600.0 << 2.0 << true;
        // The other session alone is 400 s over, but that is not charged here: the amount stops at
        // this session's own 1200 s.
        QTest::newRow("no free time left") << 4000.0 << 1200.0 << 1200.0 << 4.0 << true;
        QTest::newRow("within the free time") << 3000.0 << 500.0 << 0.0 << 0.0 << false;
    }

    void recalculation()
    {
        QFETCH(double, otherSeconds);
        QFETCH(double, ownSeconds);
        QFETCH(double, onPoints);
        QFETCH(double, tokens);
        QFETCH(bool, changed);
        // The same day is given for the whole week, so the result does not hang on the weekday the
        // session falls on.
        const Day day(3600, 18000, 0);
        const Avatar avatar(
            "av1", Avatar::Fields { .allowances = Allowances(day, day, day, day, day, day, day) });
        // One session has offline seconds and the other online seconds, so the expected totals
        // come out only if both kinds count towards the allowance.
        const Session other = sessionWith({ .secondsOffline = otherSeconds });
        const Session own = sessionWith({ .secondsOnline = ownSeconds });
        const Session result = own.recalculateSpentTokens(avatar, { other });
        QCOMPARE(result.fields().secondsOnPoints, onPoints);
        QCOMPARE(result.fields().timeInTokens, tokens);
        // A charge marks the session as unpaid; without one "paid" stays unset, which is a third
        // state beside true and false.
        QCOMPARE(result.fields().paid, changed ? std::optional<bool>(false) : std::nullopt);
        // Without an avatar there is no allowance to measure against, and the session comes back
        // equal to what it was.
        QCOMPARE(own.recalculateSpentTokens(std::nullopt, { other }), own);
    }

    void multiplierSummaries()
    {
        const Session varied = sessionWith({ .historicalMultipliers = { entry(0.5, 1), entry(1.0, 2) } });
        // The extra parentheses keep the comma inside the template arguments from splitting the
        // macro's arguments.
        QCOMPARE(varied.getHistoricalMultiplier(), (Tuple<QString, bool>("0.50 - 1.00", true)));
        const Session ones = sessionWith({ .historicalMultipliers = { entry(1.0, 1), entry(1.0, 2) } });
        // A history made up of nothing but 1.0 has no effect to show, so it gives a dash instead
        // of "1.00". With no history at all, the multiplier in the session's info is shown.
        QCOMPARE(ones.getHistoricalMultiplier(), (Tuple<QString, bool>(QString(QChar(0x2014)), false)));
        const Session none = sessionWith({ .info = SessionInfo(0.5) });
        QCOMPARE(none.getHistoricalMultiplier(), (Tuple<QString, bool>("0.50", false)));
    }

    void multiplierTexts()
    {
        const testing::ScopedLocalisations texts({ { "multiplier_field", "mult_x_off", "{} % off" },
            { "multiplier_field", "mult_x_time", "x{} time" }, { "multiplier_field", "mult_0", "free" } });
        // Below 1 the text gives the reduction, rounded to a whole percent: 1 - 0.333 is 66.7 %,
        // shown as 67. Above 1 it gives the factor without trailing zeros, and 0 has a text of its
        // own in place of "100 % off".
        QCOMPARE(entry(0.333, 1).getTextMultiplier(), QString("67 % off"));
        QCOMPARE(entry(0.25, 1).getTextMultiplier(), QString("75 % off"));
        QCOMPARE(entry(2.0, 1).getTextMultiplier(), QString("x2 time"));
        QCOMPARE(entry(1.5, 1).getTextMultiplier(), QString("x1.5 time"));
        QCOMPARE(entry(0, 1).getTextMultiplier(), QString("free"));
    }

    void tickFormLeavesOutStopAndCharge()
    {
        const Session session = sessionWith({ .finished = true, .paid = true });
        const DocumentMap tick = session.forTickRequest();
        QVERIFY(!tick.contains("finished"));
        QVERIFY(!tick.contains("paid"));
        const DocumentMap full = session.forRequest();
        // Lists compare element by element, so this fixes the order of the keys as well as their
        // names; a new or moved field in the writer has to be entered here too.
        QCOMPARE(full.keys(),
            QStringList({ "id", "avatarId", "createdAt", "deviceId", "discountedSeconds", "finished",
                "illegally", "illegallyReason", "info", "profileId", "secondsOffline", "secondsOnPoints",
                "secondsOnline", "timeInTokens", "updatedAt", "userId", "paid", "historicalMultipliers" }));
        QCOMPARE(full.value("finished"), DocumentValue(true));
    }

    void secondsSinceLastUpdateRoundsHalfAway()
    {
        // Half a second goes up: rounding half to even would give 2 here.
        QCOMPARE(sessionWith({ .updatedAt = kNow }).getSecondsSinceLastUpdate(offset(2.5)), 3.0);
        QCOMPARE(sessionWith({ .updatedAt = kNow }).getSecondsSinceLastUpdate(offset(2.4)), 2.0);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
