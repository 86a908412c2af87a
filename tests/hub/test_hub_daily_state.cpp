#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/function_client.h"
#include "cloud/public_ip_lookup.h"
#include "foundation/current_time_zone.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "foundation/time_service.h"
#include "host/native_names.h"
#include "hub/desktop_service.h"
#include "hub/heartbeat_target.h"
#include "hub/hub_daily_state.h"
#include "hub/hub_streams.h"
#include "hub/reminder_notifications.h"
#include "model/account.h"
#include "model/ledger_transaction.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/avatar_service.h"
#include "services/calendar_service.h"
#include "services/device_id_source.h"
#include "services/device_service.h"
#include "services/mode_rule_service.h"
#include "services/session_service.h"
#include "services/transaction_service.h"
#include "services/user_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/finish_task.h"
#include "support/host/fake_native_host.h"
#include "support/model/captured_log.h"
#include "support/services/clocked_store_fixture.h"
#include "support/services/fixed_device_id.h"
#include "support/services/recording_ids_writer.h"

#include <QTimeZone>
#include <QtTest>

#include <memory>

using namespace zentavo;

namespace {

// Sunday 4 January 2026 in UTC, the zone of the tests.
constexpr qint64 minuteMs = 60'000;
constexpr qint64 hourMs = 60 * minuteMs;
constexpr qint64 dayMs = 24 * hourMs;
constexpr qint64 sundayMidnightMs = 1'767'484'800'000;
constexpr qint64 sundayNoonMs = sundayMidnightMs + 12 * hourMs;

const QUrl ipLookupUrl(QStringLiteral("https://ip.example.test/"));

// Every call in order; scheduling answers no, as the desktop host does.
class RecordingReminders final : public ReminderNotifications {
public:
    QCoro::Task<bool> scheduleNotification(ScheduledNotificationRequest request) override
    {
        calls.append(QStringLiteral("schedule ") + request.notificationKey);
        requests.append(request);
        co_return false;
    }
    QCoro::Task<void> cancelSchedulesByChannelKey() override
    {
        calls.append(QStringLiteral("cancel channel"));
        co_return;
    }
    QCoro::Task<void> cancelSchedulesByGroupKey(QString groupKey) override
    {
        calls.append(QStringLiteral("cancel group ") + groupKey);
        co_return;
    }

    QStringList calls;
    QList<ScheduledNotificationRequest> requests;
};

class RecordingHeartbeat final : public HeartbeatTarget {
public:
    void configure(std::optional<QString> deviceId, std::optional<QString> accountId,
        std::optional<QString> userId, std::optional<QString> ip, std::optional<QString> avatarId) override
    {
        const auto text
            = [](const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); };
        calls.append(QStringLiteral("configure ") + text(deviceId) + QLatin1Char(',') + text(accountId)
            + QLatin1Char(',') + text(userId) + QLatin1Char(',') + text(ip) + QLatin1Char(',')
            + text(avatarId));
    }
    void start() override { calls.append(QStringLiteral("start")); }

    QStringList calls;
};

Avatar child(const QString& id, double tokens = 0, double gems = 0)
{
    Avatar::Fields fields;
    fields.name = id;
    fields.userId = QStringLiteral("u_") + id;
    fields.pointsObj = ActivityReward(0, gems, 0, tokens);
    return Avatar(id, fields);
}

Session session(const QString& id, qint64 createdMs, const QString& avatarId,
    const QString& deviceId = QStringLiteral("pc"))
{
    Session::Fields fields;
    fields.avatarId = avatarId;
    fields.deviceId = deviceId;
    fields.profileId = QStringLiteral("m1");
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(createdMs);
    fields.updatedAt = fields.createdAt;
    fields.secondsOnline = 60;
    fields.paid = false;
    return Session(id, fields);
}

Activity activity(const QString& id, ActivityStatusEnum status, const QStringList& smartIds,
    QList<Activity::Exclusion> exclusions = {})
{
    Activity::Fields fields;
    fields.instance = ActivityInstance({ .name = id });
    fields.reward = ActivityReward(0, 0, 0, 1);
    fields.status = status;
    fields.belongSmartIds = smartIds;
    fields.excludeCalendars = std::move(exclusions);
    return Activity(id, fields);
}

