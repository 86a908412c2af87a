/*
 * Drives a LocalNotificationService against a fake native host and a hand-moved clock, and checks
 * what it shows, logs and holds back. A test builds a Fixture, calls the service, then lets posted
 * events run and reads the recorded host calls. Shown notifications are judged by their titles.
 * Cancels and scheduling are judged by log lines. The build type is set for the whole process, so
 * the Fixture sets it on construction and resets it on destruction.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "host/native_names.h"
#include "hub/local_notification_service.h"
#include "model/avatar.h"
#include "model/calendar.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/user.h"
#include "services/temporary_rule_names.h"
#include "services/time_bar_service.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/finish_task.h"
#include "support/host/fake_native_host.h"
#include "support/model/captured_log.h"

#include <QTest>

using namespace zentavo;
using zentavo::testing::CapturedLog;

namespace {

constexpr qint64 startMs = 1'700'000'000'000;
// Cancels are counted through this log text, so a change of its wording in the service has to be
// made here too.
const QString cancelLine = QStringLiteral("Windows cancelNotification not yet implemented");

// The tests vary only the tracking flag: true lets warnings through, false leaves nothing but
// cancels.
Device pc(bool tracking)
{
    Device::Fields fields;
    // As the device reads back from its document.
    fields.platform = QStringLiteral("win32");
    fields.enableTimeTracking = tracking;
    return Device(QStringLiteral("pc-1"), QStringLiteral("PC"), fields);
}

// Builds a session that began `ranSeconds` before `nowMs` and was last updated at `nowMs`. With
// 120 it was created 120'000 ms earlier. `illegally` is what the disallowed-use tests switch on.
Session session(qint64 nowMs, qint64 ranSeconds, bool illegally = false)
{
    Session::Fields fields;
    fields.avatarId = QStringLiteral("av-1");
    fields.deviceId = QStringLiteral("pc-1");
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - ranSeconds * 1000);
    fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(nowMs);
    fields.illegally = illegally;
    return Session(QStringLiteral("s-1"), fields);
}

// A matched access pass for every mode, ending `secondsLeft` after now.
QList<ModeRule> accessPassEndingIn(qint64 nowMs, qint64 secondsLeft)
{
    ModeRule::Fields fields;
    fields.name = TemporaryRuleNames::accessPass;
    fields.modes = { QStringLiteral("ALL") };
    // The calendar opens one hour before now, so now lies inside it as long as `secondsLeft` is
    // positive. With 250 it closes 250'000 ms from now; with -5 it closed five seconds ago.
    fields.calendars = { Calendar::instanceDaily(Timestamp::fromMillisecondsSinceEpoch(nowMs - 3'600'000),
        Timestamp::fromMillisecondsSinceEpoch(nowMs + secondsLeft * 1000)) };
    return { ModeRule(fields) };
}

// Member order matters: `clocked` and `host` are built first because the service and the time bar
// are constructed from them. The constructor body runs after all members exist, so the build type
// is set once the service is already there.
struct Fixture {
    explicit Fixture(const QString& buildType = QStringLiteral("stage"))
    {
        AppSharedPreferences::setEnvForTesting(DocumentMap { { "buildType", buildType } });
    }
    // Without this reset the build type of one test would still be in force for the next one in
    // the process.
    ~Fixture() { AppSharedPreferences::setEnvForTesting(std::nullopt); }

    qint64 nowMs() const { return clocked.clock.nowMs(); }
    // Filters by channel and method, so other host calls do not count as shown notifications.
    // Titles keep the order of the calls, and repeated ones stay in the list.
    QStringList shownTitles() const
    {
        QStringList titles;
        for (const FakeNativeHost::RecordedCall& call : host.calls()) {
            if (call.channel == NativeNames::notificationsChannel
                && call.method == NativeNames::showNotification)
                titles.append(call.argument.toMap().find(NativeNames::titleKey)->toText());
        }
        return titles;
    }
    // Warns about an access pass ending `secondsLeft` from now.
    void warnPass(qint64 secondsLeft, const Device& device)
    {
        // The session is rebuilt from the current clock on each call, so it has run for 120
        // seconds however far the clock was advanced.
        const Session running = session(nowMs(), 120);
        service.handleWarningNotification(UserCardHeaderType::USER_TEMPORARY_ACCESS_PASS_ENDS_SOON_WARNING,
            accessPassEndingIn(nowMs(), secondsLeft), avatar, std::nullopt, device, 0, running, timeBar, {});
        // Runs events already posted before the caller looks at the host calls; a check without it
        // could come too early.
        QCoreApplication::processEvents();
    }

    ClockedPreferences clocked { startMs };
    FakeNativeHost host;
    LocalNotificationService service { LogService::instance(), clocked.time, host };
    TimeBarService timeBar { clocked.time };
    Avatar avatar { QStringLiteral("av-1"), Avatar::Fields {} };
};

} // namespace

class TestLocalNotificationService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The build type goes in square brackets before the title, except for "prod", where the title
    // stays bare.
    void titleNamesTheBuildOutsideProduction_data()
    {
        QTest::addColumn<QString>("buildType");
        QTest::addColumn<QString>("title");
        QTest::newRow("stage") << "stage"
                               << "[stage] Warning";
        QTest::newRow("local") << "local"
                               << "[local] Warning";
        QTest::newRow("prod") << "prod"
                              << "Warning";
    }
    // The build type is passed to the Fixture because it must be in place before the notification
    // is shown.
    void titleNamesTheBuildOutsideProduction()
    {
        QFETCH(QString, buildType);
        QFETCH(QString, title);
        Fixture f(buildType);
        f.service.showMultiplatformNotification(
            QStringLiteral("Warning"), QStringLiteral("3 apps"), LocalNotificationService::appsBlockedKey);
        QCoreApplication::processEvents();
        // Exactly one call is expected, which also makes the `first()` below valid.
        QCOMPARE(f.host.calls().size(), 1);
        const FakeNativeHost::RecordedCall& call = f.host.calls().first();
        QCOMPARE(call.channel, NativeNames::notificationsChannel);
        // The whole argument map is compared, so an extra key would fail the test just as a wrong
        // title would. The body carries no build prefix.
        QCOMPARE(call.argument,
            DocumentValue(
                DocumentMap { { NativeNames::titleKey, title }, { NativeNames::bodyKey, "3 apps" } }));
    }

    // Uses a bridge of its own on the fixture's host, so the answer comes straight from the bridge
    // and not through the service.
    void hostFailureIsLoggedAndAnswersNo()
    {
        Fixture f;
        CapturedLog log;
        f.host.setAnswer(NativeNames::showNotification, NativeReply::hostError("E1", "no bus"));
        DesktopNotificationsBridge bridge(LogService::instance(), f.host);
        QCOMPARE(finish(bridge.showNotification("body", "title")), false);
        QCOMPARE(log.count(QStringLiteral("Error showing Windows notification: ")), 1);
        // The same bridge is asked again after the host recovers: an earlier failure must not
        // stick.
        f.host.setAnswer(NativeNames::showNotification, NativeReply::value(true));
        QCOMPARE(finish(bridge.showNotification("body", "title")), true);
    }

    // Ties each notification type to its channel id. The ids are written out here, so renaming one
    // in the code fails its row.
    void schedulingAnswersNoWithItsChannel_data()
    {
        QTest::addColumn<NotificationType>("type");
        QTest::addColumn<QString>("channel");
        QTest::newRow("info") << NotificationType::INFO << "zt_channel_info_v2";
        QTest::newRow("warning") << NotificationType::WARNING << "zt_channel_warning";
        QTest::newRow("error") << NotificationType::ERROR << "zt_channel_error";
        QTest::newRow("postponed") << NotificationType::POSTPONED << "postponed_activity_notifications";
        QTest::newRow("scheduled") << NotificationType::SCHEDULED << "scheduled_activity_notifications";
    }
    // Scheduling answers false for these types, logs once that it is not implemented and names the
    // channel once in the log. The host must not be called at all.
    void schedulingAnswersNoWithItsChannel()
    {
        QFETCH(NotificationType, type);
        QFETCH(QString, channel);
        Fixture f;
        CapturedLog log;
        ScheduledNotificationRequest request;
        request.notificationKey = QStringLiteral("reminder_a1");
        request.type = type;
        QCOMPARE(finish(f.service.scheduleNotification(request)), false);
        QCOMPARE(log.count(QStringLiteral("Windows scheduled notifications not yet implemented")), 1);
        QCOMPARE(log.count(channel), 1);
        QVERIFY(f.host.calls().isEmpty());
    }

    // The rows fit minutes left rounded down: 630 s gives 10, a multiple of five, and is shown;
    // 570 s gives 9 and is not. From five minutes down each minute counts, so 250 s (4) and 30 s
    // (0) are shown. A pass that ended five seconds ago gives no warning.
    void warningsAtFiveMinuteMarksAndEachOfTheLastFive_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<bool>("shown");
        QTest::newRow("10 min 30 s") << qint64(630) << true;
        QTest::newRow("9 min 30 s") << qint64(570) << false;
        QTest::newRow("5 min") << qint64(300) << true;
        QTest::newRow("4 min 10 s") << qint64(250) << true;
        QTest::newRow("30 s") << qint64(30) << true;
        QTest::newRow("already over") << qint64(-5) << false;
    }
    void warningsAtFiveMinuteMarksAndEachOfTheLastFive()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(bool, shown);
        Fixture f;
        f.warnPass(secondsLeft, pc(true));
        QCOMPARE(f.shownTitles().size(), shown ? 1 : 0);
        // The time of the last warning is recorded only when one was shown; a skipped warning must
        // leave it empty, or it could hold back a later one.
        QCOMPARE(f.service.lastWarningAt().has_value(), shown);
    }

    // All three calls describe the same pass end: 250 s left at the start, 230 s after 20 s, 190 s
    // after 60 s. Each lies within the last five minutes, so only the spacing between warnings can
    // hold the second back.
    void aShownWarningStaysForAMinute()
    {
        Fixture f;
        f.warnPass(250, pc(true));
        QCOMPARE(f.shownTitles().size(), 1);
        f.clocked.clock.advance(20'000);
        f.warnPass(230, pc(true));
        QCOMPARE(f.shownTitles().size(), 1);
        // Brings the time since the first warning to 20 + 40 = 60 seconds, exactly the limit,
        // where a new warning is allowed again.
        f.clocked.clock.advance(40'000);
        f.warnPass(190, pc(true));
        QCOMPARE(f.shownTitles().size(), 2);
    }

    void allGoodAfterAWarningCancelsIt()
    {
        Fixture f;
        f.warnPass(250, pc(true));
        // Capture starts after the warning, so only log lines from the all-good call are counted.
        CapturedLog log;
        f.clocked.clock.advance(20'000);
        // The session length of 140 s continues the 120 s used by the warning plus the 20 s
        // advanced since.
        f.service.handleWarningNotification(UserCardHeaderType::ALL_GOOD, {}, f.avatar, std::nullopt,
            pc(true), 0, session(f.nowMs(), 140), f.timeBar, {});
        QVERIFY(log.count(cancelLine) >= 1);
        // Equal counts tie the cancels to the warnings key; a cancel logged for another key would
        // make them differ.
        QCOMPARE(log.count(LocalNotificationService::trackingWarningsKey), log.count(cancelLine));
        QCOMPARE(f.shownTitles().size(), 1);
    }

    void aCancelReachesTheHostOnceUntilSomethingIsShownAgain()
    {
        // The session engine asks on every tick; the log says it once a key.
        Fixture f;
        CapturedLog log;
        // Five cancels in a row on one key give one log line, since nothing was shown under it in
        // between.
        for (int tick = 0; tick < 5; ++tick)
            f.service.cancelNotification(LocalNotificationService::trackingInfoKey);
        QCOMPARE(log.count(cancelLine), 1);
        // Showing under the key makes it cancellable again, so the next five calls add just one
        // more line, two in total.
        f.service.showMultiplatformNotification(
            QStringLiteral("Started"), QStringLiteral("2h left"), LocalNotificationService::trackingInfoKey);
        for (int tick = 0; tick < 5; ++tick)
            f.service.cancelNotification(LocalNotificationService::trackingInfoKey);
        QCOMPARE(log.count(cancelLine), 2);
        // Another key is cancelled on its own.
        f.service.cancelNotification(LocalNotificationService::trackingErrorsKey);
        QCOMPARE(log.count(cancelLine), 3);
    }

    // With tracking off, both handlers are given input that would show something on a tracked
    // device. Each must instead cancel its own key, warnings for one and errors for the other,
    // which makes two cancel lines.
    void untrackedDeviceShowsNothingButCancels()
    {
        Fixture f;
        CapturedLog log;
        f.warnPass(250, pc(false));
        f.service.handleDissalowedUsageNotification(
            UserCardHeaderType::MODE_NOT_ALLOWED, {}, std::nullopt, pc(false), session(f.nowMs(), 5, true));
        QCoreApplication::processEvents();
        QVERIFY(f.shownTitles().isEmpty());
        QCOMPARE(log.count(cancelLine), 2);
        QCOMPARE(log.count(LocalNotificationService::trackingWarningsKey), 1);
        QCOMPARE(log.count(LocalNotificationService::trackingErrorsKey), 1);
    }

    // A text appears only if the session is illegal and the state has an explanation. The last two
    // rows break one condition each.
    void disallowedUseIsExplained_data()
    {
        QTest::addColumn<UserCardHeaderType>("state");
        QTest::addColumn<bool>("illegally");
        QTest::addColumn<bool>("shown");
        QTest::newRow("not allowed") << UserCardHeaderType::MODE_NOT_ALLOWED << true << true;
        QTest::newRow("tokens ran out") << UserCardHeaderType::NOT_ENOUGH_TOKENS << true << true;
        QTest::newRow("legal session") << UserCardHeaderType::MODE_NOT_ALLOWED << false << false;
        QTest::newRow("state without a text") << UserCardHeaderType::PENDING << true << false;
    }
    void disallowedUseIsExplained()
    {
        QFETCH(UserCardHeaderType, state);
        QFETCH(bool, illegally);
        QFETCH(bool, shown);
        Fixture f;
        f.service.handleDissalowedUsageNotification(
            state, {}, std::nullopt, pc(true), session(f.nowMs(), 5, illegally));
        QCoreApplication::processEvents();
        QCOMPARE(f.shownTitles().size(), shown ? 1 : 0);
        // Only the build prefix is checked, so the explanations can be reworded without touching
        // this test.
        if (shown)
            QVERIFY(f.shownTitles().first().startsWith(QStringLiteral("[stage] ")));
    }
};

QTEST_GUILESS_MAIN(TestLocalNotificationService)
#include "test_local_notification_service.moc"
