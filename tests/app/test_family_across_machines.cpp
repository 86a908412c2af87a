#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/identity_setup.h"
#include "backend/outbox.h"
#include "cloud/auth_user.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/query_snapshot.h"
#include "cloud/remote_document_store.h"
#include "foundation/action_type.h"
#include "foundation/json_codec.h"
#include "foundation/timestamp.h"
#include "host/native_names.h"
#include "model/action.h"
#include "model/app_category.h"
#include "model/app_identifier.h"
#include "model/time_slot.h"
#include "support/app/family_peer.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/cloud/test_certificate.h"
#include "support/foundation/finish_task.h"
#include "support/foundation/wait_until.h"
#include "support/net/test_machines.h"
#include "widgets/navigation/desktop_router.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace zentavo;

// A family's programs on machines of their own: network namespaces joined by a bridge
// (tests/support/net/machines.sh), the family's server (zentavo-backend --serve) on "server",
// the children's PC (the whole program in this process, with its fake host) on "pc", where
// this process moves before it starts, and the parent's program on "laptop" (this executable
// again as a FamilyPeer, which moves there first). The parent signs in through the server and
// sends the PC commands; the PC obeys them as the server hands them on. Needs root and
// namespaces; skips (77) otherwise.
namespace {

constexpr quint16 kPort = 8443;
constexpr int kWaitMs = 30'000;
// The network namespace a peer moves to before it serves.
constexpr char kPeerMachine[] = "ZENTAVO_PEER_MACHINE";
const QString password = QStringLiteral("chosen-pw-1");

QString gPrefix;
QString gMachines;
QString gServerAddress;

QString json(const DocumentMap& map)
{
    return QString::fromUtf8(JsonCodec::serialize(DocumentValue(map)));
}

// The document of a peer's "ok <json>" answer; none for another answer.
std::optional<DocumentMap> documentOf(const QString& answer)
{
    if (!answer.startsWith(QLatin1String("ok {")))
        return std::nullopt;
    return JsonCodec::parse(answer.mid(3).toUtf8()).toMap();
}

bool machines(const QStringList& arguments)
{
    return TestMachines::run(gMachines, arguments);
}

// The calls the host received of that method.
QList<DocumentValue> hostCalls(ProgramRig& rig, const QString& method)
{
    QList<DocumentValue> arguments;
    for (const FakeNativeHost::RecordedCall& call : rig.host().calls()) {
        if (call.method == method)
            arguments.append(call.argument);
    }
    return arguments;
}

} // namespace

class TestFamilyAcrossMachines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aParentsCommandsFromAnotherMachineReachThePc();
    void aPcCutOffFromTheServerKeepsItsModeAndCountsOn();

private:
    QUrl serverUrl() const { return QUrl(QStringLiteral("https://%1:%2").arg(gServerAddress).arg(kPort)); }
    bool startServer();
    bool setUpFamily();
    // The newest session of the child on the PC, as the PC reads it.
    std::optional<DocumentSnapshot> session() const;
    // A document as the parent's program reads it through the server: its JSON text, "" when
    // it cannot be read.
    QString onLaptop(const QString& path);
    std::optional<DocumentMap> readOnLaptop(const QString& path)
    {
        return documentOf("ok " + onLaptop(path));
    }
    // A command to the PC as the parent's console writes it (it names no device of its own).
    bool send(const QString& id, ActionType kind, const QString& reason, DocumentValue payload,
        const QString& targetUser);
    bool changeMode(const QString& id, const QString& modeId);
    // Whether the PC marked the command done, as the laptop reads it.
    bool done(const QString& id);
    bool inMode(const QString& modeId) const;

    QTemporaryDir work_;
    QString outbox_;
    std::unique_ptr<QProcess> server_;
    // The children's PC, and the parent's program on the laptop.
    std::unique_ptr<ProgramRig> pc_;
    std::unique_ptr<FamilyPeer> laptop_;
    QString parentUid_;
    QString accountPath_;
    QString child_;
    DocumentMap avatar_;
    DocumentMap starterMode_;
};

void TestFamilyAcrossMachines::initTestCase()
{
    QVERIFY(work_.isValid());
    QVERIFY(startServer());
    QVERIFY(setUpFamily());
}