// A daily schedule ending at 18:00 with one reminder of 30 minutes.
Activity dailySchedule(const QString& id)
{
    Activity::Fields fields;
    fields.instance = ActivityInstance({ .name = QStringLiteral("Homework") });
    fields.reward = ActivityReward(0, 0, 0, 1);
    fields.belongSmartIds = { QStringLiteral("avat_c1") };
    fields.calendars = { Calendar::instanceDaily(Timestamp(1'700'000'000, 0)) };
    fields.timeSlot = CalendarTimeSlot(std::nullopt, 0, 18 * 3600);
    fields.reminders = { Reminder(QStringLiteral("30 min"), 30) };
    return Activity(id, fields);
}

// One family ("a1") with its stores on the embedded store, the fake clock at `nowMs` and the
// daily state under test with recording stand-ins.
struct Daily {
    explicit Daily(qint64 nowMs)
        : fx(nowMs)
    {
        fx.ids.deviceId().add(QStringLiteral("pc"));
    }
    Daily(const Daily&) = delete;
    Daily& operator=(const Daily&) = delete;

    LogService& log = LogService::instance();
    ClockedStoreFixture fx;
    CalendarService calendars;
    ActionService actions { fx.provider, fx.ids, log, fx.time };
    ModeRuleService rules { fx.time, calendars, fx.provider, fx.ids, log };
    ActivityService activities { fx.provider, fx.ids, log, fx.time, calendars, actions, rules };
    SessionService sessions { fx.provider, fx.ids, log, fx.time };
    TransactionService transactions { fx.provider, fx.ids, log };
    AvatarService avatars { fx.store.admin, fx.ids, log };
    FakeHttpClient http;
    FunctionClient functions { http, QUrl(QStringLiteral("https://functions.example.test/")) };
    UserService users { fx.store.admin, log, functions };
    RecordingIdsWriter writer;
    FixedDeviceId hostId { QStringLiteral("pc") };
    DeviceService devices { DeviceService::Dependencies { .database = fx.store.admin,
        .ids = fx.ids,
        .writer = writer,
        .log = log,
        .time = fx.time,
        .preferences = fx.prefs,
        .deviceIds = hostId } };
    PublicIpLookup publicIp { http, QString(), ipLookupUrl };
    FakeNativeHost host;
    DesktopService desktop { host };
    HubStreams streams;
    RecordingReminders reminders;
    RecordingHeartbeat heartbeat;
    QList<bool> reloads;
    std::optional<QString> systemZone;
    QList<DocumentMap> chatData;
    QStringList chatAvatars;
    HubDailyState state { HubDailyState::Dependencies { .streams = streams,
        .ids = fx.ids,
        .time = fx.time,
        .log = log,
        .sessions = sessions,
        .transactions = transactions,
        .activities = activities,
        .avatars = avatars,
        .users = users,
        .devices = devices,
        .calendars = calendars,
        .publicIp = publicIp,
        .desktop = &desktop,
        .reloadUnhandledActions = [this](bool reset) { reloads.append(reset); },
        .reminderNotifications = &reminders,
        .heartbeatTarget = &heartbeat,
        .readSystemZone = [this]() -> QCoro::Task<std::optional<QString>> { co_return systemZone; },
        .setChatUser =
            [this](const std::optional<Account>&, const std::optional<Avatar>& avatar,
                const DocumentMap& extra, const std::optional<QString>&) {
                chatData.append(extra);
                chatAvatars.append(avatar ? avatar->id() : QString());
            },
        .preferences = &fx.prefs } };

    std::optional<DocumentMap> read(const QString& path)
    {
        const Outcome<DocumentSnapshot> snapshot = StoreFixture::await(fx.store.admin->doc(path).get());
        if (!snapshot.ok() || !snapshot.value().exists())
            return std::nullopt;
        return snapshot.value().data();
    }
    void put(const QString& path, const DocumentMap& data)
    {
        QVERIFY(StoreFixture::await(fx.store.admin->doc(path).set(data)).ok());
    }
};

// "t/f/r/o/c" of an agenda: toApprove, forApproval, rejected, outstanding, completed.
QString countsOf(const ActivitiesAgenda& agenda)
{
    const ActivitiesAgenda::Fields& f = agenda.fields();
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(f.toApprove)
        .arg(f.forApproval)
        .arg(f.rejected)
        .arg(f.outstanding)
        .arg(f.completed);
}

void finishVoid(QCoro::Task<void> task)
{
    static_cast<void>(finish([](QCoro::Task<void> running) -> QCoro::Task<bool> {
        co_await running;
        co_return true;
    }(std::move(task))));
}

// Leaves the current zone as it was at the end of a test.
struct ScopedZone {
    explicit ScopedZone(const QByteArray& ianaId) { CurrentTimeZone::setZone(QTimeZone(ianaId)); }
    ~ScopedZone() { CurrentTimeZone::reset(); }
};

} // namespace

Q_DECLARE_METATYPE(QList<Activity>)

class TestHubDailyState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Day and zone.
    void dayPassedWhileLockedIsNoticedOnUnlock();
    void newDayNoticedByTheTimer();
    void startWithoutStopLeavesOneTimer();
    void timezoneOffsetIsInWholeHours_data();
    void timezoneOffsetIsInWholeHours();
    void zoneUpdateWritesWholeHoursOnAvatarAndUser();
    void userTimeZoneResult_data();
    void userTimeZoneResult();
    void systemZoneChangeIsStoredOnTheDevice();
    void timezoneTimerRunsUntilSubscriptionsAreCancelled();

    // Last sessions.
    void lastSessionMapsKeepTheNewestAndListAvatarsWithoutSessions();
    void todaysSessionsRepublishedAtMostOncePerMinute();

    // Balances and agenda.
    void balanceCorrectedByUnpaidSessionsAndPendingEntries();
    void storedBalanceChange_data();
    void storedBalanceChange();
    void agendaCounts_data();
    void agendaCounts();
    void agendaFollowsTheStoreUntilCancelled();
    void outstandingActivitiesLeaveDoneAndApprovedOut();

    // Reminders.
    void remindersReplaced_data();
    void remindersReplaced();

    // Watchdog and heartbeat.
    void watchdogSwitchOnlyOnTheDesktopHost();
    void heartbeatHandOff_data();
    void heartbeatHandOff();
};

void TestHubDailyState::dayPassedWhileLockedIsNoticedOnUnlock()
{
    Daily daily(sundayMidnightMs + 23 * hourMs + 50 * minuteMs);
    daily.state.startUpdateDay();
    daily.state.stopUpdateDay();
    QVERIFY(!daily.state.isUpdateDayRunning());
    QVERIFY(daily.reloads.isEmpty());

    testing::CapturedLog log;
    daily.fx.clock.setNow(sundayMidnightMs + dayMs + 10 * minuteMs);
    daily.state.startUpdateDay();

    QCOMPARE(log.count(QStringLiteral("startUpdateDay: day changed while timer was stopped (")), 1);
    QCOMPARE(daily.reloads, QList<bool> { true });
    QVERIFY(daily.state.hasAgendaSubscription());
    QVERIFY(daily.state.isUpdateDayRunning());

    // The same day on the next unlock: nothing to reload.
    daily.state.stopUpdateDay();
    daily.fx.clock.setNow(sundayMidnightMs + dayMs + 30 * minuteMs);
    daily.state.startUpdateDay();
    QCOMPARE(daily.reloads.size(), 1);
}

void TestHubDailyState::newDayNoticedByTheTimer()
{
    Daily daily(sundayMidnightMs + 23 * hourMs + 59 * minuteMs + 30'000);
    testing::CapturedLog log;
    daily.state.startUpdateDay();
    QVERIFY(daily.reloads.isEmpty());

    daily.fx.clock.advance(minuteMs);
    QCOMPARE(log.count(QStringLiteral("startUpdateDay timer: new day detected (")), 1);
    QCOMPARE(daily.reloads, QList<bool> { true });

    daily.fx.clock.advance(minuteMs);
    QCOMPARE(daily.reloads.size(), 1);
}

void TestHubDailyState::startWithoutStopLeavesOneTimer()
{
    Daily daily(sundayNoonMs);
    daily.state.startUpdateDay();
    const qsizetype timers = daily.fx.clock.pendingTimers();

    // An unlock the lock before it never reached.
    daily.state.startUpdateDay();
    QCOMPARE(daily.fx.clock.pendingTimers(), timers);

    daily.state.stopUpdateDay();
    QCOMPARE(daily.fx.clock.pendingTimers(), timers - 1);
    QVERIFY(!daily.state.isUpdateDayRunning());
}

void TestHubDailyState::timezoneOffsetIsInWholeHours_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<double>("offset");
    QTest::newRow("UTC") << QByteArray("UTC") << 0.0;
    QTest::newRow("+5:30") << QByteArray("Asia/Kolkata") << 5.0;
    QTest::newRow("+5:45") << QByteArray("Asia/Kathmandu") << 5.0;
    QTest::newRow("-3:30") << QByteArray("America/St_Johns") << -3.0;
    QTest::newRow("-5") << QByteArray("America/New_York") << -5.0;
}

void TestHubDailyState::timezoneOffsetIsInWholeHours()
{
    QFETCH(QByteArray, zone);
    QFETCH(double, offset);
    Daily daily(sundayNoonMs);
    const ScopedZone scoped(zone);
    QCOMPARE(daily.state.getTimezoneOffset(), offset);
}

void TestHubDailyState::zoneUpdateWritesWholeHoursOnAvatarAndUser()
{
    Daily daily(sundayNoonMs);
    daily.put(QStringLiteral("accounts/a1/avatars/c1"), child(QStringLiteral("c1")).forRequest());
    daily.put(
        QStringLiteral("users/u_c1"), DocumentMap { { QStringLiteral("name"), QStringLiteral("Ann") } });
    daily.fx.ids.avatarId().add(QStringLiteral("c1"));
    daily.streams.lastAvatar = child(QStringLiteral("c1"));
    daily.streams.lastUser = User::getInstance(QStringLiteral("u_c1"), UserType::CHILD);

    const ScopedZone scoped("Asia/Kolkata");
    daily.state.updateTimezone();

    const QString key = QStringLiteral("timezoneOffsetHours");
    QTRY_COMPARE(daily.read(QStringLiteral("accounts/a1/avatars/c1")).value_or(DocumentMap {}).value(key),
        DocumentValue(5.0));
    QTRY_COMPARE(
        daily.read(QStringLiteral("users/u_c1")).value_or(DocumentMap {}).value(key), DocumentValue(5.0));
}

void TestHubDailyState::userTimeZoneResult_data()
{
    QTest::addColumn<bool>("hasUser");
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("written");
    QTest::newRow("no user") << false << 0.0 << false << QStringLiteral("User/id is/are null") << false;
    QTest::newRow("up to date") << true << 2.0 << true << QStringLiteral("User time zone is up to date")
                                << false;
    QTest::newRow("other offset") << true << 0.0 << true << QStringLiteral("User time zone is updating")
                                  << true;
}

void TestHubDailyState::userTimeZoneResult()
{
    QFETCH(bool, hasUser);
    QFETCH(double, stored);
    QFETCH(bool, succeeded);
    QFETCH(QString, message);
    QFETCH(bool, written);
    Daily daily(sundayNoonMs);
    daily.put(QStringLiteral("users/u1"), DocumentMap { { QStringLiteral("name"), QStringLiteral("Ann") } });
    User::Fields fields = User::getInstance(QStringLiteral("u1"), UserType::CHILD).fields();
    fields.timezoneOffsetHours = stored;
    const std::optional<User> user
        = hasUser ? std::optional<User>(User(QStringLiteral("u1"), fields)) : std::nullopt;

    const Result<bool> result = daily.state.updateUserTimeZone(user, 2.0);
    QCOMPARE(result.isSucceed(), succeeded);
    QCOMPARE(result.message(), message);
    const QString key = QStringLiteral("timezoneOffsetHours");
    if (written)
        QTRY_COMPARE(
            daily.read(QStringLiteral("users/u1")).value_or(DocumentMap {}).value(key), DocumentValue(2.0));
    else
        QVERIFY(!daily.read(QStringLiteral("users/u1")).value_or(DocumentMap {}).contains(key));
}

void TestHubDailyState::systemZoneChangeIsStoredOnTheDevice()
{
    Daily daily(sundayNoonMs);
    Device::Fields fields;
    fields.systemTimezone = QStringLiteral("Europe/Paris");
    const Device device(QStringLiteral("pc"), QStringLiteral("PC"), fields);
    daily.put(QStringLiteral("devices/pc"),
        DocumentMap { { QStringLiteral("systemTimezone"), QStringLiteral("Europe/Paris") } });
    daily.streams.selectedDevice.add(device);

    // The same zone, and a zone that cannot be read: nothing written.
    daily.systemZone = QStringLiteral("Europe/Paris");
    finishVoid(daily.state.syncSystemTimezone());
    daily.systemZone = std::nullopt;
    finishVoid(daily.state.syncSystemTimezone());
    QVERIFY(!daily.read(QStringLiteral("devices/pc"))->contains(QStringLiteral("systemTimezoneUpdatedAt")));

    testing::CapturedLog log;
    daily.systemZone = QStringLiteral("Europe/Kyiv");
    finishVoid(daily.state.syncSystemTimezone());
    const DocumentMap stored = *daily.read(QStringLiteral("devices/pc"));
    QCOMPARE(stored.value(QStringLiteral("systemTimezone")), DocumentValue(QStringLiteral("Europe/Kyiv")));
    QCOMPARE(stored.value(QStringLiteral("systemTimezoneUpdatedAt")),
        DocumentValue(Timestamp::fromMillisecondsSinceEpoch(sundayNoonMs)));
    QCOMPARE(log.count(QStringLiteral("System timezone changed: Europe/Paris -> Europe/Kyiv")), 1);
}

void TestHubDailyState::timezoneTimerRunsUntilSubscriptionsAreCancelled()
{
    Daily daily(sundayNoonMs);
    daily.state.startUpdateDay();
    daily.state.startUpdateTimezoneTimer();
    const qsizetype timers = daily.fx.clock.pendingTimers();
    daily.state.startUpdateTimezoneTimer();
    QCOMPARE(daily.fx.clock.pendingTimers(), timers);
    QVERIFY(daily.state.isTimezoneTimerRunning());

    daily.state.cancelSubscriptions();
    QVERIFY(!daily.state.isTimezoneTimerRunning());
    QVERIFY(daily.state.isUpdateDayRunning());
}

void TestHubDailyState::lastSessionMapsKeepTheNewestAndListAvatarsWithoutSessions()
{
    Daily daily(sundayNoonMs);
    const QString c1 = QStringLiteral("c1");
    const QString c2 = QStringLiteral("c2");
    daily.put(QStringLiteral("accounts/a1/sessions/s1"),
        session(QStringLiteral("s1"), sundayMidnightMs + 10 * hourMs, c1).forRequest());
    daily.put(QStringLiteral("accounts/a1/sessions/s2"),
        session(QStringLiteral("s2"), sundayMidnightMs + 11 * hourMs, c1).forRequest());
    daily.streams.listOfAvatars.add(QList<Avatar> { child(c1), child(c2) });
    int publications = 0;
    daily.streams.lastSessionByAvatarAndDevice.listen([&publications](const auto&) { ++publications; });
    QCOMPARE(publications, 1); // the empty map held from the start

    daily.state.getListOfTodaysAccountSessions();
    QTRY_COMPARE(
        daily.streams.listOfTodaysAccountSessions.currentValue().value_or(QList<Session> {}).size(), 2);
    // c2 has no session today: its last one is read after a short delay, then the map is published.
    QCOMPARE(publications, 1);
    daily.fx.clock.advance(100);
    QTRY_COMPARE(publications, 2);

    using Key = Pair<QString, QString>;
    const HubStreams::LastSessionByDevice byDevice
        = *daily.streams.lastSessionByAvatarAndDevice.currentValue();
    QCOMPARE(byDevice.size(), 2);
    QCOMPARE(byDevice.value(Key(c1, QStringLiteral("pc"))),
        std::optional<QDateTime>(
            Timestamp::fromMillisecondsSinceEpoch(sundayMidnightMs + 11 * hourMs).toDateTime()));
    QVERIFY(byDevice.contains(Key(c2, QStringLiteral("unknown_device"))));
    QCOMPARE(byDevice.value(Key(c2, QStringLiteral("unknown_device"))), std::optional<QDateTime>());
    const HubStreams::LastSessionByMode byMode = *daily.streams.lastSessionByAvatarAndMode.currentValue();
    QCOMPARE(byMode.value(Key(c1, QStringLiteral("m1"))),
        Timestamp::fromMillisecondsSinceEpoch(sundayMidnightMs + 11 * hourMs).toDateTime());
}

void TestHubDailyState::todaysSessionsRepublishedAtMostOncePerMinute()
{
    Daily daily(sundayNoonMs);
    daily.put(QStringLiteral("accounts/a1/sessions/s1"),
        session(QStringLiteral("s1"), sundayNoonMs - hourMs, QStringLiteral("c1")).forRequest());
    daily.state.startUpdateDay();
    daily.state.getListOfTodaysAccountSessions();
    QTRY_VERIFY(daily.streams.listOfTodaysAccountSessions.currentValue().has_value());
    int heard = 0;
    daily.streams.listOfTodaysAccountSessions.listen([&heard](const auto&) { ++heard; });
    QCOMPARE(heard, 1);

    // The first tick comes a minute after the delivery: one more, then one a minute.
    daily.fx.clock.advance(minuteMs);
    QCOMPARE(heard, 2);
    daily.fx.clock.advance(minuteMs);
    QCOMPARE(heard, 3);
}

void TestHubDailyState::balanceCorrectedByUnpaidSessionsAndPendingEntries()
{
    Daily daily(sundayNoonMs);
    Account::Fields account;
    account.rateOptions = RateOptions(3, 10);
    daily.streams.selectedAccount.add(Account(QStringLiteral("a1"), account));
    daily.streams.listOfAvatars.add(QList<Avatar> { child(QStringLiteral("c1"), 100, 4) });

    Session unpaid = session(QStringLiteral("s1"), sundayNoonMs - hourMs, QStringLiteral("c1"));
    DocumentMap sessionData = unpaid.forRequest();
    sessionData.insert(QStringLiteral("timeInTokens"), 12.5);
    daily.put(QStringLiteral("accounts/a1/sessions/s1"), sessionData);
    LedgerTransaction::Fields entry;
    entry.accountId = QStringLiteral("a1");
    entry.action = QStringLiteral("Tokens-To-Gems");
    entry.avatarMap = DocumentMap { { QStringLiteral("c1"), QString() } };
    entry.avatarId = QStringLiteral("c1");
    entry.createdAt = Timestamp(1000, 0);
    entry.given = ActivityReward(0, 0, 0, 30);
    daily.put(QStringLiteral("accounts/a1/transactions/t1"),
        LedgerTransaction(QStringLiteral("t1"), entry).forRequest());

    daily.state.startBalanceListeners();
    QTRY_VERIFY(daily.streams.avatarsBalances.currentValue().has_value());
    const ActivityReward balance = daily.streams.avatarsBalances.currentValue()->value(QStringLiteral("c1"));
    QCOMPARE(balance.tokens(), 57.5);
    QCOMPARE(balance.gems(), 7.0);
}

void TestHubDailyState::storedBalanceChange_data()
{
    QTest::addColumn<QList<Avatar>>("after");
    QTest::addColumn<bool>("changed");
    Avatar renamed = child(QStringLiteral("c1"), 10);
    renamed = Avatar(QStringLiteral("c1"), [&] {
        Avatar::Fields fields;
        fields.name = QStringLiteral("Ann");
        fields.pointsObj = ActivityReward(0, 0, 0, 10);
        return fields;
    }());
    QTest::newRow("same balances") << QList<Avatar> { child(QStringLiteral("c1"), 10),
        child(QStringLiteral("c2"), 5) }
                                   << false;
    QTest::newRow("other name, same balance")
        << QList<Avatar> { renamed, child(QStringLiteral("c2"), 5) } << false;
    QTest::newRow("tokens changed") << QList<Avatar> { child(QStringLiteral("c1"), 11),
        child(QStringLiteral("c2"), 5) }
                                    << true;
    QTest::newRow("gems changed") << QList<Avatar> { child(QStringLiteral("c1"), 10, 1),
        child(QStringLiteral("c2"), 5) }
                                  << true;
    QTest::newRow("child added") << QList<Avatar> { child(QStringLiteral("c1"), 10),
        child(QStringLiteral("c2"), 5), child(QStringLiteral("c3")) }
                                 << true;
    QTest::newRow("child swapped") << QList<Avatar> { child(QStringLiteral("c1"), 10),
        child(QStringLiteral("c3"), 5) }
                                   << true;
}

void TestHubDailyState::storedBalanceChange()
{
    QFETCH(QList<Avatar>, after);
    QFETCH(bool, changed);
    const QList<Avatar> before { child(QStringLiteral("c1"), 10), child(QStringLiteral("c2"), 5) };
    QCOMPARE(HubDailyState::storedBalancesChanged(before, after), changed);
}

void TestHubDailyState::agendaCounts_data()
{
    using S = ActivityStatusEnum;
    const QString c1 = QStringLiteral("avat_c1");
    const QString c2 = QStringLiteral("avat_c2");
    const QString account = QStringLiteral("acc_a1");
    QTest::addColumn<QList<Activity>>("activities");
    QTest::addColumn<QStringList>("counts");

    QTest::newRow("two children awaiting approval")
        << QList<Activity> { activity(QStringLiteral("x"), S::approval_required, { c1, c2 }) }
        << QStringList { QStringLiteral("2/1/0/0/0"), QStringLiteral("2/1/0/0/0") };
    QTest::newRow("whole account reaches only toApprove")
        << QList<Activity> { activity(QStringLiteral("x"), S::approval_required, { account }),
               activity(QStringLiteral("y"), S::due, { account }),
               activity(QStringLiteral("z"), S::done, { account }) }
        << QStringList { QStringLiteral("1/0/0/0/0"), QStringLiteral("1/0/0/0/0") };
    QTest::newRow("each status") << QList<Activity> { activity(QStringLiteral("a"), S::rejected, { c1 }),
        activity(QStringLiteral("b"), S::due, { c1 }), activity(QStringLiteral("c"), S::in_progress, { c1 }),
        activity(QStringLiteral("d"), S::nearly_done, { c1 }),
        activity(QStringLiteral("e"), S::done, { c1, c2 }),
        activity(QStringLiteral("f"), S::approved, { c2 }) }
                                 << QStringList { QStringLiteral("0/0/1/3/1"), QStringLiteral("0/0/0/0/2") };
    QTest::newRow("excluded today or always") << QList<Activity> {
        activity(QStringLiteral("a"), S::due, { c1, c2 },
            { Activity::Exclusion(QStringLiteral("c1"), std::nullopt, QStringLiteral("2026-01-04")) }),
        activity(QStringLiteral("b"), S::due, { c1, c2 },
            { Activity::Exclusion(QStringLiteral("c2"), std::nullopt, std::nullopt) }),
        activity(QStringLiteral("c"), S::due, { c1 },
            { Activity::Exclusion(QStringLiteral("c1"), std::nullopt, QStringLiteral("2026-01-05")) })
    } << QStringList { QStringLiteral("0/0/0/2/0"), QStringLiteral("0/0/0/1/0") };
}

void TestHubDailyState::agendaCounts()
{
    QFETCH(QList<Activity>, activities);
    QFETCH(QStringList, counts);
    Daily daily(sundayNoonMs);
    const QList<Avatar> children { child(QStringLiteral("c1")), child(QStringLiteral("c2")) };

    daily.state.setTodaysAvatarsAgenda(activities, children);

    QCOMPARE(
        daily.streams.todaysActivities.currentValue().value_or(QList<Activity> {}).size(), activities.size());
    const QList<ActivitiesAgenda> agendas
        = daily.streams.todaysAvatarsAgenda.currentValue().value_or(QList<ActivitiesAgenda> {});
    QCOMPARE(agendas.size(), 2);
    QCOMPARE(agendas[0].fields().avatarId, std::optional<QString>(QStringLiteral("avat_c1")));
    QCOMPARE(agendas[1].fields().avatarId, std::optional<QString>(QStringLiteral("avat_c2")));
    QCOMPARE((QStringList { countsOf(agendas[0]), countsOf(agendas[1]) }), counts);
}

void TestHubDailyState::agendaFollowsTheStoreUntilCancelled()
{
    Daily daily(sundayNoonMs);
    Activity stored
        = activity(QStringLiteral("x"), ActivityStatusEnum::approval_required, { QStringLiteral("avat_c1") });
    daily.put(QStringLiteral("accounts/a1/activities/x"), stored.forRequest());
    QVERIFY(!daily.state.hasAgendaSubscription());

    daily.state.getAvatarsTodaysAgenda({ child(QStringLiteral("c1")) });
    QVERIFY(daily.state.hasAgendaSubscription());
    QTRY_COMPARE(
        daily.streams.todaysAvatarsAgenda.currentValue().value_or(QList<ActivitiesAgenda> {}).size(), 1);
    QCOMPARE(
        countsOf(daily.streams.todaysAvatarsAgenda.currentValue()->first()), QStringLiteral("1/1/0/0/0"));

    daily.state.cancelAgenda();
    QVERIFY(!daily.state.hasAgendaSubscription());
}

void TestHubDailyState::outstandingActivitiesLeaveDoneAndApprovedOut()
{
    using S = ActivityStatusEnum;
    Daily daily(sundayNoonMs);
    const QStringList c1 { QStringLiteral("avat_c1") };
    daily.state.setTodaysAvatarsAgenda(
        { activity(QStringLiteral("a"), S::done, c1), activity(QStringLiteral("b"), S::due, c1),
            activity(QStringLiteral("c"), S::approved, c1), activity(QStringLiteral("d"), S::rejected, c1) },
        {});
    QList<QStringList> heard;
    StreamSubscription subscription
        = daily.state.todaysOutstandingActivitiesStream().listen([&heard](const QList<Activity>& list) {
              QStringList ids;
              for (const Activity& a : list)
                  ids.append(*a.id());
              heard.append(ids);
          });
    QCOMPARE(heard, (QList<QStringList> { { QStringLiteral("b"), QStringLiteral("d") } }));

    daily.state.setTodaysAvatarsAgenda({ activity(QStringLiteral("b"), S::approval_required, c1) }, {});
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard.last(), QStringList { QStringLiteral("b") });

    subscription.cancel();
    daily.state.setTodaysAvatarsAgenda({}, {});
    QCOMPARE(heard.size(), 2);
}

