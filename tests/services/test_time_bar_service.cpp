/*
 * Tests the time arithmetic behind a child's time bar and the choice of the one state shown on the
 * child's card. Builders in the unnamed namespace make avatars, sessions, modes and rules around a
 * fixed noon, where a FakeClock starts each test. The allowance tests pass these objects to
 * TimeBarService and compare seconds, percentages and texts. The card tests start from a
 * HeaderCase that yields ALL_GOOD, let a tweak change it and compare the resulting type, which
 * shows what triggers a state and what outranks it.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/enum_traits.h"
#include "foundation/int_extensions.h"
#include "foundation/time_service.h"
#include "model/avatar.h"
#include "model/calendar.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/session.h"
#include "services/temporary_rule_names.h"
#include "services/time_bar_service.h"
#include "support/foundation/fake_clock.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <functional>
#include <memory>

using namespace zentavo;

namespace {

// Wednesday 4 March 2026, 12:00 UTC.
const QDateTime noon(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc());

// Negative values lie before noon; -12 * 3600 is midnight at the start of the same day.
Timestamp at(qint64 secondsFromNoon)
{
    return Timestamp::fromDateTime(noon.addSecs(secondsFromNoon));
}

Allowances everyDay(qint64 limit, qint64 max, qint64 warning)
{
    const Day d(limit, max, warning);
    return Allowances(d, d, d, d, d, d, d);
}

// Limits are in seconds and the rate is in minutes per token: 10 tokens at 5.0 buy 3000 s on top
// of the free limit. The maximum covers free and bought time together.
Avatar child(qint64 limit, qint64 max, double rate = 5.0, qint64 debitTokens = 0, qint64 warning = 300)
{
    Avatar::Fields f;
    f.allowances = everyDay(limit, max, warning);
    f.tokenTimeRate = rate;
    f.debitTokens = debitTokens;
    return Avatar(QStringLiteral("kid"), f);
}

// Builds a session last updated at the given offset. The start is the update time less whole
// seconds, so 3599.9 s starts 3599 s earlier, while secondsOnline keeps the fraction.
Session used(double seconds, const QString& modeId = QStringLiteral("m1"), qint64 updatedFromNoon = 0)
{
    Session::Fields f;
    f.avatarId = QStringLiteral("kid");
    f.deviceId = QStringLiteral("dev1");
    f.profileId = modeId;
    f.secondsOnline = seconds;
    f.createdAt = at(updatedFromNoon - static_cast<qint64>(seconds));
    f.updatedAt = at(updatedFromNoon);
    return Session(QStringLiteral("s-") + modeId, f);
}

Profile dailyMode(qint64 limit = 7200, qint64 warning = 300,
    const QString& start = QStringLiteral("08:00:00"), const QString& end = QStringLiteral("20:00:00"))
{
    Profile::Fields f;
    f.linkedSmartIds = { QStringLiteral("avat_kid") };
    f.allowances = everyDay(limit, limit, warning);
    // TimeSlot takes the end before the start, the reverse of this function's own parameters.
    f.timeSlots = { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" }, end, "", start) };
    return Profile(QStringLiteral("m1"), f);
}

// The name is more than a label: a RESTRICTED rule named userBlocked blocks the child, while the
// same kind of rule named Homework blocks the mode. It doubles as the id, and the rule's one
// avatar is kid.
ModeRule rule(const QString& name, ModeRuleType type, qint64 priority, QStringList modes,
    QList<Calendar> calendars, QStringList devices = { "ALL" }, qint64 warning = 0,
    QList<ModeRule::Exclusion> exclusions = {})
{
    ModeRule::Fields f;
    f.id = name;
    f.name = name;
    f.ruleType = type;
    f.priority = priority;
    f.modes = std::move(modes);
    f.avatars = { QStringLiteral("kid") };
    f.devices = std::move(devices);
    f.calendars = std::move(calendars);
    f.warning = warning;
    f.excludeCalendars = std::move(exclusions);
    return ModeRule(f);
}

// Begins a day before noon, so the calendar is already running at the test's present.
Calendar daily(std::optional<Timestamp> end = std::nullopt)
{
    return Calendar::instanceDaily(Timestamp::fromDateTime(noon.addDays(-1)), end);
}

ModeRule accessPass(qint64 secondsToEnd, qint64 warning = 300)
{
    return rule(TemporaryRuleNames::accessPass, ModeRuleType::ALLOWED, 2, { "m1" },
        { daily(at(secondsToEnd)) }, { "ALL" }, warning);
}

// With tracking unset, a device that is not a child device counts as untracked; setting tracking
// to true overrides that.
Device pc(bool childDevice, std::optional<bool> tracking = std::nullopt)
{
    Device::Fields f;
    f.childDevice = childDevice;
    f.enableTimeTracking = tracking;
    return Device(QStringLiteral("dev1"), QStringLiteral("PC"), f);
}

// Everything the card state reads; the base case is a running session with time to spare.
struct HeaderCase {
    Avatar avatar = child(3600, 18000);
    QList<Session> sessions { used(600) };
    std::optional<Profile> mode = dailyMode();
    std::optional<Session> last = used(600);
    double balance = 10;
    std::optional<Device> device = Device(QStringLiteral("dev1"), QStringLiteral("PC"));
    QList<ModeRule> rules;
    QList<UserCardHeaderType> ignore;

    void useSeconds(double seconds)
    {
        sessions = { used(seconds) };
        last = sessions.first();
    }
};

using Tweak = std::function<void(HeaderCase&)>;

} // namespace

// addColumn() and QFETCH carry a Tweak as a metatype, which this declares. The macro has to stand
// at global scope, hence after the unnamed namespace closes.
Q_DECLARE_METATYPE(Tweak)

class TestTimeBarService : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<TimeBarService> bar_;

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->path());
        // The clock is not handed to TimeService, yet the figures follow it: the test of the
        // time-left texts moves it with setNow() after everything is built.
        clock_ = std::make_unique<FakeClock>(noon.toMSecsSinceEpoch());
        time_ = std::make_unique<TimeService>(*prefs_);
        bar_ = std::make_unique<TimeBarService>(*time_);
    }

    void cleanup()
    {
        // Reverse of init(): bar_ was built from time_, time_ from prefs_, and prefs_ was
        // initialized with the path of dir_.
        bar_.reset();
        time_.reset();
        clock_.reset();
        prefs_.reset();
        dir_.reset();
    }

    void timeLeftToday_data()
    {
        // A qint64 column takes values of exactly that type, hence the LL on the numbers below; a
        // plain int would fail the type check at run time.
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("debit");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("usedSeconds");
        QTest::addColumn<qint64>("timeLeft");
        QTest::addColumn<qint64>("mostTimeLeft");

        // 1800 s of free time remain and 10 tokens at 5 minutes buy 3000 s, together 4800 s. Up to
        // the maximum there are 18000 - 1800 = 16200 s.
        QTest::newRow("free time first, then tokens")
            << 3600LL << 18000LL << 5.0 << 0LL << 10.0 << 1800.0 << 4800LL << 16200LL;
        // 1400 s of token time are already used, yet the 10 tokens still buy the full 3000 s: the
        // balance is taken as what remains after spending.
        QTest::newRow("token time partly used")
            << 3600LL << 18000LL << 5.0 << 0LL << 10.0 << 5000.0 << 3000LL << 13000LL;
        QTest::newRow("free time gone, no balance")
            << 3600LL << 18000LL << 5.0 << 0LL << 0.0 << 3600.0 << 0LL << 14400LL;
        QTest::newRow("debit tokens count with the balance")
            << 3600LL << 18000LL << 5.0 << 4LL << 6.0 << 1800.0 << 4800LL << 16200LL;
        QTest::newRow("maximum equals limit, time left")
            << 3600LL << 3600LL << 5.0 << 0LL << 10.0 << 1800.0 << 1800LL << 1800LL;
        QTest::newRow("maximum equals limit, used up")
            << 3600LL << 3600LL << 5.0 << 0LL << 10.0 << 3600.0 << 0LL << 0LL;
        // The balance would buy 100000 s, but without free time 64800 s is the most for the day.
        QTest::newRow("what the balance buys is capped")
            << 0LL << 86400LL << 5.0 << 0LL << 100000.0 / 300 << 0.0 << 64800LL << 64800LL;
        // The cap covers the whole day and not each purchase: after 64800 s nothing is left,
        // though the maximum is 86400.
        QTest::newRow("the whole token allowance is capped")
            << 0LL << 86400LL << 5.0 << 0LL << 100000.0 / 300 << 64800.0 << 0LL << 0LL;
        QTest::newRow("a fractional rate is not cut")
            << 3600LL << 18000LL << 2.5 << 0LL << 10.0 << 3600.0 << 1500LL << 14400LL;
        QTest::newRow("negative balance buys nothing")
            << 3600LL << 18000LL << 5.0 << 0LL << -10.0 << 1800.0 << 1800LL << 16200LL;
        // 3599.9 s count as 3599, which leaves 1 s where rounding would leave none.
        QTest::newRow("fractions of used seconds are cut")
            << 3600LL << 3600LL << 5.0 << 0LL << 0.0 << 3599.9 << 1LL << 1LL;
    }

    void timeLeftToday()
    {
        QFETCH(qint64, limit);
        QFETCH(qint64, max);
        QFETCH(double, rate);
        QFETCH(qint64, debit);
        QFETCH(double, balance);
        QFETCH(double, usedSeconds);
        QFETCH(qint64, timeLeft);
        QFETCH(qint64, mostTimeLeft);

        // The first of the pair is usable with the present tokens, the second is the most that
        // further tokens could raise it to.
        const auto result
            = bar_->getTimeLeftToday(child(limit, max, rate, debit), { used(usedSeconds) }, balance);
        QCOMPARE(result.first, timeLeft);
        QCOMPARE(result.second, mostTimeLeft);
    }

    void timeBar_data()
    {
        // Both progress columns are percentages of the whole bar. In the first row the bar is 3600
        // s free plus 3000 s of tokens, so the 1800 s left fill 1800 * 100 / 6600, about 27.3
        // percent.
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("usedSeconds");
        QTest::addColumn<double>("baseProgress");
        QTest::addColumn<double>("tokenProgress");
        QTest::addColumn<qint64>("tokenLeft");
        QTest::addColumn<bool>("warning");

        // L 3600, M 18000 throughout.
        QTest::newRow("half the free time used")
            << 5.0 << 10.0 << 1800.0 << 1800 * 100.0 / 6600 << 3000 * 100.0 / 6600 << 3000LL << false;
        // Here 2.5 minutes become 2, unlike in getTimeLeftToday(): 10 tokens give 1200 s, the bar
        // is 4800 s long, and 1800 s of it are 37.5 percent.
        QTest::newRow("rate cut to whole minutes")
            << 2.5 << 10.0 << 1800.0 << 37.5 << 25.0 << 1200LL << false;
        QTest::newRow("negative balance gives no token time")
            << 5.0 << -5.0 << 1800.0 << 50.0 << 0.0 << 0LL << false;
        // 600 s left raise the flag although child() sets a warning of 300 s, so that setting
        // alone does not decide it. The 1800 s without tokens in the row above do not raise it.
        QTest::newRow("little free time and no tokens warns")
            << 5.0 << 0.0 << 3000.0 << 600 * 100.0 / 3600 << 0.0 << 0LL << true;
        // Once the free time is gone, the bar is the 5000 s used plus the 3000 s still to be had,
        // so tokens fill 37.5 percent.
        QTest::newRow("tokens partly used")
            << 5.0 << 10.0 << 5000.0 << 0.0 << 3000 * 100.0 / 8000 << 3000LL << false;
    }

    void timeBar()
    {
        QFETCH(double, rate);
        QFETCH(double, balance);
        QFETCH(double, usedSeconds);
        QFETCH(double, baseProgress);
        QFETCH(double, tokenProgress);
        QFETCH(qint64, tokenLeft);
        QFETCH(bool, warning);

        const DocumentMap figures = bar_->getTotalTimeDailyAllowance(
            child(3600, 18000, rate), std::nullopt, std::nullopt, { used(usedSeconds, "other") }, balance);
        // This order is not alphabetical, so the comparison also fixes the order in which the map
        // gives its keys.
        QCOMPARE(figures.keys(),
            QStringList({ "totalUsedTime", "baseTimeProgress", "tokenTimeProgress", "lockedTimeProgress",
                "baseTimeText", "tokenTimeText", "totalUsedTimeText", "isLessTimeRemainWarning" }));
        QCOMPARE(figures.value("totalUsedTime"), DocumentValue(static_cast<qint64>(usedSeconds)));
        // qFuzzyCompare() is relative and does not work against 0, which some rows expect; adding
        // 1 to both sides avoids that.
        QVERIFY(qFuzzyCompare(1 + figures.value("baseTimeProgress").toDouble(), 1 + baseProgress));
        QVERIFY(qFuzzyCompare(1 + figures.value("tokenTimeProgress").toDouble(), 1 + tokenProgress));
        QCOMPARE(figures.value("lockedTimeProgress"), DocumentValue(0.0));
        QCOMPARE(figures.value("tokenTimeText").toString(), IntExtensions::formatSecondsToHm(tokenLeft));
        QCOMPARE(figures.value("isLessTimeRemainWarning"), DocumentValue(warning));
    }

    void theTimeLeftTextsNeverExceedWhatIsLeftOfToday_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<double>("balance");
        QTest::addColumn<qint64>("hour");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<qint64>("tokens");
        // A parent's 23 hours, 21 minutes used.
        QTest::newRow("a parent at noon") << 82800LL << 82800LL << 0.0 << 12LL << 12 * 3600LL << 0LL;
        // Only 3.5 hours of the day are left, so the text shows 12600 s and not the 81540 s of
        // unused allowance.
        QTest::newRow("a parent at 8:30 pm") << 82800LL << 82800LL << 0.0 << 20LL << 3 * 3600LL + 1800 << 0LL;
        // Free time left first, then what the tokens buy, up to midnight.
        QTest::newRow("a child at 11:30 pm") << 3600LL << 18000LL << 10.0 << 23LL << 1800LL << 0LL;
        QTest::newRow("a child at noon") << 3600LL << 18000LL << 10.0 << 12LL << 3600LL - 1260 << 3000LL;
    }
    void theTimeLeftTextsNeverExceedWhatIsLeftOfToday()
    {
        QFETCH(qint64, limit);
        QFETCH(qint64, max);
        QFETCH(double, balance);
        QFETCH(qint64, hour);
        QFETCH(qint64, base);
        QFETCH(qint64, tokens);
        // Half past the hour, except at noon.
        clock_->setNow(noon.toMSecsSinceEpoch() + (hour - 12) * 3'600'000 + (hour == 12 ? 0 : 1'800'000));
        const DocumentMap figures = bar_->getTotalTimeDailyAllowance(
            child(limit, max), std::nullopt, std::nullopt, { used(1260, "other") }, balance);
        QCOMPARE(figures.value("baseTimeText").toString(),
            IntExtensions::formatSecondsToHm(std::min(base, limit - 1260)));
        QCOMPARE(figures.value("tokenTimeText").toString(),
            IntExtensions::formatSecondsToHm(std::max<qint64>(0, tokens)));
    }

    void lockedPartIsWhatTheModeNoLongerAllows()
    {
        // Free 1800 and tokens 3000 of a 6600 bar, but the mode has only 1200 s left.
        const Session running = used(1800);
        // The locked part is the child's remaining 1800 + 3000 = 4800 s less the mode's 3000 -
        // 1800 = 1200 s: 3600 s, about 54.5 percent of the bar.
        const DocumentMap figures
            = bar_->getTotalTimeDailyAllowance(child(3600, 18000), dailyMode(3000), running, { running }, 10);
        QVERIFY(qFuzzyCompare(figures.value("lockedTimeProgress").toDouble(), (4800 - 1200) * 100.0 / 6600));

        // Once the last session is finished nothing is locked, though the mode and the usage are
        // the same as above.
        Session::Changes finish;
        finish.finished = true;
        const DocumentMap finished = bar_->getTotalTimeDailyAllowance(
            child(3600, 18000), dailyMode(3000), running.copyWith(finish), { running }, 10);
        QCOMPARE(finished.value("lockedTimeProgress"), DocumentValue(0.0));
    }

    void modeTimes()
    {
        Profile::Changes free;
        free.multiplier = 0.0;
        // A multiplier of 0 lifts the mode's limit to the full day, so its 600 s no longer matter.
        QCOMPARE(bar_->getModeMaxTime(dailyMode(600).copyWith(free)), 86400);
        QCOMPARE(bar_->getModeMaxTime(dailyMode(600)), 600);
        // Only the mode's own sessions count, and the rest never goes below 0.
        QCOMPARE(bar_->getModeRemainTime({ used(200), used(300, "other") }, dailyMode(600)), 400);
        QCOMPARE(bar_->getModeRemainTime({ used(500), used(500) }, dailyMode(600)), 0);
    }

    void headerType_data()
    {
        QTest::addColumn<Tweak>("tweak");
        QTest::addColumn<QString>("expected");

        // The type is stored by its name, so a mismatch prints readable names instead of numbers.
        const auto row = [](const char* name, Tweak tweak, UserCardHeaderType type) {
            QTest::newRow(name) << tweak << valueName(type);
        };
        using T = UserCardHeaderType;
        // Tweaks that use this rule capture it by value, because they run in headerType() after
        // this function has returned and its locals are gone.
        const ModeRule userBlock
            = rule(TemporaryRuleNames::userBlocked, ModeRuleType::RESTRICTED, 1, { "ALL" }, { daily() });

        row(
            "all good", [](HeaderCase&) {}, T::ALL_GOOD);
        row(
            "child blocked", [=](HeaderCase& c) { c.rules = { userBlock }; }, T::USER_TEMPORARILY_BLOCKED);
        row(
            "child blocked outranks untracked device",
            [=](HeaderCase& c) {
                c.rules = { userBlock };
                c.device = pc(false);
            },
            T::USER_TEMPORARILY_BLOCKED);
        row(
            "excluded today",
            [](HeaderCase& c) {
                c.rules = { rule(TemporaryRuleNames::userBlocked, ModeRuleType::RESTRICTED, 1, { "ALL" },
                    { daily() }, { "ALL" }, 0, { ModeRule::Exclusion("kid", QString("2026-03-04")) }) };
            },
            T::ALL_GOOD);
        row(
            "excluded on every day",
            [](HeaderCase& c) {
                c.rules = { rule(TemporaryRuleNames::userBlocked, ModeRuleType::RESTRICTED, 1, { "ALL" },
                    { daily() }, { "ALL" }, 0, { ModeRule::Exclusion("kid", std::nullopt) }) };
            },
            T::ALL_GOOD);
        // Neither entry fits: the first is for the next day, the second for another avatar.
        row(
            "excluded on another day",
            [](HeaderCase& c) {
                c.rules = { rule(TemporaryRuleNames::userBlocked, ModeRuleType::RESTRICTED, 1, { "ALL" },
                    { daily() }, { "ALL" }, 0,
                    { ModeRule::Exclusion("kid", QString("2026-03-05")),
                        ModeRule::Exclusion("sis", std::nullopt) }) };
            },
            T::USER_TEMPORARILY_BLOCKED);
        row(
            "untracked device", [](HeaderCase& c) { c.device = pc(false); }, T::UNTRACKED);
        row(
            "untracked device ignored",
            [](HeaderCase& c) {
                c.device = pc(false);
                c.ignore = { UserCardHeaderType::UNTRACKED };
            },
            T::ALL_GOOD);
        row(
            "tracking switched on for a parent device", [](HeaderCase& c) { c.device = pc(false, true); },
            T::ALL_GOOD);
        // The mode is missing as well, which alone gives PENDING, so the missing last session
        // ranks higher.
        row(
            "no previous usage, no mode",
            [](HeaderCase& c) {
                c.last.reset();
                c.mode.reset();
            },
            T::NO_PREVIOUS_USAGE);
        // The update lies 12 hours and 60 s before noon, at 23:59 the day before.
        row(
            "last session yesterday", [](HeaderCase& c) { c.last = used(60, "m1", -12 * 3600 - 60); },
            T::NO_ACTIVE_SESSION);
        // An update at exactly 00:00 still counts as today.
        row(
            "last session today at midnight", [](HeaderCase& c) { c.last = used(0, "m1", -12 * 3600); },
            T::ALL_GOOD);
        row(
            "last session finished",
            [](HeaderCase& c) {
                Session::Changes finish;
                finish.finished = true;
                c.last = c.last->copyWith(finish);
            },
            T::NO_ACTIVE_SESSION);
        row(
            "no mode", [](HeaderCase& c) { c.mode.reset(); }, T::PENDING);
        row(
            "mode blocked on this device",
            [](HeaderCase& c) {
                c.rules
                    = { rule("Homework", ModeRuleType::RESTRICTED, 1, { "m1" }, { daily() }, { "dev1" }) };
            },
            T::MODE_TEMPORARILY_BLOCKED);
        row(
            "mode blocked on another device",
            [](HeaderCase& c) {
                c.rules
                    = { rule("Homework", ModeRuleType::RESTRICTED, 1, { "m1" }, { daily() }, { "dev2" }) };
            },
            T::ALL_GOOD);
        row(
            "all modes blocked everywhere",
            [](HeaderCase& c) {
                c.rules = { rule("Homework", ModeRuleType::RESTRICTED, 1, { "ALL" }, { daily() }) };
            },
            T::MODE_TEMPORARILY_BLOCKED);
        // The warning needs less than the rule's 300 s to be left: 299 s warns, exactly 300 s does
        // not.
        row(
            "access pass ends in 299 s", [](HeaderCase& c) { c.rules = { accessPass(299) }; },
            T::USER_TEMPORARY_ACCESS_PASS_ENDS_SOON_WARNING);
        // The end carries another 0.9 s as nanoseconds; rounding it up to 300 s would lose the
        // warning.
        row(
            "access pass ends in 299.9 s",
            [](HeaderCase& c) {
                c.rules = { rule(TemporaryRuleNames::accessPass, ModeRuleType::ALLOWED, 2, { "m1" },
                    { daily(Timestamp(at(299).seconds(), 900'000'000)) }, { "ALL" }, 300) };
            },
            T::USER_TEMPORARY_ACCESS_PASS_ENDS_SOON_WARNING);
        row(
            "access pass ends in 300 s", [](HeaderCase& c) { c.rules = { accessPass(300) }; },
            T::USER_TEMPORARY_ACCESS_PASS);
        // With its end 10 s in the past the pass still shows as a pass, and the negative time left
        // does not raise the warning.
        row(
            "access pass already ended", [](HeaderCase& c) { c.rules = { accessPass(-10) }; },
            T::USER_TEMPORARY_ACCESS_PASS);
        row(
            "access pass outranks a block",
            [=](HeaderCase& c) {
                c.rules = { userBlock, accessPass(3600) };
            },
            T::USER_TEMPORARY_ACCESS_PASS);
        row(
            "access pass opens a disabled mode",
            [](HeaderCase& c) {
                Profile::Changes block;
                block.blocked = true;
                c.mode = c.mode->copyWith(block);
                c.rules = { accessPass(3600) };
            },
            T::USER_TEMPORARY_ACCESS_PASS);
        // Both rules have priority 1. The one-off calendar outranks the daily one, so the ALLOWED
        // rule decides although it is listed second.
        row(
            "higher calendar rank wins among equal priorities",
            [](HeaderCase& c) {
                c.rules = { rule(TemporaryRuleNames::userBlocked, ModeRuleType::RESTRICTED, 1, { "ALL" },
                                { daily() }),
                    rule("Extra", ModeRuleType::ALLOWED, 1, { "m1" },
                        { Calendar::instanceOneOff(Timestamp::fromDateTime(noon)) }) };
            },
            T::ALL_GOOD);
        // With priority and calendar kind both equal the rule listed first wins, so ordering the
        // rules must be stable.
        row(
            "equal pairs keep their order",
            [](HeaderCase& c) {
                c.rules = { rule(TemporaryRuleNames::userBlocked, ModeRuleType::RESTRICTED, 1, { "ALL" },
                                { daily() }),
                    rule("Extra", ModeRuleType::ALLOWED, 1, { "m1" }, { daily() }) };
            },
            T::USER_TEMPORARILY_BLOCKED);
        row(
            "rule without calendars has no say",
            [](HeaderCase& c) {
                c.rules
                    = { rule(TemporaryRuleNames::userBlocked, ModeRuleType::RESTRICTED, 1, { "ALL" }, {}) };
            },
            T::ALL_GOOD);
        row(
            "mode disabled",
            [](HeaderCase& c) {
                Profile::Changes block;
                block.blocked = true;
                c.mode = c.mode->copyWith(block);
            },
            T::MODE_DISABLED);
        row(
            "mode not linked to the child",
            [](HeaderCase& c) {
                Profile::Changes link;
                link.linkedSmartIds = QStringList { "avat_sis" };
                c.mode = c.mode->copyWith(link);
            },
            T::MODE_NOT_ALLOWED);
        // The prefix acc_ with the account id that headerType() passes, acc1, covers kid without
        // naming the avatar.
        row(
            "mode linked to the whole family",
            [](HeaderCase& c) {
                Profile::Changes link;
                link.linkedSmartIds = QStringList { "acc_acc1" };
                c.mode = c.mode->copyWith(link);
            },
            T::ALL_GOOD);
        // The free limit is used up but the maximum of 18000 s is not, so tokens are what is
        // missing.
        row(
            "free time gone, tokens missing",
            [](HeaderCase& c) {
                c.useSeconds(3600);
                c.balance = 0;
            },
            T::NOT_ENOUGH_TOKENS);
        // With the maximum equal to the limit, the base case's 10 tokens cannot buy more time, so
        // the state is not about tokens.
        row(
            "the day's maximum reached",
            [](HeaderCase& c) {
                c.avatar = child(3600, 3600);
                c.useSeconds(3600);
            },
            T::TODAY_TIME_EXCEEDED);
        row(
            "next slot later today",
            [](HeaderCase& c) { c.mode = dailyMode(7200, 300, "14:00:00", "16:00:00"); },
            T::NEXT_TIME_SLOT_FOR_TODAY);
        row(
            "no more slots today",
            [](HeaderCase& c) { c.mode = dailyMode(7200, 300, "08:00:00", "10:00:00"); },
            T::NO_TIME_SLOTS_FOR_TODAY);
        // The base case has used 600 s, exactly this limit, and 0 s left counts as used up.
        row(
            "mode time used up", [](HeaderCase& c) { c.mode = dailyMode(600); }, T::MODE_TIME_EXCEEDED);
        // Both are within their warnings: the child has 1100 - 600 = 500 s left, the mode 1200 -
        // 600 = 600 s. The smaller figure picks the warning.
        row(
            "child's time ends first",
            [](HeaderCase& c) {
                c.avatar = child(1100, 1100, 5.0, 0, 1800);
                c.mode = dailyMode(1200, 900);
            },
            T::TODAY_TIME_ENDS_SOON_WARNING);
        // Both have 600 s left, and the tie goes to the mode.
        row(
            "equal seconds: mode time first",
            [](HeaderCase& c) {
                c.avatar = child(1200, 1200, 5.0, 0, 1800);
                c.mode = dailyMode(1200, 900);
            },
            T::MODE_TIME_ENDS_SOON_WARNING);
        // Exactly 300 s remain until 12:05 and the warning is 300, which is enough here, whereas
        // an access pass needs less than its warning.
        row(
            "slot ends soon", [](HeaderCase& c) { c.mode = dailyMode(7200, 300, "08:00:00", "12:05:00"); },
            T::MODE_TIME_SLOT_ENDS_SOON_WARNING);
        // Midnight is 43200 s away, just the warning given, so a slot from 00:00 to 00:00 must not
        // be treated as one that ends.
        row(
            "all-day slot never warns",
            [](HeaderCase& c) { c.mode = dailyMode(86400, 43200, "00:00:00", "00:00:00"); }, T::ALL_GOOD);
    }

    void headerType()
    {
        QFETCH(Tweak, tweak);
        QFETCH(QString, expected);

        // Each row starts from a fresh base case, so one tweak cannot affect another.
        HeaderCase c;
        tweak(c);
        const UserCardHeaderType type = bar_->getUserCardHeaderType(QStringLiteral("acc1"), c.avatar,
            c.sessions, c.mode, c.last, c.balance, c.device, c.rules, c.ignore);
        QCOMPARE(valueName(type), expected);
    }
};

QTEST_GUILESS_MAIN(TestTimeBarService)
#include "test_time_bar_service.moc"