bool TestFamilyAcrossMachines::startServer()
{
    const QString data = work_.filePath("server");
    const TestCertificate certificate = TestCertificate::make("family server", { "IP:" + gServerAddress });
    if (!QDir().mkpath(data)
        || !certificate.writeTo(work_.filePath("server.crt"), work_.filePath("server.key")))
        return false;
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_->start(QStringLiteral("ip"),
        { "netns", "exec", gPrefix + "-server", qEnvironmentVariable("ZENTAVO_BACKEND"), "--serve",
            "--listen", QStringLiteral("%1:%2").arg(gServerAddress).arg(kPort), "--tls-cert",
            work_.filePath("server.crt"), "--tls-key", work_.filePath("server.key"), "--data", data,
            "--public-url", serverUrl().toString() });
    QByteArray said;
    static const QRegularExpression outboxLine(QStringLiteral("(?:^|\n)Outbox: ([^\n]+)\n"));
    waitUntil(
        [&]() {
            said += server_->readAllStandardOutput();
            return outboxLine.match(QString::fromUtf8(said)).hasMatch()
                || server_->state() == QProcess::NotRunning;
        },
        kWaitMs);
    const QRegularExpressionMatch outbox = outboxLine.match(QString::fromUtf8(said));
    if (!said.contains("Serving the family") || !outbox.hasMatch()) {
        qWarning("The server did not start: %s", said.constData());
        return false;
    }
    outbox_ = outbox.captured(1);
    return true;
}

// The children's PC set up on the family's server as a new family does, the child's session
// running on it; the parent chooses a password through the welcome mail the server sent and
// signs in on the laptop.
bool TestFamilyAcrossMachines::setUpFamily()
{
    // The PC's clock is the machine's: the server signs its tokens by that one.
    pc_ = std::make_unique<ProgramRig>(ProgramRig::Build::desktop, QDateTime::currentMSecsSinceEpoch());
    ProgramRig& rig = *pc_;
    rig.setFamilyServer(serverUrl());
    rig.host().setRunningApps({ "game.exe", "editor" });
    if (!rig.start() || !ProgramRoads::signUpByEmail(rig) || !ProgramRoads::finishWizardWithOneChild(rig)
        || !ProgramRoads::setUpThisPc(rig))
        return false;
    EmbeddedDefault& cloud = *rig.startup()->cloud();
    const std::optional<AuthUser> parent = cloud.auth().auth()->currentUser();
    const std::optional<DocumentMap> user = parent ? rig.document("users/" + parent->uid) : std::nullopt;
    if (!user)
        return false;
    parentUid_ = parent->uid;
    accountPath_ = "accounts/" + user->value("accountsMap").toMap().keys().value(0);
    // The PC runs on the machine's clock, and the wizard's mode is open from 06:00 to 22:00:
    // opened all day, the child's session starts whatever the hour of the run.
    const TimeSlot allDay(
        { "mon", "tue", "wed", "thu", "fri", "sat", "sun" }, "00:00:00", "default", "00:00:00");
    if (!finish(
            rig.store()
                ->doc(accountPath_ + "/profiles/" + IdentitySetup::starterModeId)
                .update(DocumentMap { { "timeSlots", DocumentList { DocumentValue(allDay.forRequest()) } } }),
            kWaitMs)
             .ok()
        || !ProgramRoads::chooseChild(rig))
        return false;
    child_ = ProgramRoads::childAvatarId(rig);
    const std::optional<DocumentMap> avatar = rig.document(accountPath_ + "/avatars/" + child_);
    const std::optional<DocumentMap> mode
        = rig.document(accountPath_ + "/profiles/" + IdentitySetup::starterModeId);
    if (!avatar || !mode || !rig.waitFor([this] { return inMode(IdentitySetup::starterModeId); }, kWaitMs))
        return false;
    avatar_ = *avatar;
    starterMode_ = *mode;

    std::optional<Outbox::Mail> welcome;
    rig.waitFor(
        [&] {
            for (const Outbox::Mail& mail : Outbox(outbox_).all()) {
                if (mail.to == ProgramRoads::email && mail.subject.startsWith(QLatin1String("Welcome")))
                    welcome = mail;
            }
            return welcome && !welcome->links.isEmpty();
        },
        kWaitMs);
    if (!welcome
        || !finish(cloud.auth().auth()->confirmPasswordReset(
                       FirebaseAuth::actionCodeOf(welcome->links.first()), password),
            kWaitMs)
                .ok()) {
        qWarning("No welcome mail, or its password was refused");
        return false;
    }

    qputenv(kPeerMachine, (gPrefix + "-laptop").toUtf8());
    laptop_ = std::make_unique<FamilyPeer>(QStringList {});
    if (!laptop_->start()) {
        return false;
    }
    const QString joined
        = laptop_->command("join " + work_.filePath("laptop") + " " + serverUrl().toString());
    const QString signedIn = laptop_->command("signin " + ProgramRoads::email + " " + password);
    if (joined != QLatin1String("ok") || signedIn != "ok " + parentUid_) {
        qWarning("The laptop: %s, %s", qPrintable(joined), qPrintable(signedIn));
        return false;
    }
    return true;
}