void TestHubDailyState::remindersReplaced_data()
{
    QTest::addColumn<QList<Activity>>("finished");
    QTest::addColumn<QStringList>("calls");
    const qint64 todayAt1730 = sundayMidnightMs + 17 * hourMs + 30 * minuteMs;
    const QString today = QStringLiteral("schedule reminder_s1_%1_30").arg(todayAt1730);
    const QString tomorrow = QStringLiteral("schedule reminder_s1_%1_30").arg(todayAt1730 + dayMs);

    QTest::newRow("today and tomorrow")
        << QList<Activity> {} << QStringList { QStringLiteral("cancel channel"), today, tomorrow };

    Activity awaiting = activity(
        QStringLiteral("i1"), ActivityStatusEnum::approval_required, { QStringLiteral("avat_c1") });
    awaiting = awaiting.copyWith({ .createdAt
        = std::optional<Timestamp>(Timestamp::fromMillisecondsSinceEpoch(sundayMidnightMs + 9 * hourMs)),
        .parentScheduleId = std::optional<QString>(QStringLiteral("s1")) });
    QTest::newRow("instance awaiting approval today")
        << QList<Activity> { awaiting }
        << QStringList { QStringLiteral("cancel group s1"), QStringLiteral("cancel channel"), tomorrow };
}

