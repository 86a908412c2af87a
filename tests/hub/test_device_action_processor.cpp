#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/fault_injector.h"
#include "cloud/function_client.h"
#include "cloud/public_ip_lookup.h"
#include "foundation/current_time_zone.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "hub/device_action_processor.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "services/action_service.h"
#include "services/device_id_source.h"
#include "services/device_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/finish_task.h"
#include "support/hub/call_journal.h"
#include "support/hub/fake_hub_shell.h"
#include "support/hub/fake_session_control.h"
#include "support/model/captured_log.h"
#include "support/services/clocked_store_fixture.h"
#include "support/services/fixed_device_id.h"
#include "support/services/recording_ids_writer.h"

#include <QDeadlineTimer>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace zentavo;

namespace {

constexpr qint64 kNow = 1'780'000'000'000;
const QString kPc = QStringLiteral("pc-1");
const QString kPhone = QStringLiteral("phone-1");
const QString kParent = QStringLiteral("u-parent");
const QString kKid1 = QStringLiteral("u-kid1");
const QString kKid2 = QStringLiteral("u-kid2");
const QUrl kFunctions(QStringLiteral("https://functions.test"));
const QUrl kGetAppTime(QStringLiteral("https://functions.test/getAppTime"));
const QString kActions = QStringLiteral("accounts/a1/actions");

Avatar avatar(const QString& id, const QString& userId, UserType type)
{
    Avatar::Fields fields;
    fields.userType = type;
    fields.name = id;
    fields.userId = userId;
    return Avatar(id, fields);
}

Profile mode(const QString& id)
{
    Profile::Fields fields;
    fields.name = id;
    return Profile(id, fields);
}

Device device(const QString& id, Device::Fields fields = {})
{
    return Device(id, id, std::move(fields));
}

DocumentValue changeModePayload(const QString& avatarId, const QString& userId, const QString& modeId)
{
    return DocumentValue(DocumentMap { { QStringLiteral("targetAvatarId"), avatarId },
        { QStringLiteral("targetUserId"), userId }, { QStringLiteral("targetModeId"), modeId } });
}

struct Command {
    QString id;
    QString kind;
    qint64 ageMs = 0;
    QString senderDevice = kPhone;
    QString senderUser = kParent;
    QString targetDevice = kPc;
    DocumentValue payload {};
    bool done = false;
};

Action action(const Command& c)
{
    Action::Fields fields;
    fields.id = c.id;
    fields.action = c.kind;
    fields.userId = c.senderUser;
    fields.deviceId = c.senderDevice;
    fields.targetDeviceId = c.targetDevice;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(kNow - 60'000 - c.ageMs);
    fields.payload = c.payload;
    if (c.done)
        fields.doneAt = Timestamp::fromMillisecondsSinceEpoch(kNow - 1000);
    return Action(fields);
}

// Everything the processor stands on: one family ("a1") with a parent, two children, two
// modes, this PC and a parent's phone; this PC selected.
struct Rig {
    ClockedStoreFixture fx { kNow };
    GlobalDataHolder holder { fx.time, fx.prefs };
    HubStreams streams;
    ActionService actions { fx.provider, fx.ids, LogService::instance(), fx.time };
    RecordingIdsWriter writer;
    FixedDeviceId hostId { kPc };
    DeviceService devices { DeviceService::Dependencies { .database = fx.store.admin,
        .ids = fx.ids,
        .writer = writer,
        .log = LogService::instance(),
        .time = fx.time,
        .preferences = fx.prefs,
        .deviceIds = hostId } };
    FakeHttpClient http;
    FunctionClient functions { http, kFunctions };
    PublicIpLookup ipLookup { http, QStringLiteral("203.0.113.7"), QUrl() };
    CallJournal journal;
    FakeHubShell shell { journal };
    FakeSessionControl session { journal };
    DeviceActionProcessor processor { streams, holder, actions, devices, fx.time, LogService::instance(),
        functions, ipLookup,
        DeviceActionProcessor::Hooks { .shell = [this]() -> HubShell* { return &shell; },
            .signOut = [this]() -> QCoro::Task<void> {
                journal.record(QStringLiteral("hub.signOut"));
                co_return;
            },
            .avatarSignOut = [this](std::optional<QString> reason) -> QCoro::Task<void> {
                journal.record(
                    QStringLiteral("hub.avatarSignOut:") + reason.value_or(QStringLiteral("none")));
                co_return;
            },
            .session = [this]() -> SessionControl* { return &session; } } };

    Rig()
    {
        streams.listOfAvatars.add(
            QList<Avatar> { avatar(QStringLiteral("av-parent"), kParent, UserType::ACCOUNT_MANAGER),
                avatar(QStringLiteral("av-kid1"), kKid1, UserType::CHILD),
                avatar(QStringLiteral("av-kid2"), kKid2, UserType::CHILD) });
        streams.listOfDevices.add(QList<Device> { device(kPc), device(kPhone) });
        streams.listOfProfiles.add(
            QList<Profile> { mode(QStringLiteral("m-1")), mode(QStringLiteral("m-2")) });
        selectDevice(device(kPc));
        http.reply("POST", kGetAppTime, 200, R"({"clientTime":"1/01/2026, 12:00:00 PM"})");
    }

    void selectDevice(const Device& pc)
    {
        streams.selectedDevice.add(pc);
        QVERIFY(StoreFixture::await(
            fx.store.admin->collection(QStringLiteral("devices")).doc(pc.id()).set(pc.forRequest()))
                    .ok());
    }

    // The commands as stored documents and as the held list, newest first as the query gives them.
    void hold(const QList<Command>& commands)
    {
        QList<Action> list;
        for (const Command& c : commands) {
            const Action a = action(c);
            QVERIFY(finish(actions.set(a)).ok());
            list.append(a);
        }
        std::sort(list.begin(), list.end(),
            [](const Action& a, const Action& b) { return a.createdAt() > b.createdAt(); });
        streams.listOfUnhandledActions.add(list);
    }

    // Runs passes over the held list until the processor and the store's writes are idle.
    void run()
    {
        processor.getListOfUnhandledActions(false);
        settle();
    }
    void settle()
    {
        const QDeadlineTimer deadline(10'000);
        while (processor.isProcessingActions() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QVERIFY(!processor.isProcessingActions());
        for (int round = 0; round < 20; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // "open", "done" or "failed:<reason>", as stored.
    QString outcome(const QString& id) const
    {
        const std::optional<DocumentMap> data = fx.store.read(kActions, id);
        if (!data)
            return QStringLiteral("missing");
        if (!data->value(QStringLiteral("failedAt")).isNull())
            return QStringLiteral("failed:") + data->value(QStringLiteral("failureReason")).toString();
        if (!data->value(QStringLiteral("doneAt")).isNull())
            return QStringLiteral("done");
        return QStringLiteral("open");
    }

    std::optional<DocumentMap> pcDocument() const { return fx.store.read(QStringLiteral("devices"), kPc); }

    // Records the hub's id publications in the journal as "ids.<name>:<value or none>".
    void journalIds()
    {
        const auto recorder = [this](const QString& name) {
            return [this, name](const std::optional<QString>& value) {
                journal.record(QStringLiteral("ids.") + name + u':' + value.value_or(QStringLiteral("none")));
            };
        };
        holder.userId().listen(recorder(QStringLiteral("user")));
        holder.avatarId().listen(recorder(QStringLiteral("avatar")));
        holder.profileId().listen(recorder(QStringLiteral("mode")));
        holder.desktopSection().listen(
            [this](const std::optional<GlobalDataHolder::DesktopSection>& section) {
                journal.record(
                    QStringLiteral("ids.section:") + (section ? section->first() : QStringLiteral("none")));
            });
    }
};

} // namespace

class TestDeviceActionProcessor : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig_;

private Q_SLOTS:
    void init() { rig_ = std::make_unique<Rig>(); }
    void cleanup()
    {
        rig_.reset();
        CurrentTimeZone::reset();
    }

    void commandTable_data();
    void commandTable();
    void commandsWaitForTheFamilyLists();
    void aCommandIsHandledOnceInARun();
    void changeModeSwitchesChildOrMode_data();
    void changeModeSwitchesChildOrMode();
    void changeModeWithoutTargetUserFails();
    void newerChangeModeRequestSupersedesOlder();
    void timeCorrection_data();
    void timeCorrection();
    void timeCorrectionReadsTheClockInTheNamedZone_data();
    void timeCorrectionReadsTheClockInTheNamedZone();
    void timeCorrectionSendsTheCustomZone();
    void timeCorrectionWithoutAddressFails();
    void deviceLogoutSignsOutOnlyAfterItsMark_data();
    void deviceLogoutSignsOutOnlyAfterItsMark();
    void deliveriesDuringAPassCauseOneMorePass();
    void withoutSelectedDeviceNothingIsMarked();
    void subscriptionFollowsTheOpenCommands();
};

void TestDeviceActionProcessor::commandTable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("senderDevice");
    QTest::addColumn<QString>("senderUser");
    QTest::addColumn<QString>("targetDevice");
    QTest::addColumn<DocumentValue>("payload");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("effect");

    const DocumentValue toKid2 = changeModePayload(QStringLiteral("av-kid2"), kKid2, QStringLiteral("m-2"));
    const QString refused = QStringLiteral("failed:");
    QTest::newRow("another device's")
        << "Avatar logout" << kPhone << kParent << kPhone << DocumentValue() << false << "open"
        << "";
    QTest::newRow("already done") << "Avatar logout" << kPhone << kParent << kPc << DocumentValue() << true
                                  << "done"
                                  << "";
    QTest::newRow("kind not handled here")
        << "Start" << kPhone << kParent << kPc << DocumentValue() << false << "open"
        << "";
    QTest::newRow("unknown kind") << "Reboot" << kPhone << kParent << kPc << DocumentValue() << false
                                  << "open"
                                  << "";
    QTest::newRow("kind in other letter case")
        << "avatar LOGOUT" << kPhone << kParent << kPc << DocumentValue() << false << "done"
        << "hub.avatarSignOut:none";
    QTest::newRow("parent's change of mode")
        << "Change mode request" << kPhone << kParent << kPc << toKid2 << false << "done"
        << "ids.avatar:av-kid2";
    QTest::newRow("parent's change of mode from a console, which has no device")
        << "Change mode request"
        << "" << kParent << kPc << toKid2 << false << "done"
        << "ids.avatar:av-kid2";
    QTest::newRow("child's change of mode without a device")
        << "Change mode request"
        << "" << kKid1 << kPc << toKid2 << false << refused + DeviceActionProcessor::senderNotManagerReason
        << "";
    QTest::newRow("parent's account sign-out from a console, which has no device")
        << "Device logout"
        << "" << kParent << kPc << DocumentValue() << false << "done"
        << "hub.signOut";
    QTest::newRow("account sign-out from a console in nobody's name")
        << "Device logout"
        << ""
        << "SYSTEM_USER" << kPc << DocumentValue() << false
        << refused + DeviceActionProcessor::senderNotManagerReason << "";
    QTest::newRow("time correction without a device")
        << "Time correction"
        << "" << kParent << kPc << DocumentValue() << false
        << refused + DeviceActionProcessor::unknownSenderDeviceReason << "";
    QTest::newRow("child sender from another device")
        << "Avatar logout" << kPhone << kKid1 << kPc << DocumentValue() << false
        << refused + DeviceActionProcessor::senderNotManagerReason << "";
    QTest::newRow("child's change of mode from another device")
        << "Change mode request" << kPhone << kKid1 << kPc << toKid2 << false
        << refused + DeviceActionProcessor::senderNotManagerReason << "";
    QTest::newRow("child's device logout from another device")
        << "Device logout" << kPhone << kKid1 << kPc << DocumentValue() << false
        << refused + DeviceActionProcessor::senderNotManagerReason << "";
    QTest::newRow("sender device not of the family")
        << "Avatar logout"
        << "stranger-9" << kParent << kPc << DocumentValue() << false
        << refused + DeviceActionProcessor::unknownSenderDeviceReason << "";
    QTest::newRow("time correction from a child's family device")
        << "Time correction" << kPhone << kKid1 << kPc << DocumentValue() << false << "done"
        << "";
    QTest::newRow("unknown target avatar")
        << "Change mode request" << kPhone << kParent << kPc
        << changeModePayload(QStringLiteral("av-zz"), kKid2, QStringLiteral("m-2")) << false
        << refused + DeviceActionProcessor::unknownTargetAvatarReason << "";
    QTest::newRow("target avatar of another user")
        << "Change mode request" << kPhone << kParent << kPc
        << changeModePayload(QStringLiteral("av-kid2"), kKid1, QStringLiteral("m-2")) << false
        << refused + DeviceActionProcessor::targetUserMismatchReason << "";
    QTest::newRow("unknown mode") << "Change mode request" << kPhone << kParent << kPc
                                  << changeModePayload(
                                         QStringLiteral("av-kid2"), kKid2, QStringLiteral("m-zz"))
                                  << false << refused + DeviceActionProcessor::unknownTargetModeReason << "";
    // A family without modes: only a parent is taken without one.
    const auto withoutMode = [](const QString& avatarId, const QString& userId) {
        return DocumentValue(DocumentMap {
            { QStringLiteral("targetAvatarId"), avatarId }, { QStringLiteral("targetUserId"), userId } });
    };
    QTest::newRow("a parent without a mode")
        << "Change mode request" << kPc << kParent << kPc << withoutMode(QStringLiteral("av-parent"), kParent)
        << false << "done"
        << "ids.avatar:av-parent";
    QTest::newRow("a child without a mode")
        << "Change mode request" << kPc << kParent << kPc << withoutMode(QStringLiteral("av-kid2"), kKid2)
        << false << refused + DeviceActionProcessor::childWithoutModeReason << "";
    QTest::newRow("own PC as sender, child user")
        << "Avatar logout" << kPc << kKid1 << kPc << DocumentValue() << false << "done"
        << "hub.avatarSignOut:none";
    QTest::newRow("own PC's change of mode")
        << "Change mode request" << kPc << kKid1 << kPc << toKid2 << false << "done"
        << "ids.avatar:av-kid2";
}

void TestDeviceActionProcessor::commandTable()
{
    QFETCH(QString, kind);
    QFETCH(QString, senderDevice);
    QFETCH(QString, senderUser);
    QFETCH(QString, targetDevice);
    QFETCH(DocumentValue, payload);
    QFETCH(bool, done);
    QFETCH(QString, expected);
    QFETCH(QString, effect);

    testing::CapturedLog log;
    rig_->journalIds();
    rig_->journal.clear();
    rig_->hold({ Command { .id = QStringLiteral("c1"),
        .kind = kind,
        .senderDevice = senderDevice,
        .senderUser = senderUser,
        .targetDevice = targetDevice,
        .payload = payload,
        .done = done } });
    rig_->run();

    QCOMPARE(rig_->outcome(QStringLiteral("c1")), expected);
    QCOMPARE(log.count(QStringLiteral("Skip completed action")), done ? 1 : 0);
    const QStringList effects = rig_->journal.withPrefix(QStringLiteral("hub."))
        + rig_->journal.withPrefix(QStringLiteral("ids.avatar"));
    QCOMPARE(effects, effect.isEmpty() ? QStringList() : QStringList { effect });
}

void TestDeviceActionProcessor::commandsWaitForTheFamilyLists()
{
    // Not delivered yet: no value, the processor's listener kept.
    rig_->streams.listOfAvatars.setCurrentValue(std::nullopt);
    rig_->hold({ Command { .id = QStringLiteral("c1"), .kind = QStringLiteral("Avatar logout") } });
    rig_->run();
    QCOMPARE(rig_->outcome(QStringLiteral("c1")), QStringLiteral("open"));
    QVERIFY(rig_->journal.entries().isEmpty());

    // The avatars' arrival re-runs the pass.
    rig_->streams.listOfAvatars.add(
        QList<Avatar> { avatar(QStringLiteral("av-parent"), kParent, UserType::ACCOUNT_MANAGER) });
    rig_->settle();
    QCOMPARE(rig_->outcome(QStringLiteral("c1")), QStringLiteral("done"));
    QCOMPARE(rig_->journal.entries(), QStringList { QStringLiteral("hub.avatarSignOut:none") });
}

void TestDeviceActionProcessor::aCommandIsHandledOnceInARun()
{
    // The held list still shows the command open until the query delivers again.
    rig_->hold({ Command { .id = QStringLiteral("c1"), .kind = QStringLiteral("Avatar logout") } });
    rig_->run();
    rig_->run();
    QCOMPARE(rig_->journal.entries(), QStringList { QStringLiteral("hub.avatarSignOut:none") });
}

void TestDeviceActionProcessor::changeModeSwitchesChildOrMode_data()
{
    QTest::addColumn<QString>("targetAvatar");
    QTest::addColumn<QString>("targetUser");
    QTest::addColumn<QString>("stopReason");
    QTest::newRow("same child, other mode") << "av-kid1" << kKid1 << DeviceActionProcessor::modeChangeReason;
    QTest::newRow("other child") << "av-kid2" << kKid2 << DeviceActionProcessor::userLogoutReason;
}

void TestDeviceActionProcessor::changeModeSwitchesChildOrMode()
{
    QFETCH(QString, targetAvatar);
    QFETCH(QString, targetUser);
    QFETCH(QString, stopReason);

    rig_->streams.selectedAvatar.add(avatar(QStringLiteral("av-kid1"), kKid1, UserType::CHILD));
    rig_->streams.selectedProfile.add(mode(QStringLiteral("m-1")));
    rig_->holder.desktopSection().add(GlobalDataHolder::DesktopSection { QStringLiteral("/settings"), {} });
    rig_->journalIds();
    rig_->journal.clear();
    rig_->hold({ Command { .id = QStringLiteral("c1"),
        .kind = QStringLiteral("Change mode request"),
        .payload = changeModePayload(targetAvatar, targetUser, QStringLiteral("m-2")) } });
    rig_->run();

    const QStringList expected { QStringLiteral("session.stop:") + stopReason,
        QStringLiteral("shell.popToFirst"), QStringLiteral("ids.user:") + targetUser,
        QStringLiteral("ids.avatar:") + targetAvatar, QStringLiteral("ids.mode:m-2"),
        QStringLiteral("ids.section:none"), QStringLiteral("shell.dashboard") };
    QCOMPARE(rig_->journal.entries(), expected);
    QCOMPARE(rig_->outcome(QStringLiteral("c1")), QStringLiteral("done"));
    QCOMPARE(rig_->fx.prefs.getLastLockTimeStamp(), std::optional<qint64>(kNow + 5000));
}

void TestDeviceActionProcessor::changeModeWithoutTargetUserFails()
{
    testing::CapturedLog log;
    rig_->hold({ Command { .id = QStringLiteral("c1"),
        .kind = QStringLiteral("Change mode request"),
        .payload
        = DocumentValue(DocumentMap { { QStringLiteral("targetAvatarId"), QStringLiteral("av-kid2") },
            { QStringLiteral("targetModeId"), QStringLiteral("m-2") } }) } });
    rig_->run();

    const QString message = QStringLiteral("Exception: Cannot change mode. targetModeId: m-2, "
                                           "targetAvatarId: av-kid2, targetUserId: null, context: ");
    QVERIFY2(rig_->outcome(QStringLiteral("c1")).startsWith(QStringLiteral("failed:") + message),
        qPrintable(rig_->outcome(QStringLiteral("c1"))));
    QCOMPARE(log.count(QStringLiteral("Error processing changeModeRequest action: ") + message), 1);
    QCOMPARE(rig_->fx.prefs.getLastLockTimeStamp(), std::optional<qint64>(kNow + 5000));
    QVERIFY(rig_->journal.entries().isEmpty());
}

void TestDeviceActionProcessor::newerChangeModeRequestSupersedesOlder()
{
    rig_->journalIds();
    rig_->journal.clear();
    rig_->hold({ Command { .id = QStringLiteral("older"),
                     .kind = QStringLiteral("Change mode request"),
                     .ageMs = 20'000,
                     .payload = changeModePayload(QStringLiteral("av-kid1"), kKid1, QStringLiteral("m-1")) },
        Command { .id = QStringLiteral("newer"),
            .kind = QStringLiteral("Change mode request"),
            .ageMs = 10'000,
            .payload = changeModePayload(QStringLiteral("av-kid2"), kKid2, QStringLiteral("m-2")) } });
    rig_->run();

    QCOMPARE(rig_->outcome(QStringLiteral("newer")), QStringLiteral("done"));
    QCOMPARE(rig_->outcome(QStringLiteral("older")),
        QStringLiteral("failed:") + DeviceActionProcessor::supersededReason);
    QCOMPARE(rig_->journal.withPrefix(QStringLiteral("ids.avatar")),
        QStringList { QStringLiteral("ids.avatar:av-kid2") });
    QCOMPARE(rig_->holder.profileId().currentValue(), std::optional<QString>(QStringLiteral("m-2")));
}

void TestDeviceActionProcessor::timeCorrection_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<DocumentValue>("timeOffset");
    QTest::addColumn<DocumentValue>("timezone");

    // The device clock stands at kNow, 2026-05-28 20:26:40 UTC; the program's zone is UTC.
    // 10:28:40 PM in Berlin (+02:00) is two minutes later, not two hours.
    QTest::newRow("with zone") << 200
                               << QByteArray(R"({"clientTime":"5/28/2026, 10:28:40 PM|Europe/Berlin"})")
                               << "done" << DocumentValue(qint64(120)) << DocumentValue("Europe/Berlin");
    QTest::newRow("without zone") << 200 << QByteArray(R"({"clientTime":"5/28/2026, 08:28:40 PM"})") << "done"
                                  << DocumentValue(qint64(120)) << DocumentValue();
    QTest::newRow("unparsable time") << 200 << QByteArray(R"({"clientTime":"2026-05-28 20:28:40|UTC"})")
                                     << "failed:" << DocumentValue() << DocumentValue();
    QTest::newRow("no object") << 200 << QByteArray("[]") << "failed:" << DocumentValue() << DocumentValue();
    QTest::newRow("status 503") << 503 << QByteArray("busy")
                                << "failed:Exception: getAppTime error: Response code: 503" << DocumentValue()
                                << DocumentValue();
}

void TestDeviceActionProcessor::timeCorrection()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QFETCH(DocumentValue, timeOffset);
    QFETCH(DocumentValue, timezone);

    rig_->http.clearRoutes();
    rig_->http.reply("POST", kGetAppTime, status, body);
    rig_->hold({ Command { .id = QStringLiteral("c1"), .kind = QStringLiteral("Time correction") } });
    rig_->run();

    const QString outcome = rig_->outcome(QStringLiteral("c1"));
    QVERIFY2(
        expected.endsWith(u':') ? outcome.startsWith(expected) : outcome == expected, qPrintable(outcome));
    QCOMPARE(rig_->http.requests().size(), 1);
    QCOMPARE(rig_->http.lastRequest().header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
    QCOMPARE(JsonCodec::parse(rig_->http.lastRequest().body),
        DocumentValue(DocumentMap { { QStringLiteral("ip"), QStringLiteral("203.0.113.7") } }));
    const DocumentMap pc = rig_->pcDocument().value();
    QCOMPARE(pc.value(QStringLiteral("timeOffset")), timeOffset);
    QCOMPARE(pc.value(QStringLiteral("timezone")), timezone);
}

void TestDeviceActionProcessor::timeCorrectionReadsTheClockInTheNamedZone_data()
{
    QTest::addColumn<QString>("programZone");
    QTest::addColumn<QString>("returnedZone");
    QTest::addColumn<qint64>("deviceNow");
    QTest::addColumn<qint64>("serverTime");
    QTest::addColumn<qint64>("expectedOffset");

    // The device clock runs 250 ms past the backend's whole second; the offset truncates
    // toward zero.
    const qint64 device = kNow + 250;
    QTest::newRow("same zone") << "Europe/Berlin"
                               << "Europe/Berlin" << device << kNow + 90'000 << qint64(89);
    QTest::newRow("program UTC, reply +05:30") << "UTC"
                                               << "Asia/Kolkata" << device << kNow - 30'000 << qint64(-30);
    QTest::newRow("program +05:30, reply UTC") << "Asia/Kolkata"
                                               << "UTC" << device << kNow + 3'600'000 << qint64(3599);
    QTest::newRow("no zone in the reply") << "Asia/Kolkata"
                                          << "" << device << kNow + 5'000 << qint64(4);
    // 29 March 2026: Berlin moves from +01:00 to +02:00 at 01:00 UTC. The device stands before
    // the change, the backend's clock after it; its wall clock must be read at +02:00.
    const qint64 beforeChange
        = QDateTime(QDate(2026, 3, 29), QTime(0, 30), QTimeZone::utc()).toMSecsSinceEpoch();
    QTest::newRow("DST day") << "UTC"
                             << "Europe/Berlin" << beforeChange << beforeChange + 7'200'000 << qint64(7200);
}

void TestDeviceActionProcessor::timeCorrectionReadsTheClockInTheNamedZone()
{
    QFETCH(QString, programZone);
    QFETCH(QString, returnedZone);
    QFETCH(qint64, deviceNow);
    QFETCH(qint64, serverTime);
    QFETCH(qint64, expectedOffset);

    CurrentTimeZone::setZone(QTimeZone(programZone.toUtf8()));
    rig_->fx.clock.setNow(deviceNow);

    const QTimeZone wallZone = QTimeZone((returnedZone.isEmpty() ? programZone : returnedZone).toUtf8());
    const QDateTime wallClock = QDateTime::fromMSecsSinceEpoch(serverTime, wallZone);
    QString clientTime = QLocale::c().toString(wallClock, QStringLiteral("M/dd/yyyy, hh:mm:ss AP"));
    if (!returnedZone.isEmpty())
        clientTime += u'|' + returnedZone;
    rig_->http.clearRoutes();
    rig_->http.reply("POST", kGetAppTime, 200,
        JsonCodec::serialize(DocumentValue(DocumentMap { { QStringLiteral("clientTime"), clientTime } })));
    rig_->hold({ Command { .id = QStringLiteral("c1"), .kind = QStringLiteral("Time correction") } });
    rig_->run();

    QCOMPARE(rig_->outcome(QStringLiteral("c1")), QStringLiteral("done"));
    QCOMPARE(rig_->pcDocument().value().value(QStringLiteral("timeOffset")), DocumentValue(expectedOffset));
}

void TestDeviceActionProcessor::timeCorrectionSendsTheCustomZone()
{
    rig_->selectDevice(device(
        kPc, Device::Fields { .timezone = QStringLiteral("America/Chicago"), .customTimeZone = true }));
    rig_->hold({ Command { .id = QStringLiteral("c1"), .kind = QStringLiteral("Time correction") } });
    rig_->run();

    QCOMPARE(JsonCodec::parse(rig_->http.lastRequest().body),
        DocumentValue(DocumentMap { { QStringLiteral("ip"), QStringLiteral("203.0.113.7") },
            { QStringLiteral("timezone"), QStringLiteral("America/Chicago") } }));
    // A reply without a zone is read in the zone asked for: 12:00 in Chicago (-06:00 in January).
    const qint64 instant = QDateTime(QDate(2026, 1, 1), QTime(18, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    QCOMPARE(rig_->pcDocument().value().value(QStringLiteral("timeOffset")),
        DocumentValue((instant - kNow) / 1000));
}

void TestDeviceActionProcessor::timeCorrectionWithoutAddressFails()
{
    // An address service out of reach says nothing about the time: no request, no offset.
    const QUrl lookup(QStringLiteral("https://address.test/"));
    rig_->http.fail("GET", lookup, QStringLiteral("unavailable"));
    PublicIpLookup unreachable(rig_->http, QString(), lookup);
    rig_->processor.cancel();
    DeviceActionProcessor processor(rig_->streams, rig_->holder, rig_->actions, rig_->devices, rig_->fx.time,
        LogService::instance(), rig_->functions, unreachable,
        DeviceActionProcessor::Hooks { .shell = [this]() -> HubShell* { return &rig_->shell; },
            .signOut = []() -> QCoro::Task<void> { co_return; },
            .avatarSignOut = [](std::optional<QString>) -> QCoro::Task<void> { co_return; },
            .session = []() -> SessionControl* { return nullptr; } });
    rig_->hold({ Command { .id = QStringLiteral("c1"), .kind = QStringLiteral("Time correction") } });
    processor.getListOfUnhandledActions(false);
    QTRY_VERIFY(!processor.isProcessingActions());
    QTRY_VERIFY(rig_->outcome(QStringLiteral("c1")).startsWith(QStringLiteral("failed:Exception: ")));
    for (const HttpRequest& request : rig_->http.requests())
        QVERIFY(request.url != kGetAppTime);
    QCOMPARE(rig_->pcDocument().value().value(QStringLiteral("timeOffset")), DocumentValue());
}

void TestDeviceActionProcessor::deviceLogoutSignsOutOnlyAfterItsMark_data()
{
    QTest::addColumn<bool>("markFails");
    QTest::newRow("mark written") << false;
    QTest::newRow("mark fails") << true;
}

void TestDeviceActionProcessor::deviceLogoutSignsOutOnlyAfterItsMark()
{
    QFETCH(bool, markFails);

    rig_->hold({ Command { .id = QStringLiteral("c1"), .kind = QStringLiteral("Device logout") } });
    if (markFails)
        rig_->fx.store.store->faults().failNext(
            FaultInjector::Operation::Write, kActions, QStringLiteral("unavailable"));
    // The sign-out sees the command already marked.
    QString seenBySignOut;
    rig_->processor.cancel();
    DeviceActionProcessor processor(rig_->streams, rig_->holder, rig_->actions, rig_->devices, rig_->fx.time,
        LogService::instance(), rig_->functions, rig_->ipLookup,
        DeviceActionProcessor::Hooks { .shell = [this]() -> HubShell* { return &rig_->shell; },
            .signOut = [&]() -> QCoro::Task<void> {
                seenBySignOut = rig_->outcome(QStringLiteral("c1"));
                co_return;
            },
            .avatarSignOut = [](std::optional<QString>) -> QCoro::Task<void> { co_return; },
            .session = []() -> SessionControl* { return nullptr; } });
    processor.getListOfUnhandledActions(false);
    const QDeadlineTimer deadline(10'000);
    while (processor.isProcessingActions() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    QCOMPARE(seenBySignOut, markFails ? QString() : QStringLiteral("done"));
    QCOMPARE(
        rig_->outcome(QStringLiteral("c1")), markFails ? QStringLiteral("open") : QStringLiteral("done"));
}

void TestDeviceActionProcessor::deliveriesDuringAPassCauseOneMorePass()
{
    testing::CapturedLog log;
    rig_->http.clearRoutes();
    rig_->http.reply("POST", kGetAppTime, 200, R"({"clientTime":"5/28/2026, 08:28:40 PM"})", {}, 1000);
    rig_->hold({ Command { .id = QStringLiteral("slow"), .kind = QStringLiteral("Time correction") } });
    rig_->processor.getListOfUnhandledActions(false);
    QVERIFY(rig_->processor.isProcessingActions());

    for (int delivery = 1; delivery <= 3; ++delivery) {
        rig_->hold({ Command { .id = QStringLiteral("slow"), .kind = QStringLiteral("Time correction") },
            Command { .id = QStringLiteral("d%1").arg(delivery), .kind = QStringLiteral("Avatar logout") } });
        rig_->processor.getListOfUnhandledActions(false);
    }
    rig_->fx.clock.advance(1000);
    rig_->settle();

    QCOMPARE(log.count(QStringLiteral("processDeviceActions started")), 2);
    QCOMPARE(rig_->outcome(QStringLiteral("slow")), QStringLiteral("done"));
    QCOMPARE(rig_->outcome(QStringLiteral("d1")), QStringLiteral("open"));
    QCOMPARE(rig_->outcome(QStringLiteral("d2")), QStringLiteral("open"));
    QCOMPARE(rig_->outcome(QStringLiteral("d3")), QStringLiteral("done"));
}

void TestDeviceActionProcessor::withoutSelectedDeviceNothingIsMarked()
{
    testing::CapturedLog log;
    rig_->streams.selectedDevice.cancel();
    rig_->hold({ Command { .id = QStringLiteral("c1"), .kind = QStringLiteral("Avatar logout") } });
    rig_->run();

    QCOMPARE(rig_->outcome(QStringLiteral("c1")), QStringLiteral("open"));
    QCOMPARE(
        log.count(QStringLiteral("Unable to prcess device action. deviceId: null, nullable data: false")), 1);
    QVERIFY(rig_->journal.entries().isEmpty());
}

void TestDeviceActionProcessor::subscriptionFollowsTheOpenCommands()
{
    for (const Command& c : { Command { .id = QStringLiteral("c1"), .kind = QStringLiteral("Avatar logout") },
             Command { .id = QStringLiteral("c2"), .kind = QStringLiteral("Start") } }) {
        QVERIFY(finish(rig_->actions.set(action(c))).ok());
    }
    rig_->processor.getListOfUnhandledActions(true);
    QTRY_COMPARE(rig_->outcome(QStringLiteral("c1")), QStringLiteral("done"));
    // The marked command leaves the query; the one not handled here stays open in the list.
    QTRY_COMPARE(rig_->streams.listOfUnhandledActions.currentValue().value_or(QList<Action>()).size(), 1);
    QCOMPARE(rig_->streams.listOfUnhandledActions.currentValue()->constFirst().id(),
        std::optional<QString>(QStringLiteral("c2")));
    rig_->settle();
    QCOMPARE(rig_->journal.entries(), QStringList { QStringLiteral("hub.avatarSignOut:none") });

    rig_->processor.cancel();
    QVERIFY(finish(rig_->actions.set(action(
                       Command { .id = QStringLiteral("c3"), .kind = QStringLiteral("Avatar logout") })))
                .ok());
    rig_->settle();
    QCOMPARE(rig_->outcome(QStringLiteral("c3")), QStringLiteral("open"));
}

QTEST_GUILESS_MAIN(TestDeviceActionProcessor)
#include "test_device_action_processor.moc"