void TestFamilyAcrossMachines::cleanupTestCase()
{
    if (laptop_)
        laptop_->end();
    laptop_.reset();
    pc_.reset();
    if (server_ && server_->state() != QProcess::NotRunning) {
        server_->terminate();
        if (!server_->waitForFinished(10'000)) {
            server_->kill();
            server_->waitForFinished();
        }
    }
}

std::optional<DocumentSnapshot> TestFamilyAcrossMachines::session() const
{
    const Outcome<QuerySnapshot> sessions
        = finish(pc_->store()->collection(accountPath_ + "/sessions").get());
    if (!sessions.ok())
        return std::nullopt;
    std::optional<DocumentSnapshot> newest;
    for (const DocumentSnapshot& one : sessions.value().documents()) {
        const DocumentMap& data = one.data();
        if (data.value("deviceId").toText() == ProgramRig::deviceId
            && data.value("avatarId").toText() == child_
            && (!newest
                || data.value("createdAt").toTimestamp() > newest->data().value("createdAt").toTimestamp()))
            newest = one;
    }
    return newest;
}

bool TestFamilyAcrossMachines::inMode(const QString& modeId) const
{
    const std::optional<DocumentSnapshot> now = session();
    return now && now->data().value("profileId").toText() == modeId
        && !now->data().value("finished").toBool();
}

QString TestFamilyAcrossMachines::onLaptop(const QString& path)
{
    const QString answer = laptop_->command("get " + path);
    return answer.startsWith(QLatin1String("ok ")) ? answer.mid(3) : QString();
}

bool TestFamilyAcrossMachines::send(const QString& id, ActionType kind, const QString& reason,
    DocumentValue payload, const QString& targetUser)
{
    Action::Fields command;
    command.userId = parentUid_;
    command.targetUserId = targetUser;
    command.action = wireValue(kind);
    command.createdAt = Timestamp::fromMillisecondsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
    command.deviceId = QString();
    command.reason = reason;
    command.payload = std::move(payload);
    command.targetDeviceId = ProgramRig::deviceId;
    const QString answer = laptop_->command(
        "set " + accountPath_ + "/actions/" + id + " " + json(Action(command).forRequest()));
    if (answer != QLatin1String("ok"))
        qWarning("The command %s was not written: %s", qPrintable(id), qPrintable(answer));
    return answer == QLatin1String("ok");
}

bool TestFamilyAcrossMachines::changeMode(const QString& id, const QString& modeId)
{
    const QString targetUser = avatar_.value("userId").toText();
    return send(id, ActionType::changeModeRequest, "The Ann changed mode for Mia",
        DocumentValue(DocumentMap {
            { "targetAvatarId", child_ }, { "targetUserId", targetUser }, { "targetModeId", modeId } }),
        targetUser);
}

bool TestFamilyAcrossMachines::done(const QString& id)
{
    const std::optional<DocumentMap> action = readOnLaptop(accountPath_ + "/actions/" + id);
    return action && action->contains("doneAt") && !action->value("doneAt").isNull()
        && action->value("failedAt").isNull();
}

// From the laptop the parent adds a mode that ends a game and blocks a site and sends the child
// there, then ends the child's session. The PC re-enforces at once: its host ends the game and
// receives the mode's web rules; the session documents both programs read agree.
void TestFamilyAcrossMachines::aParentsCommandsFromAnotherMachineReachThePc()
{
    ProgramRig& rig = *pc_;
    const QString firstSession = session()->id();
    const AppCategory blockedApps(QStringLiteral("homework_blocked_apps"),
        AppCategory::Fields { .name = QStringLiteral("Homework's blocked apps"),
            .windowsApps
            = { AppIdentifier(QStringLiteral("game.exe"), QStringLiteral("Game"), std::nullopt) } });
    QCOMPARE(laptop_->command("set " + accountPath_ + "/app_categories/homework_blocked_apps "
                 + json(blockedApps.forRequest())),
        QStringLiteral("ok"));
    DocumentMap homework = starterMode_;
    homework.insert("name", "Homework");
    homework.insert("simpleRestrictApps", true);
    homework.insert("webManageMode", "RESTRICT_SOME_WEBSITES");
    homework.insert("webBlockedDomains", DocumentList { "games.example.com" });
    QCOMPARE(laptop_->command("set " + accountPath_ + "/profiles/homework " + json(homework)),
        QStringLiteral("ok"));
    QVERIFY(changeMode("to-homework", "homework"));

    // The PC runs the child's session in the new mode, ends the game and hands the site to the
    // host's web rules.
    QVERIFY(rig.waitFor([this] { return inMode("homework"); }, kWaitMs));
    QVERIFY2(rig.waitFor(
                 [&] {
                     for (const DocumentValue& rules : hostCalls(rig, NativeNames::setWebRules)) {
                         if (rules.toMap()
                                 .value("blockedDomains")
                                 .toList()
                                 .contains(DocumentValue("games.example.com"))
                             && rules.toMap().value("modeId").toText() == QLatin1String("homework"))
                             return true;
                     }
                     return false;
                 },
                 kWaitMs),
        qPrintable(rig.host().methods().join(u' ')));
    QVERIFY2(rig.waitFor(
                 [&] {
                     for (const DocumentValue& names : hostCalls(rig, NativeNames::terminateApps)) {
                         if (names.toList().contains(DocumentValue("game.exe")))
                             return true;
                     }
                     return false;
                 },
                 kWaitMs),
        qPrintable(rig.host().methods().join(u' ')));
    for (const DocumentValue& names : hostCalls(rig, NativeNames::terminateApps))
        QVERIFY(!names.toList().contains(DocumentValue("editor")));
    // The laptop sees the command done and the session in the new mode, as the PC does.
    QVERIFY(rig.waitFor([&] { return done("to-homework"); }, kWaitMs));
    const QString running = session()->id();
    QVERIFY(rig.waitFor(
        [&] {
            const std::optional<DocumentMap> there = readOnLaptop(accountPath_ + "/sessions/" + running);
            return there && there->value("profileId").toText() == QLatin1String("homework")
                && !there->value("finished").toBool();
        },
        kWaitMs));
    if (running != firstSession) {
        const std::optional<DocumentMap> first = readOnLaptop(accountPath_ + "/sessions/" + firstSession);
        QVERIFY(first);
        QCOMPARE(first->value("finished").toBool(), true);
    }

    // The parent ends the child's session from the laptop: the PC goes back to the choice of
    // user, and the session is over on both sides, the same document.
    QVERIFY(send(
        "log-out", ActionType::avatarLogout, "User logout requested", DocumentValue(), Action::systemUserId));
    QVERIFY(rig.waitFor([&] { return rig.route() == DesktopRouter::selectUserRoute; }, kWaitMs));
    QVERIFY(rig.waitFor(
        [&] {
            const std::optional<DocumentSnapshot> here = session();
            const QString there = onLaptop(accountPath_ + "/sessions/" + running);
            return done("log-out") && here && here->id() == running && here->data().value("finished").toBool()
                && there == json(here->data());
        },
        kWaitMs));
}

// The child chooses Homework again; the PC is then cut off from the server (every packet lost).
// It keeps enforcing the mode (the game started again is ended) and counts the session on, its
// writes waiting; the parent meanwhile sends the child to another mode. Healed, the parent sees
// the session's time counted while cut off, and the PC obeys the command sent meanwhile.
void TestFamilyAcrossMachines::aPcCutOffFromTheServerKeepsItsModeAndCountsOn()
{
    ProgramRig& rig = *pc_;
    RemoteDocumentStore& store = *rig.startup()->cloud()->remoteStore();
    if (rig.route() != DesktopRouter::selectUserRoute)
        QSKIP("The road before did not end on the choice of user");
    // The child chooses Homework on the PC.
    QVERIFY(rig.click("tid_user_" + child_));
    QVERIFY(rig.click("tid_select_mode_Homework"));
    QVERIFY(rig.waitFor([this] { return inMode("homework"); }, kWaitMs));
    const QString running = session()->id();
    const QString modeId = QStringLiteral("homework");
    const QString other = IdentitySetup::starterModeId;
    // The session's seconds counted; -1 when it cannot be read.
    const auto counted = [](const std::optional<DocumentMap>& data) {
        return data ? data->value("secondsOnline").toDouble() + data->value("secondsOffline").toDouble()
                    : -1.0;
    };
    QVERIFY(rig.waitFor(
        [&] { return readOnLaptop(accountPath_ + "/sessions/" + running).has_value(); }, kWaitMs));

    QVERIFY(machines({ "partition", gPrefix, "pc", "server", "drop" }));
    const qsizetype clearsBefore = hostCalls(rig, NativeNames::clearWebRules).size();
    // The child starts the game again while the PC is cut off.
    rig.host().setRunningApps({ "game.exe", "editor" });
    const qsizetype endedBefore = hostCalls(rig, NativeNames::terminateApps).size();
    // The child's session goes on on the PC's clock; its ticks write the session, whose answers
    // do not come, so the PC gives the server up.
    rig.fastForward(30'000);
    QVERIFY(rig.waitFor([&] { return !store.isConnected(); }, kWaitMs));
    const double onServer = counted(readOnLaptop(accountPath_ + "/sessions/" + running));
    QVERIFY(onServer >= 0);
    rig.fastForward(60'000);
    QVERIFY(rig.waitFor([&] { return store.pendingWriteCount() > 0; }, kWaitMs));
    // The parent sends the child to the other mode meanwhile; the server keeps the session as
    // it had it.
    QVERIFY(changeMode("while-cut-off", other));
    QCOMPARE(counted(readOnLaptop(accountPath_ + "/sessions/" + running)), onServer);
    const std::optional<DocumentSnapshot> offline = session();
    QVERIFY(offline && offline->id() == running);
    const double countedOffline = counted(offline->data());
    QVERIFY2(countedOffline >= onServer + 60,
        qPrintable(QStringLiteral("%1 counted, %2 on the server").arg(countedOffline).arg(onServer)));
    // Still the mode it had: no web rules cleared, none of another mode sent.
    QCOMPARE(hostCalls(rig, NativeNames::clearWebRules).size(), clearsBefore);
    const QList<DocumentValue> webRules = hostCalls(rig, NativeNames::setWebRules);
    QVERIFY(!webRules.isEmpty());
    QCOMPARE(webRules.last().toMap().value("modeId").toText(), modeId);
    const QList<DocumentValue> ended = hostCalls(rig, NativeNames::terminateApps).mid(endedBefore);
    QVERIFY(std::any_of(ended.begin(), ended.end(),
        [](const DocumentValue& names) { return names.toList().contains(DocumentValue("game.exe")); }));
    QVERIFY(inMode(modeId));

    QVERIFY(machines({ "heal", gPrefix, "pc", "server" }));
    QVERIFY(rig.waitFor([&] { return store.isConnected(); }, kWaitMs));
    // Nothing lost: the laptop reads the time counted while cut off, and the PC obeys the command.
    QVERIFY(rig.waitFor(
        [&] {
            const std::optional<DocumentMap> there = readOnLaptop(accountPath_ + "/sessions/" + running);
            return counted(there) >= countedOffline;
        },
        kWaitMs));
    QVERIFY(rig.waitFor([&] { return inMode(other) && done("while-cut-off"); }, kWaitMs));
    QVERIFY(rig.waitFor([&] { return store.pendingWriteCount() == 0; }, kWaitMs));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(FamilyPeer::environmentName)) {
        // The parent's program: on its own machine before anything of Qt's runs.
        if (!TestMachines::moveInto(qEnvironmentVariable(kPeerMachine))) {
            std::fprintf(stderr, "peer: cannot move to its machine\n");
            return 2;
        }
        QCoreApplication app(argc, argv);
        return FamilyPeer::serve();
    }
    if (::geteuid() != 0) {
        std::printf("SKIP: the machines of this test are network namespaces, which need root\n");
        return 77;
    }
    const QString source = qEnvironmentVariable("ZENTAVO_SOURCE_DIR");
    if (source.isEmpty() || qEnvironmentVariableIsEmpty("ZENTAVO_BACKEND")) {
        std::fprintf(stderr, "ZENTAVO_SOURCE_DIR and ZENTAVO_BACKEND name the tree and the backend\n");
        return 1;
    }
    gMachines = QDir(source).filePath("tests/support/net/machines.sh");
    gPrefix = QStringLiteral("zc%1").arg(::getpid());
    int code = 77;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        // Machines left by an earlier run that was killed (its process is gone).
        TestMachines::downLeftovers(gMachines, QStringLiteral("zc"));
        if (!machines({ "up", gPrefix, "server", "pc", "laptop" })) {
            machines({ "down", gPrefix });
            std::printf("SKIP: network namespaces cannot be made here\n");
            return 77;
        }
        gServerAddress = TestMachines::address(gMachines, gPrefix, QStringLiteral("server"));
        if (!TestMachines::moveInto(gPrefix + "-pc")) {
            std::printf("SKIP: this process cannot move to its machine\n");
        } else {
            TestFamilyAcrossMachines test;
            code = QTest::qExec(&test, argc, argv);
        }
        machines({ "down", gPrefix });
    }
    return code;
}

#include "test_family_across_machines.moc"