void TestHubDailyState::remindersReplaced()
{
    QFETCH(QList<Activity>, finished);
    QFETCH(QStringList, calls);
    Daily daily(sundayMidnightMs + 10 * hourMs);

    finishVoid(daily.state.scheduleActivityNotification(
        HubDailyState::Reminders({ dailySchedule(QStringLiteral("s1")) }, finished), QStringLiteral("c1")));

    QCOMPARE(daily.reminders.calls, calls);
    const ScheduledNotificationRequest& last = daily.reminders.requests.last();
    const QDateTime due
        = QDateTime::fromMSecsSinceEpoch(sundayMidnightMs + dayMs + 18 * hourMs, QTimeZone::utc());
    QCOMPARE(last.scheduledAt.toMSecsSinceEpoch(), due.toMSecsSinceEpoch() - 30 * minuteMs);
    QCOMPARE(last.type, NotificationType::SCHEDULED);
    QCOMPARE(last.groupKey, QStringLiteral("s1"));
    QVERIFY(last.sameDay);
    const QMap<QString, QString> payload { { QStringLiteral("activityName"), QStringLiteral("Homework") },
        { QStringLiteral("action"), QStringLiteral("DUE_ACTIVITY") },
        { QStringLiteral("parentScheduleId"), QStringLiteral("s1") },
        { QStringLiteral("targetDate"), QString::number(due.toMSecsSinceEpoch()) },
        { QStringLiteral("avatarId"), QStringLiteral("c1") } };
    QVERIFY(last.payload.has_value());
    QCOMPARE(*last.payload, payload);
}

