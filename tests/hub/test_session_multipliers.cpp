/*
 * Checks how used seconds are weighted, priced in tokens and split by calendar day. The multiplier
 * functions turn a mode, a child and a list of sessions into a SessionInfo; recalculateSpentTime()
 * applies such a SessionInfo to the seconds just passed and returns the counted time together with
 * a changed session. The tests feed these steps separately, so a wrong multiplier in one doesn't
 * spread to the others. Small builders supply objects that share the ids kid and m1, and the clock
 * stands at noon at the start of each row.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/current_time_zone.h"
#include "foundation/time_service.h"
#include "hub/session_multipliers.h"
#include "model/avatar.h"
#include "model/historical_multiplier.h"
#include "model/profile.h"
#include "model/session.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/scoped_localisations.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace zentavo;

namespace {

// Wednesday 4 March 2026, 12:00 UTC.
const QDateTime noon(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc());

// Both multipliers default to 1, so a row that leaves them out shows the effect of the mode or the
// sessions alone.
Avatar child(double multiplier = 1.0, double illegalMultiplier = 1.0, double rate = 5.0)
{
    Avatar::Fields f;
    f.name = QStringLiteral("Ann");
    f.multiplier = multiplier;
    f.illegalMultiplier = illegalMultiplier;
    f.tokenTimeRate = rate;
    return Avatar(QStringLiteral("kid"), f);
}

// allowConcurrency stands between the two multipliers, so mode(5, true, 2) sets the ordinary one
// to 5 and the illegal one to 2.
Profile mode(double multiplier = 1.0, bool allowConcurrency = true, double illegalMultiplier = 1.0)
{
    Profile::Fields f;
    f.name = QStringLiteral("School");
    f.multiplier = multiplier;
    f.illegalMultiplier = illegalMultiplier;
    f.allowConcurrency = allowConcurrency;
    return Profile(QStringLiteral("m1"), f);
}

// A session of the child; `history` are the multipliers of its entries, oldest first.
Session session(
    const QString& id, QList<double> history = { 1.0 }, bool finished = false, bool illegally = false)
{
    Session::Fields f;
    f.avatarId = QStringLiteral("kid");
    f.profileId = QStringLiteral("m1");
    f.finished = finished;
    f.illegally = illegally;
    // The session begins at 11:50 and was last updated at 11:59:40, which leaves the 20 seconds
    // until noon that the recalculateSpentTime() calls pass in.
    f.createdAt = Timestamp::fromDateTime(noon.addSecs(-600));
    f.updatedAt = Timestamp::fromDateTime(noon.addSecs(-20));
    qint64 minute = 0;
    // Entries start one minute apart from 11:50, as seconds since midnight: 42600, 42660 and so
    // on. An empty list gives a session without history.
    for (double multiplier : history)
        f.historicalMultipliers.append(HistoricalMultiplier(11 * 3600 + 50 * 60 + 60 * minute++, multiplier,
            QStringLiteral("regular"), Timestamp::fromDateTime(noon.addSecs(-600))));
    return Session(id, f);
}

} // namespace

class TestSessionMultipliers : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Declared in the order of construction, so that implicit destruction also takes multipliers_
    // before the TimeService it was built from.
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<SessionMultipliers> multipliers_;

private Q_SLOTS:
    // Qt Test calls this before each data row, not once per test function, so a row that moves the
    // clock doesn't affect the next one. The temporary directory is kept for the whole run.
    void init()
    {
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_.path());
        clock_ = std::make_unique<FakeClock>(noon.toMSecsSinceEpoch());
        time_ = std::make_unique<TimeService>(*prefs_);
        multipliers_ = std::make_unique<SessionMultipliers>(*time_);
    }

    void cleanup()
    {
        // Objects go in the reverse order of init(), each before the one it was built from.
        multipliers_.reset();
        time_.reset();
        clock_.reset();
        prefs_.reset();
        // The zone is set through a static call and outlives the objects above. Resetting it here
        // also covers a failed row, since QCOMPARE leaves the test function at once but cleanup()
        // still runs.
        CurrentTimeZone::reset();
    }

    void calculateMultiplier_data()
    {
        QTest::addColumn<Profile>("mode");
        QTest::addColumn<Avatar>("avatar");
        QTest::addColumn<QList<Session>>("sessions");
        QTest::addColumn<bool>("effective");
        QTest::addColumn<double>("profileMplr");
        QTest::addColumn<double>("concurrencyMplr");

        const QList<Session> one { session("a") };
        const QList<Session> two { session("a"), session("b") };
        // With nothing to apply the call reports failure, yet its body is still filled, here with
        // 1 and 1.
        QTest::newRow("no effects") << mode() << child() << one << false << 1.0 << 1.0;
        QTest::newRow("mode 0") << mode(0) << child() << one << true << 0.0 << 1.0;
        QTest::newRow("mode 0.5") << mode(0.5) << child() << one << true << 0.5 << 1.0;
        QTest::newRow("mode 2 times child 3") << mode(2) << child(3) << one << true << 6.0 << 1.0;
        // The -1 is replaced by 1 before multiplying, so the child's 2 is left: 1 * 2 = 2, not -2.
        QTest::newRow("negative counts as 1") << mode(-1) << child(2) << one << true << 2.0 << 1.0;
        QTest::newRow("two running, shared") << mode() << child() << two << true << 1.0 << 0.5;
        QTest::newRow("two running, sharing off") << mode(1, false) << child() << two << false << 1.0 << 1.0;
        QTest::newRow("finished session not running")
            << mode() << child() << QList<Session> { session("a"), session("b", { 1.0 }, true) } << false
            << 1.0 << 1.0;
        // The last history entry decides: a multiplier of 0 there means the session takes no
        // share, so "a" keeps the full 1.
        QTest::newRow("free session not running")
            << mode() << child() << QList<Session> { session("a"), session("b", { 0.0 }) } << false << 1.0
            << 1.0;
        QTest::newRow("session without history not running")
            << mode() << child() << QList<Session> { session("a"), session("b", {}) } << false << 1.0 << 1.0;
        // Session "b" began free, but its last entry is 2, so it counts and each of the three gets
        // a third. The mode's 2 is reported beside the share, not multiplied into it.
        QTest::newRow("three running")
            << mode(2) << child() << QList<Session> { session("a"), session("b", { 0.0, 2.0 }), session("c") }
            << true << 2.0 << 1.0 / 3;
    }

    void calculateMultiplier()
    {
        QFETCH(Profile, mode);
        QFETCH(Avatar, avatar);
        QFETCH(QList<Session>, sessions);
        QFETCH(bool, effective);
        QFETCH(double, profileMplr);
        QFETCH(double, concurrencyMplr);

        const Result<SessionInfo> result = SessionMultipliers::calculateMultiplier(mode, avatar, sessions);
        QCOMPARE(result.isSucceed(), effective);
        // The body is compared in the failing rows too. The third value, the illegal multiplier,
        // stays at 1; the rows leave it neutral in both mode and child.
        QCOMPARE(result.body(), std::optional<SessionInfo>(SessionInfo(profileMplr, concurrencyMplr, 1)));
    }

    void illegalMultiplierCountsEveryUnfinishedSession()
    {
        // The ordinary 5 and 7 must not show up, while the illegal 2 and 3 give 6. Session "a" has
        // no history and "b" ends with 0, yet both count here, unlike in calculateMultiplier().
        // The finished "c" is left out, so the share is 1/2.
        const Result<SessionInfo> result = SessionMultipliers::calculateIllegalMultiplier(mode(5, true, 2),
            child(7, 3), { session("a", {}), session("b", { 0.0 }), session("c", {}, true) });
        QVERIFY(result.isSucceed());
        QCOMPARE(result.message(), QStringLiteral("Multiply it"));
        QCOMPARE(result.body(), std::optional<SessionInfo>(SessionInfo(1, 0.5, 6)));

        const Result<SessionInfo> none
            = SessionMultipliers::calculateIllegalMultiplier(mode(), child(), { session("a") });
        QVERIFY(!none.isSucceed());
        QCOMPARE(none.message(),
            QStringLiteral("No effects from multipliers, allowConcurrency=true, activeSessions=1"));
    }

    void recalculateSpentTime_data()
    {
        QTest::addColumn<SessionInfo>("info");
        QTest::addColumn<bool>("illegally");
        QTest::addColumn<bool>("appInFront");
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("discounted");
        QTest::addColumn<double>("entryMultiplier");
        QTest::addColumn<QString>("entryNote");
        QTest::addColumn<SessionInfo>("newInfo");

        // The rows describe 20 passed seconds. Counted time is 20 times the entry's multiplier,
        // and discounted time is what that falls short of 20, but not below 0: a multiplier of 2
        // gives 40 and 0, one of 0.5 gives 10 and 10.
        QTest::newRow("mode 2") << SessionInfo(2, 1, 1) << false << false << 40.0 << 0.0 << 2.0
                                << QStringLiteral("regular: session") << SessionInfo(2, 1, 1);
        QTest::newRow("mode 0.5") << SessionInfo(0.5, 1, 1) << false << false << 10.0 << 10.0 << 0.5
                                  << QStringLiteral("regular: session") << SessionInfo(0.5, 1, 1);
        QTest::newRow("mode 0") << SessionInfo(0, 1, 1) << false << false << 0.0 << 20.0 << 0.0
                                << QStringLiteral("regular: session") << SessionInfo(0, 1, 1);
        QTest::newRow("shared by two") << SessionInfo(1, 0.5, 1) << false << false << 10.0 << 10.0 << 0.5
                                       << QStringLiteral("regular: session") << SessionInfo(1, 0.5, 1);
        // The illegal multiplier is shared like the ordinary one: 3 * 0.5 = 1.5, so 20 seconds
        // count as 30.
        QTest::newRow("illegal use, 3 shared by two")
            << SessionInfo(1, 0.5, 3) << true << false << 30.0 << 0.0 << 1.5
            << QStringLiteral("illegal: session") << SessionInfo(1, 0.5, 3);
        // Being in front overrides the multiplier of 2: nothing counts, all 20 seconds are
        // discounted, and the session's info goes back to a default SessionInfo.
        QTest::newRow("app in front") << SessionInfo(2, 1, 1) << false << true << 0.0 << 20.0 << 0.0
                                      << QStringLiteral("in front") << SessionInfo();
    }

    void recalculateSpentTime()
    {
        QFETCH(SessionInfo, info);
        QFETCH(bool, illegally);
        QFETCH(bool, appInFront);
        QFETCH(double, counted);
        QFETCH(double, discounted);
        QFETCH(double, entryMultiplier);
        QFETCH(QString, entryNote);
        QFETCH(SessionInfo, newInfo);

        // This has to be a named variable: an unnamed temporary would be destroyed at the
        // semicolon, before the call under test.
        const testing::ScopedLocalisations texts({
            { "historical_multiplier", "regular", "regular: {}" },
            { "historical_multiplier", "illegal", "illegal: {}" },
            { "historical_multiplier", "app_in_front", "in front" },
            { "global", "session", "Session" },
        });
        // No rule name is passed below, so the note falls back to the "session" text, which is
        // expected in lower case although the text is "Session".
        const Session before = session("a", { 1.0 }, false, illegally);
        const SessionMultipliers::Spent spent
            = multipliers_->recalculateSpentTime(info, before, 20, std::nullopt, appInFront);
        QCOMPARE(spent.counted, counted);
        QCOMPARE(spent.session.fields().discountedSeconds, discounted);
        QCOMPARE(spent.session.fields().info, newInfo);
        const HistoricalMultiplier entry = spent.session.fields().historicalMultipliers.last();
        QCOMPARE(entry.multiplier(), entryMultiplier);
        QCOMPARE(entry.note(), entryNote);
        // Twenty seconds before noon is 11:59:40, and the entry starts at the whole minute, 11:59.
        QCOMPARE(entry.startTime(), 11 * 3600 + 59 * 60);
    }

    void ruleNameAndFreeModeName()
    {
        const testing::ScopedLocalisations texts({
            { "historical_multiplier", "regular", "regular: {}" },
            { "historical_multiplier", "free_usage_mode_session", "Free Mode" },
        });
        const SessionMultipliers::Spent named = multipliers_->recalculateSpentTime(
            SessionInfo(2, 1, 1), session("a"), 20, QStringLiteral("Homework"), false);
        QCOMPARE(
            named.session.fields().historicalMultipliers.last().note(), QStringLiteral("regular: Homework"));

        // The SessionInfo is the same as above; the history ending in 0 is what selects the free
        // mode name. That name is put in lower case, while the rule name "Homework" keeps its
        // capital.
        const SessionMultipliers::Spent free = multipliers_->recalculateSpentTime(
            SessionInfo(2, 1, 1), session("a", { 0.0 }), 20, std::nullopt, false);
        QCOMPARE(
            free.session.fields().historicalMultipliers.last().note(), QStringLiteral("regular: free mode"));
    }

    void timeToTokens_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("priced");
        QTest::addColumn<double>("tokens");

        QTest::newRow("5 minutes a token") << 5.0 << true << 2.0;
        QTest::newRow("zero rate") << 0.0 << false << 0.0;
        QTest::newRow("negative rate") << -5.0 << false << 0.0;
    }

    void timeToTokens()
    {
        QFETCH(double, rate);
        QFETCH(bool, priced);
        QFETCH(double, tokens);

        // 600 seconds are 10 minutes, which at 5 minutes a token make 2 tokens.
        const Session paid = session("a").copyWith({ .secondsOnPoints = 600 });
        const Result<double> result = SessionMultipliers::timeToTokens(child(1, 1, rate), paid);
        QCOMPARE(result.isSucceed(), priced);
        // value_or(0) lets a failed result pass with no body or with a body of 0.
        QCOMPARE(result.body().value_or(0), tokens);
        if (!priced)
            QCOMPARE(result.message(), QStringLiteral("spent time can not be recalculate"));
    }

    void dayChanged_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("createdAt");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("changed");

        // 22:30 UTC is 23:30 in Berlin, still 3 March. An hour later Berlin is at 00:30 on 4 March
        // while UTC remains on the 3rd, so both Berlin rows would give the opposite answer if the
        // dates were compared in UTC.
        const QDateTime lateUtc(QDate(2026, 3, 3), QTime(22, 30), QTimeZone::utc());
        QTest::newRow("same day in UTC") << "UTC" << noon.addSecs(-3600) << noon << false;
        QTest::newRow("past midnight in UTC") << "UTC" << lateUtc << noon << true;
        QTest::newRow("same day in Berlin") << "Europe/Berlin" << lateUtc.addSecs(3600) << noon << false;
        QTest::newRow("new day in Berlin, not yet in UTC")
            << "Europe/Berlin" << lateUtc << lateUtc.addSecs(3600) << true;
    }

    void dayChanged()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, createdAt);
        QFETCH(QDateTime, now);
        QFETCH(bool, changed);

        CurrentTimeZone::setZone(QTimeZone(zone.toUtf8()));
        clock_->setNow(now.toMSecsSinceEpoch());
        const Session started = session("a").copyWith({});
        // Only createdAt is replaced; updatedAt stays on 4 March. The row "past midnight in UTC"
        // expects a change although updatedAt and now share a date, so the creation day is what
        // counts.
        Session::Fields f = started.fields();
        f.createdAt = Timestamp::fromDateTime(createdAt);
        QCOMPARE(multipliers_->dayChanged(Session(QStringLiteral("a"), f)), changed);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here
// after it, or the link fails.
QTEST_GUILESS_MAIN(TestSessionMultipliers)
#include "test_session_multipliers.moc"
