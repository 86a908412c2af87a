/*
 * Checks whether a child may go on using a mode at a given moment, and which reason is reported if
 * not. tickValidation() weighs the mode's block flag, its schedule, the time limits and the token
 * balance, while tickValidationNew() decides from a list of rules and falls back to the mode's
 * links when there is none. The schedule and time checks are also tested by themselves, where
 * exact boundaries and messages matter. Limits and used time are in seconds, and the builders
 * share the ids kid and m1 so that their objects belong together.
 */
#include "cloud/firestore_provider_impl.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/current_time_zone.h"
#include "foundation/int_extensions.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/session_validity.h"
#include "model/avatar.h"
#include "model/calendar.h"
#include "model/profile.h"
#include "model/session.h"
#include "services/calendar_service.h"
#include "services/mode_rule_service.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/scoped_localisations.h"
#include "support/services/fake_selected_ids.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace zentavo;

namespace {

// Wednesday 4 March 2026, 12:00 UTC.
const QDateTime noon(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc());

// Durations and times as the program formats them in the current language.
QString hm(qint64 seconds)
{
    return IntExtensions::formatSecondsToHm(seconds);
}

// The weekday in the text is fixed, which fits because the tests move the time of day but stay on
// the date of noon, a Wednesday.
QString found(qsizetype count, const QTime& time)
{
    return QStringLiteral("Found %1 schedules for wed at ").arg(count)
        + TZDateTimeExtensions::toShortFriendlyTime(QDateTime(noon.date(), time, QTimeZone::utc()));
}

// Tests that install no texts of their own expect the key itself as the message, which keeps them
// independent of the language.
QString trackingKey(const QString& key)
{
    return QStringLiteral("service_tracking::") + key;
}

// The seven weekdays get the same Day, so a row's result can't depend on the weekday through the
// limits. Time up to limit is free; from there up to max it has to be paid for with tokens.
Allowances everyDay(qint64 limit, qint64 max)
{
    const Day d(limit, max, 300);
    return Allowances(d, d, d, d, d, d, d);
}

// By default the first hour is free and the second is paid. The debit is how far the token balance
// may drop below zero.
Avatar child(qint64 limit = 3600, qint64 max = 7200, double rate = 5.0, qint64 debit = 0)
{
    Avatar::Fields f;
    f.name = QStringLiteral("Ann");
    f.allowances = everyDay(limit, max);
    f.tokenTimeRate = rate;
    f.debitTokens = debit;
    return Avatar(QStringLiteral("kid"), f);
}

// The defaults keep the mode out of the way: its limit is a whole day, 86400 seconds, and its slot
// is open all week. In a TimeSlot the first time is the end and the last one the start, and
// 00:00:00 for both covers the full day.
Profile mode(qint64 limit = 86400,
    QList<TimeSlot> slotList
    = { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" }, "00:00:00", "", "00:00:00") },
    double multiplier = 1.0, bool blocked = false)
{
    Profile::Fields f;
    f.name = QStringLiteral("School");
    // The link is "avat_" followed by the child's id; tickValidationNew() looks for it when there
    // are no rules.
    f.linkedSmartIds = { QStringLiteral("avat_kid") };
    f.allowances = everyDay(limit, limit);
    f.timeSlots = std::move(slotList);
    f.multiplier = multiplier;
    f.blocked = blocked;
    return Profile(QStringLiteral("m1"), f);
}

// The id contains the mode's id, so sessions of different modes in one list stay distinct. Two
// sessions of the same mode would share an id.
Session used(double seconds, const QString& modeId = QStringLiteral("m1"))
{
    Session::Fields f;
    f.avatarId = QStringLiteral("kid");
    f.profileId = modeId;
    f.secondsOnline = seconds;
    f.createdAt = Timestamp::fromDateTime(noon.addSecs(-3600));
    f.updatedAt = Timestamp::fromDateTime(noon);
    return Session(QStringLiteral("s-") + modeId, f);
}

// The default times equal those of child(), so a row has to change one side to show which of them
// decides.
ModeRule rule(ModeRuleType type, qint64 base = 3600, qint64 max = 7200, double minutesPerToken = 5)
{
    ModeRule::Fields f;
    f.id = QStringLiteral("r1");
    f.name = QStringLiteral("Homework");
    f.ruleType = type;
    f.modes = { QStringLiteral("m1") };
    f.avatars = { QStringLiteral("kid") };
    // The context in tickValidationNew() names the device dev1, and the rule is still expected to
    // apply.
    f.devices = { QStringLiteral("ALL") };
    f.calendars = { Calendar::instanceDaily(Timestamp::fromDateTime(noon.addDays(-1)), std::nullopt) };
    f.userBaseTime = base;
    f.maxAllowedTime = max;
    f.multiplier = 1;
    f.minutesPerToken = minutesPerToken;
    return ModeRule(f);
}

} // namespace

class TestSessionValidity : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<StoreFixture> store_;
    std::unique_ptr<FirestoreProviderImpl> provider_;
    std::unique_ptr<FakeSelectedIds> ids_;
    // Held by value, so the same instance serves all rows. It is declared before rules_, which is
    // built from it, and therefore outlives it.
    CalendarService calendars_;
    std::unique_ptr<ModeRuleService> rules_;
    std::unique_ptr<SessionValidity> validity_;