void TestHubDailyState::watchdogSwitchOnlyOnTheDesktopHost()
{
    Daily daily(sundayNoonMs);
    {
        const SecurePlatform::ScopedOverride android(SecurePlatform::Kind::Android);
        daily.state.setupRestoringScript(false);
    }
    QVERIFY(!daily.host.methods().contains(NativeNames::stopMonitoringBackgroundProcess));

    const SecurePlatform::ScopedOverride windows(SecurePlatform::Kind::Windows);
    daily.state.setupRestoringScript(false);
    QCOMPARE(daily.host.methods().count(NativeNames::stopMonitoringBackgroundProcess), 1);
}

void TestHubDailyState::heartbeatHandOff_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("address");
    QTest::newRow("address found") << 200 << QStringLiteral("203.0.113.7");
    QTest::newRow("lookup unreachable") << 0 << QStringLiteral("null");
    QTest::newRow("lookup answers an error") << 503 << QStringLiteral("null");
}

void TestHubDailyState::heartbeatHandOff()
{
    QFETCH(int, status);
    QFETCH(QString, address);
    Daily daily(sundayNoonMs);
    if (status != 0)
        daily.http.reply("GET", ipLookupUrl, status, "203.0.113.7");
    daily.streams.selectedAvatar.add(child(QStringLiteral("c1")));
    const SecurePlatform::ScopedOverride windows(SecurePlatform::Kind::Windows);

    daily.state.setupHeartbeatData();

    const QStringList expected { QStringLiteral("configure pc,a1,u_c1,") + address + QStringLiteral(",c1"),
        QStringLiteral("start") };
    QTRY_COMPARE(daily.heartbeat.calls, expected);

    // The support chat hears who asks, with the address (or null) among this machine's facts.
    QCOMPARE(daily.chatAvatars, QStringList { QStringLiteral("c1") });
    const DocumentValue ip = daily.chatData.first().value(QStringLiteral("ip"));
    QCOMPARE(ip, status == 200 ? DocumentValue(address) : DocumentValue(nullptr));
    QVERIFY(daily.chatData.first().contains(QStringLiteral("appVersion")));
}

QTEST_GUILESS_MAIN(TestHubDailyState)
#include "test_hub_daily_state.moc"