    // Moves the clock within the same Wednesday, in UTC. It needs the clock_ made by init(); tests
    // that don't call it run at noon.
    void setTime(const QTime& time)
    {
        clock_->setNow(QDateTime(noon.date(), time, QTimeZone::utc()).toMSecsSinceEpoch());
    }

private Q_SLOTS:
    // The order matters: rules_ is built from the dereferenced time_, provider_ and ids_, and
    // validity_ from rules_, so creating one too early would dereference a null pointer.
    void init()
    {
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_.path());
        clock_ = std::make_unique<FakeClock>(noon.toMSecsSinceEpoch());
        time_ = std::make_unique<TimeService>(*prefs_);
        store_ = std::make_unique<StoreFixture>();
        provider_ = std::make_unique<FirestoreProviderImpl>(store_->admin);
        ids_ = std::make_unique<FakeSelectedIds>();
        rules_ = std::make_unique<ModeRuleService>(
            *time_, calendars_, *provider_, *ids_, LogService::instance());
        validity_ = std::make_unique<SessionValidity>(*time_, *rules_);
    }

    void cleanup()
    {
        // Taken down from the end of the chain: validity_ before rules_, rules_ before the
        // provider, and the provider before the store whose admin it was given.
        validity_.reset();
        rules_.reset();
        ids_.reset();
        provider_.reset();
        store_.reset();
        time_.reset();
        clock_.reset();
        prefs_.reset();
        CurrentTimeZone::reset();
    }

    void tickValidation_data()
    {
        QTest::addColumn<Avatar>("avatar");
        QTest::addColumn<Profile>("mode");
        QTest::addColumn<double>("usedSeconds");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message");

        const QString ok = SessionValidity::everythingOk;
        QTest::newRow("free time left") << child() << mode() << 600.0 << 0.0 << true << ok;
        // The free 3600 seconds are used up, so this is paid time, and a balance of exactly 0
        // still allows it.
        QTest::newRow("paid time at a zero balance") << child() << mode() << 3600.0 << 0.0 << true << ok;
        // The balance is rounded to two decimals before the comparison, so -0.004 becomes 0 while
        // -0.01 in the next row stays negative and is refused.
        QTest::newRow("balance -0.004 rounds to zero") << child() << mode() << 3600.0 << -0.004 << true << ok;
        QTest::newRow("balance -0.01") << child() << mode() << 3600.0 << -0.01 << false
                                       << trackingKey("error_validation_no_time_avatar");
        // With a debit of 5 the lowest balance allowed is -5, itself included; -5.01 is refused.
        QTest::newRow("debit 5 reaches -5")
            << child(3600, 7200, 5, 5) << mode() << 3600.0 << -5.0 << true << ok;
        QTest::newRow("debit 5 stops below -5") << child(3600, 7200, 5, 5) << mode() << 3600.0 << -5.01
                                                << false << trackingKey("error_validation_no_time_avatar");
        // A rate of 0 gives no price for time, so even 100 tokens don't open the paid hour.
        QTest::newRow("zero token rate gives no paid time") << child(3600, 7200,
            0) << mode() << 3600.0 << 100.0 << false << trackingKey("error_validation_no_time_avatar");
        // Tokens buy time only up to the daily maximum of 7200 seconds.
        QTest::newRow("daily maximum used, whatever the balance")
            << child() << mode() << 7200.0 << 100.0 << false << trackingKey("error_out_avatar_max_time_msg");
        // The child has 1800 free seconds left, but the mode's own limit is used up and tokens
        // don't extend it.
        QTest::newRow("mode limit used")
            << child() << mode(1800) << 1800.0 << 100.0 << false << trackingKey("error_out_mode_time_msg");
        // No time is used and the slot is open, so the block flag alone causes the refusal.
        QTest::newRow("mode blocked")
            << child() << mode(86400, { TimeSlot({ "wed" }, "00:00:00", "", "00:00:00") }, 1.0, true) << 0.0
            << 100.0 << false << trackingKey("error_mode_disabled");
        // The slot runs from 08:00 to 10:00 and the clock stands at noon.
        QTest::newRow("no slot now") << child()
                                     << mode(86400, { TimeSlot({ "wed" }, "10:00:00", "", "08:00:00") })
                                     << 0.0 << 100.0 << false
                                     << trackingKey("schedule_error_not_found_at_time");
    }

    void tickValidation()
    {
        QFETCH(Avatar, avatar);
        QFETCH(Profile, mode);
        QFETCH(double, usedSeconds);
        QFETCH(double, balance);
        QFETCH(bool, allowed);
        QFETCH(QString, message);

        const Result<bool> result = validity_->tickValidation(avatar, mode, { used(usedSeconds) }, balance);
        QCOMPARE(result.isSucceed(), allowed);
        QCOMPARE(result.message(), message);
    }

    void isValidSchedule_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QList<TimeSlot>>("slotList");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");

        const QStringList wed { "wed" };
        // An end of 00:00:00 means the midnight that closes the day, so a slot from 08:00 still
        // covers its last second.
        QTest::newRow("until midnight covers 23:59:59")
            << QTime(23, 59, 59) << QList<TimeSlot> { TimeSlot(wed, "00:00:00", "", "08:00:00") } << true
            << found(1, QTime(23, 59, 59));
        // A slot includes its start but not its end: 08:00 to 12:00 is open at 08:00 and closed at
        // 12:00, so adjoining slots don't overlap.
        QTest::newRow("end not covered")
            << QTime(12, 0) << QList<TimeSlot> { TimeSlot(wed, "12:00:00", "", "08:00:00") } << false
            << QStringLiteral("not at this time");
        QTest::newRow("start covered")
            << QTime(8, 0) << QList<TimeSlot> { TimeSlot(wed, "12:00:00", "", "08:00:00") } << true
            << found(1, QTime(8, 0));
        // The covering slots are counted rather than stopping at the first: the full day and 02:00
        // to 04:00 both include 03:00, which gives 2.
        QTest::newRow("all day and a covering slot")
            << QTime(3, 0)
            << QList<TimeSlot> { TimeSlot(wed, "00:00:00", "", "00:00:00"),
                   TimeSlot(wed, "04:00:00", "", "02:00:00") }
            << true << found(2, QTime(3, 0));
        // A day without slots has a message of its own, apart from that for a day whose slots
        // don't cover the time. The weekday is inserted in capitals.
        QTest::newRow("other weekdays only")
            << QTime(9, 0) << QList<TimeSlot> { TimeSlot({ "mon", "tue" }, "00:00:00", "", "00:00:00") }
            << false << QStringLiteral("none on WED");
        QTest::newRow("no slots") << QTime(9, 0) << QList<TimeSlot> {} << false
                                  << QStringLiteral("School has no slots");
    }

    void isValidSchedule()
    {
        QFETCH(QTime, now);
        QFETCH(QList<TimeSlot>, slotList);
        QFETCH(bool, valid);
        QFETCH(QString, message);

        const testing::ScopedLocalisations texts({
            { "service_tracking", "schedule_error_not_found", "none on {}" },
            { "service_tracking", "schedule_error_not_found_at_time", "not at this time" },
            { "service_tracking", "error_profile_time_slots_empty", "{} has no slots" },
        });
        // The clock has to be set before the call, since the schedule is checked against the
        // current time and not against an argument.
        setTime(now);
        const Result<bool> result = validity_->isValidSchedule(mode(86400, slotList));
        QCOMPARE(result.isSucceed(), valid);
        QCOMPARE(result.message(), message);
    }

    void timeLeft_data()
    {
        QTest::addColumn<Profile>("mode");
        QTest::addColumn<QList<Session>>("sessions");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<QString>("message");

        // The answer is the smallest of three remainders: child 3600 - 3000 = 600, mode 7200 -
        // 3000 = 4200, and twelve hours until midnight.
        QTest::newRow("child's free time is smallest") << mode(7200) << QList<Session> { used(3000) }
                                                       << QTime(12, 0) << 600LL << hm(600) + " left today";
        // Here the mode has 3300 - 3000 = 300 left against the child's 600, and the message names
        // the mode.
        QTest::newRow("mode's time is smallest") << mode(3300) << QList<Session> { used(3000) }
                                                 << QTime(12, 0) << 300LL << "School: " + hm(300) + " left";
        // The child has used 1000 + 2000, which leaves 600. The mode is charged just its own 1000
        // and has 2300 left, so the child's time decides.
        QTest::newRow("other modes count for the child only")
            << mode(3300) << QList<Session> { used(1000), used(2000, QStringLiteral("m2")) } << QTime(12, 0)
            << 600LL << hm(600) + " left today";
        // Ten minutes remain of the day, less than the child's 3600 or the mode's 7200. The text
        // is the same as for the child's time.
        QTest::newRow("midnight is nearer")
            << mode(7200) << QList<Session> {} << QTime(23, 50) << 600LL << hm(600) + " left today";
        // Time in a mode with multiplier 0 is free, so neither the mode's limit of 100 nor the
        // child's used-up 7200 counts; what remains is the hour until midnight.
        QTest::newRow("mode multiplier 0 frees the rest of the day")
            << mode(100, { TimeSlot({ "wed" }, "00:00:00", "", "00:00:00") }, 0.0)
            << QList<Session> { used(7200) } << QTime(23, 0) << 3600LL << "free until midnight: " + hm(3600);
    }

    void timeLeft()
    {
        QFETCH(Profile, mode);
        QFETCH(QList<Session>, sessions);
        QFETCH(QTime, now);
        QFETCH(qint64, left);
        QFETCH(QString, message);

        const testing::ScopedLocalisations texts({
            { "service_tracking", "time_left_for_mode", "{}: {} left" },
            { "service_tracking", "time_left_for_today", "{} left today" },
            { "service_tracking", "time_left_till_end_day", "free until midnight: {}" },
        });
        setTime(now);
        const Result<qint64> result = validity_->isThereTimeInAvatarOrProfile(child(), mode, sessions);
        QVERIFY(result.isSucceed());
        QCOMPARE(result.body(), std::optional<qint64>(left));
        QCOMPARE(result.message(), message);
    }

    void outOfTimeReasons_data()
    {
        QTest::addColumn<Profile>("mode");
        QTest::addColumn<double>("usedSeconds");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");

        // The child still has free time at 1800 seconds, so the mode is the one reported.
        QTest::newRow("mode") << mode(1800) << 1800.0 << SessionValidity::outModeTime
                              << "School: " + hm(1800) + " of " + hm(1800);
        // At 7200 the free time is used up as well, but the maximum is the reason that must be
        // given.
        QTest::newRow("child's maximum")
            << mode() << 7200.0 << SessionValidity::outAvatarMaxTime << hm(7200) + " of " + hm(7200);
        // 3600.9 is past the free time but below the maximum. It fails here, whereas
        // tickValidation() goes on to paid time; the text is expected to equal that for 3600.
        QTest::newRow("child's free time")
            << mode() << 3600.9 << SessionValidity::outAvatarTime << hm(3600) + " of " + hm(3600);
    }

    void outOfTimeReasons()
    {
        QFETCH(Profile, mode);
        QFETCH(double, usedSeconds);
        QFETCH(QString, reason);
        QFETCH(QString, message);

        const testing::ScopedLocalisations texts({
            { "service_tracking", "error_time_out_for_profile", "{}: {} of {}" },
            { "service_tracking", "error_time_out_total", "{} of {}" },
        });
        const Result<qint64> result
            = validity_->isThereTimeInAvatarOrProfile(child(), mode, { used(usedSeconds) });
        QVERIFY(!result.isSucceed());
        // The error body carries the reason as a constant that code can compare, while the message
        // is the localised text.
        QCOMPARE(result.errorBody(), std::optional<QString>(reason));
        QCOMPARE(result.message(), message);
    }

    void tickValidationNew_data()
    {
        QTest::addColumn<QList<ModeRule>>("rules");
        QTest::addColumn<QStringList>("linkedSmartIds");
        QTest::addColumn<double>("usedSeconds");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("ruleInBody");

        const QStringList linked { QStringLiteral("avat_kid") };
        const QString ok = SessionValidity::everythingOk;
        const QString timeFailed = trackingKey("error_validation_time_failed");
        QTest::newRow("no rule, registered")
            << QList<ModeRule> {} << linked << 0.0 << 0.0 << true << ok << false;
        // A link can also name the account: "acc_" followed by the account id, a1 in the context
        // below.
        QTest::newRow("no rule, registered for the account")
            << QList<ModeRule> {} << QStringList { QStringLiteral("acc_a1") } << 0.0 << 0.0 << true << ok
            << false;
        QTest::newRow("no rule, not registered")
            << QList<ModeRule> {} << QStringList {} << 0.0 << 0.0 << false
            << trackingKey("error_mode_disabled_for_user") << false;
        // A restricted rule refuses even with unused time and 100 tokens, and its name serves as
        // the message.
        QTest::newRow("restricted rule") << QList<ModeRule> { rule(ModeRuleType::RESTRICTED) } << linked
                                         << 0.0 << 100.0 << false << QStringLiteral("Homework") << true;
        // The mode has no links here, yet use is allowed: once a rule applies, registration isn't
        // asked for.
        QTest::newRow("allowed, free time") << QList<ModeRule> { rule(ModeRuleType::ALLOWED) }
                                            << QStringList {} << 600.0 << 0.0 << true << ok << true;
        // With 3600 seconds used the rule's free time is over, and a balance of 1 covers the paid
        // part up to 7200. The next row differs only in its balance of -1.
        QTest::newRow("allowed, paid time and tokens") << QList<ModeRule> { rule(ModeRuleType::ALLOWED) }
                                                       << linked << 3600.0 << 1.0 << true << ok << true;
        QTest::newRow("allowed, paid time without tokens")
            << QList<ModeRule> { rule(ModeRuleType::ALLOWED) } << linked << 3600.0 << -1.0 << false
            << timeFailed << true;
        QTest::newRow("allowed, paid time used up")
            << QList<ModeRule> { rule(ModeRuleType::ALLOWED) } << linked << 7200.0 << 100.0 << false
            << timeFailed << true;
        // The child keeps its rate of 5, so the refusal comes from the rule's own 0 minutes per
        // token.
        QTest::newRow("allowed, zero minutes per token gives no paid time")
            << QList<ModeRule> { rule(ModeRuleType::ALLOWED, 3600, 7200, 0) } << linked << 3600.0 << 100.0
            << false << timeFailed << true;
    }

    void tickValidationNew()
    {
        QFETCH(QList<ModeRule>, rules);
        QFETCH(QStringList, linkedSmartIds);
        QFETCH(double, usedSeconds);
        QFETCH(double, balance);
        QFETCH(bool, allowed);
        QFETCH(QString, message);
        QFETCH(bool, ruleInBody);

        // An empty list has to replace the default link as well; if it were ignored, the row "no
        // rule, not registered" would be allowed.
        const Profile selected = mode().copyWith({ .linkedSmartIds = linkedSmartIds });
        SessionValidity::Context context;
        context.accountId = QStringLiteral("a1");
        context.deviceId = QStringLiteral("dev1");
        context.tokensLeft = balance;
        const Result<ModeRule> result
            = validity_->tickValidationNew(child(), selected, rules, { used(usedSeconds) }, context);
        QCOMPARE(result.isSucceed(), allowed);
        QCOMPARE(result.message(), message);
        // The rule that decided is returned on refusal too, and without a rule the body is empty
        // even on success.
        QCOMPARE(result.body().has_value(), ruleInBody);
    }

    void tokensLeftFromTheHubsBalances()
    {
        // The balance is the fourth value of the reward; the zeros before it make a mix-up
        // visible.
        const QHash<QString, ActivityReward> balances { { QStringLiteral("kid"),
            ActivityReward(0, 0, 0, 2.5) } };
        QCOMPARE(SessionValidity::avatarTokensLeft(balances, QStringLiteral("kid")), 2.5);
        // An unknown child and an empty table both give 0 rather than an error, and
        // tickValidation() accepts 0 for paid time.
        QCOMPARE(SessionValidity::avatarTokensLeft(balances, QStringLiteral("other")), 0.0);
        QCOMPARE(SessionValidity::avatarTokensLeft({}, QStringLiteral("kid")), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestSessionValidity)
#include "test_session_validity.moc"
