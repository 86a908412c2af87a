/*
 * Calls the guard's D-Bus object over a private bus and checks who may do what. A dbus-daemon is
 * started once; startService() then puts a GuardService on one connection and opens a second one,
 * from which call() sends requests by method name. Both ends share this process and thread, so
 * call() keeps the event loop turning while it waits. Tests compare a reply's error name with what
 * the fake enforcement, sessions and process control recorded. Folder, bus and fakes outlive a
 * single test: init() resets them, and cleanup() takes the service down.
 */
#include "guard/guard_service.h"
#include "guard/login_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace zentavo;

namespace {

// Keeps a copy of each account map it is handed and returns failure as the outcome, where an empty
// text counts as success. A test breaks enforcement by setting failure and mends it by clearing
// it.
struct RecordingEnforcement : Enforcement {
    QList<Accounts> applied;
    QString failure;
    QString apply(const Accounts& accounts) override
    {
        // Noted before the outcome is returned, so a failed attempt counts in applied as well.
        applied.append(accounts);
        return failure;
    }
    void removeAll() override { }
};

// Answers inside check() itself with whatever allow holds at that moment, so a test can switch the
// administrator's answer between two calls without restarting the service.
struct FixedAuthority : AdminAuthority {
    bool allow = true;
    void check(const QString&, uint, std::function<void(bool)> done) override { done(allow); }
};

struct CountingSessions : SessionControl {
    QList<uint> locked;
    QStringList ended;
    bool hasGraphicalSession(uint) override { return true; }
    bool lockSessions(uint uid) override
    {
        locked.append(uid);
        return true;
    }
    void endSession(const QString& session) override { ended.append(session); }
};

// The programs the guard started, by process id.
struct TableRegistry : ProgramRegistry {
    QMap<qint64, TrustedCaller> started;
    std::optional<TrustedCaller> programStarted(qint64 pid) const override
    {
        const auto it = started.constFind(pid);
        return it == started.constEnd() ? std::nullopt : std::optional<TrustedCaller>(*it);
    }
};

// The account's programs as a fixed list; what it is asked to end, answered later.
struct ListedPrograms : ProgramControl {
    QList<Process> processes;
    QList<QList<qint64>> endRequests;
    qint64 lastCaller = 0;
    QList<Process> running(uint, qint64 callerPid) override
    {
        lastCaller = callerPid;
        return processes;
    }
    void end(uint, qint64 callerPid, const QList<qint64>& pids, Done done) override
    {
        lastCaller = callerPid;
        endRequests.append(pids);
        // The answer comes from the event loop 10 ms later, so the service has to hold back its
        // D-Bus reply until then. done is captured by copy because the parameter is gone when the
        // timer fires.
        QTimer::singleShot(10, [done] { done(true); });
    }
};

// Builds the argument of SetWebRules, with the lists a test does not care about present but empty.
// session is an id that travels with the rules; it is unrelated to childSession, the login
// session.
QVariantMap blocking(const QStringList& domains, const QString& session = QStringLiteral("s1"))
{
    return { { QStringLiteral("manageMode"), QStringLiteral("RESTRICT_SOME_WEBSITES") },
        { QStringLiteral("blockedDomains"), domains }, { QStringLiteral("allowedDomains"), QStringList {} },
        { QStringLiteral("blockedCategories"), QStringList {} },
        { QStringLiteral("allowedCategories"), QStringList {} }, { QStringLiteral("sessionId"), session } };
}

// The child's account whose session the program serves, and another enrolled one.
const uint child = 4242;
const uint otherAccount = 4343;
const QString childSession = QStringLiteral("c7");

} // namespace

// The guard's bus object on a private bus: who may set rules for which account, who may enrol.
class TestGuardService : public QObject {
    Q_OBJECT

private:
    // Holds the bus configuration and socket, the guard's kept state and the file of the
    // state-reading test. It lives as long as the test object, so a file written by one test is
    // still there for the next unless init() removes it.
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    // Numbers the connection names: guard-1 with caller-1, then guard-2 with caller-2.
    // connectToBus() hands back the existing connection when a name is already in use, so a
    // repeated name could tie a new service to an old connection.
    int connections_ = 0;

    RecordingEnforcement enforcement_;
    FixedAuthority authority_;
    CountingSessions sessions_;
    TableRegistry programs_;
    ListedPrograms control_;
    std::unique_ptr<Watchdog> watchdog_;
    std::unique_ptr<GuardService> service_;
    QString serviceConnection_;
    QString callerConnection_;

    // The test calls as the program: its own account is the program's, and its own process (or
    // the one that started it) the one the guard started in the child's session.
    void startService(std::optional<uint> programUid = uint(getuid()), qint64 startedPid = getpid(),
        bool endPrograms = true)
    {
        // The registry outlives the service, so the previous test's entry is dropped first. With a
        // startedPid of 0 the table then stays empty, which means that the guard started no
        // program.
        programs_.started.clear();
        if (startedPid > 0)
            programs_.started.insert(startedPid, TrustedCaller { .account = child, .session = childSession });
        watchdog_ = std::make_unique<Watchdog>(sessions_, 200);
        service_ = std::make_unique<GuardService>(
            GuardService::Settings { .programUid = programUid,
                .procRoot = QStringLiteral("/proc"),
                .stateFile = folder_.filePath(QStringLiteral("state.json")),
                .categoryFolder = folder_.filePath(QStringLiteral("categories")),
                .endPrograms = endPrograms },
            enforcement_, authority_, *watchdog_, programs_);
        service_->setProgramControl(&control_);
        serviceConnection_ = QStringLiteral("guard-%1").arg(++connections_);
        QDBusConnection bus = QDBusConnection::connectToBus(address_, serviceConnection_);
        QVERIFY(bus.isConnected());
        QVERIFY(service_->registerOn(bus));
        callerConnection_ = QStringLiteral("caller-%1").arg(connections_);
        QVERIFY(QDBusConnection::connectToBus(address_, callerConnection_).isConnected());
    }

    // Calls the guard as the program would, without blocking the loop that serves it.
    QDBusMessage call(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            GuardService::serviceName, GuardService::objectPath, GuardService::interfaceName, method);
        message.setArguments(arguments);
        // A blocking call would wait for a reply that the service, living in this same thread,
        // could not send. qWaitFor() runs the event loop, so the request is served during the
        // wait.
        QDBusPendingCallWatcher watcher(QDBusConnection(callerConnection_).asyncCall(message));
        // After ten seconds the result is a default message of type InvalidMessage, so a
        // comparison with ReplyMessage or with an expected error name fails.
        if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 10'000))
            return {};
        return watcher.reply();
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed (Debian package dbus-daemon)");
        QFile config(folder_.filePath(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // The bus itself lets everyone own names and send messages, so a refusal seen by a test
        // comes from the guard and not from the bus policy. EXTERNAL authentication ties a
        // connection to the uid of the process behind it.
        config.write(QStringLiteral("<busconfig><type>custom</type><listen>unix:path=%1</listen>"
                                    "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                                    "<allow own=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                    "<allow eavesdrop=\"true\"/></policy></busconfig>")
                         .arg(folder_.filePath(QStringLiteral("bus")))
                         .toUtf8());
        config.close();
        // --nofork keeps the daemon a direct child of daemon_, so terminate() reaches it later;
        // --print-address=1 makes it write its address to standard output, where it is read below.
        daemon_.start(daemon,
            { QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        QVERIFY(daemon_.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return daemon_.canReadLine(); }, 10'000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }

    void cleanupTestCase()
    {
        daemon_.terminate();
        daemon_.waitForFinished();
    }

    void init()
    {
        // Otherwise the next service could start with the accounts enrolled by the test before it,
        // and a refusal for want of enrolment would not come.
        QFile::remove(folder_.filePath(QStringLiteral("state.json")));
        enforcement_.applied.clear();
        enforcement_.failure.clear();
        authority_.allow = true;
        sessions_.locked.clear();
        sessions_.ended.clear();
        control_.endRequests.clear();
        control_.lastCaller = 0;
    }

    void cleanup()
    {
        // The connections go first, so no further call reaches the service while it is taken
        // apart; then the service, then the watchdog it was given by reference. After a test that
        // started no service the pointers are empty and the resets do nothing.
        QDBusConnection::disconnectFromBus(callerConnection_);
        QDBusConnection::disconnectFromBus(serviceConnection_);
        service_.reset();
        watchdog_.reset();
    }

    void anAccountNotEnrolledIsRefused()
    {
        startService();
        // The caller passes as the program here, since startService() registers this process.
        // Enrolment is the one thing missing, hence notEnrolledError and not notTheProgramError.
        const QDBusMessage reply
            = call(QStringLiteral("SetWebRules"), { blocking({ QStringLiteral("a.com") }) });
        QCOMPARE(reply.errorName(), GuardService::notEnrolledError);
        QVERIFY(enforcement_.applied.isEmpty());
        // Nor are its programs listed or ended, nor its session.
        QCOMPARE(call(QStringLiteral("RunningProcesses")).errorName(), GuardService::notEnrolledError);
        QCOMPARE(call(QStringLiteral("TerminateProcesses"), { QVariant::fromValue(QList<uint> { 42 }) })
                     .errorName(),
            GuardService::notEnrolledError);
        QCOMPARE(call(QStringLiteral("EndSession")).errorName(), GuardService::notEnrolledError);
        QVERIFY(control_.endRequests.isEmpty());
        QVERIFY(sessions_.ended.isEmpty());
    }

    void anEnrolledAccountsRulesApplyToItOnly()
    {
        startService();
        const uint self = child;
        QCOMPARE(call(QStringLiteral("Enroll"), { self }).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(QStringLiteral("Enroll"), { otherAccount }).type(), QDBusMessage::ReplyMessage);
        // Enrolling applies the accounts too, so the entries it left are dropped and the counts
        // below start from zero.
        enforcement_.applied.clear();

        QCOMPARE(call(QStringLiteral("SetWebRules"),
                     { blocking({ QStringLiteral("WWW.A.com"), QStringLiteral("b.org") }) })
                     .type(),
            QDBusMessage::ReplyMessage);
        QCOMPARE(enforcement_.applied.size(), 1);
        const Enforcement::Accounts applied = enforcement_.applied.last();
        // An enrolled account has a key even without rules; its value is then empty, as the check
        // of otherAccount shows.
        QCOMPARE(applied.keys(), (QList<uint> { self, otherAccount }));
        QVERIFY(applied.value(self));
        QCOMPARE(applied.value(self)->domains,
            (QStringList { QStringLiteral("b.org"), QStringLiteral("www.a.com") }));
        QVERIFY(!applied.value(otherAccount));

        // The resend of the same rules in another session applies nothing again; the new ids
        // are in force (the visits are tagged with them).
        QSignalSpy changed(service_.get(), &GuardService::rulesChanged);
        QCOMPARE(
            call(QStringLiteral("SetWebRules"),
                { blocking({ QStringLiteral("b.org"), QStringLiteral("www.a.com") }, QStringLiteral("s2")) })
                .type(),
            QDBusMessage::ReplyMessage);
        QCOMPARE(enforcement_.applied.size(), 1);
        QCOMPARE(service_->state().accounts.value(self)->ids.value(QStringLiteral("sessionId")),
            QStringLiteral("s2"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toUInt(), self);

        // Rules naming a category whose list is unusable keep those in force, and say why (in
        // the log once, not at every resend).
        QVariantMap broken = blocking({ QStringLiteral("c.net") });
        // The name leads out of the category folder. The request is refused as a whole, so c.net
        // from the same map is not taken over either.
        broken.insert(QStringLiteral("blockedCategories"), QStringList { QStringLiteral("../gambling") });
        // The expected warning has to be announced before the call that causes it; QTest fails the
        // test if it does not come.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Rules of account .*gambling")));
        QCOMPARE(call(QStringLiteral("SetWebRules"), { broken }).errorName(), GuardService::badRulesError);
        // From here on a matching warning fails the test, so the second refusal must return the
        // same error without logging again.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^Rules of account")));
        QCOMPARE(call(QStringLiteral("SetWebRules"), { broken }).errorName(), GuardService::badRulesError);
        QCOMPARE(enforcement_.applied.size(), 1);
        QCOMPARE(service_->state().accounts.value(self)->domains.size(), 2);

        // The kept state is what a restarted guard applies.
        const std::optional<GuardState> kept
            = GuardState::load(folder_.filePath(QStringLiteral("state.json")));
        QVERIFY(kept);
        QCOMPARE(kept->accounts.value(self)->domains, service_->state().accounts.value(self)->domains);

        QCOMPARE(call(QStringLiteral("ClearWebRules")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(enforcement_.applied.size(), 2);
        // Clearing empties the account's value but keeps its key: the account has no rules any
        // more and is still enrolled.
        QVERIFY(!enforcement_.applied.last().value(self));
        QVERIFY(enforcement_.applied.last().contains(self));
    }

    // A kept state whose account id is no account id is unreadable (the guard then starts with
    // none); found by fuzzing, an id past the range was converted with undefined behaviour.
    void keptStateWithAnAccountIdOutOfRangeIsUnreadable_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("readable");
        QTest::newRow("an account") << QByteArray(R"({"accounts":[{"uid":1001}]})") << true;
        // 4294967295 is the largest number a 32-bit uint holds, so this row and the next stand on
        // either side of the limit.
        QTest::newRow("the largest id") << QByteArray(R"({"accounts":[{"uid":4294967295}]})") << true;
        QTest::newRow("past the range") << QByteArray(R"({"accounts":[{"uid":4294967296.5}]})") << false;
        QTest::newRow("far past it") << QByteArray(R"({"accounts":[{"uid":1e300}]})") << false;
        QTest::newRow("negative") << QByteArray(R"({"accounts":[{"uid":-1}]})") << false;
        // Within the range, yet refused rather than cut to 1001, which would be an account the
        // file does not name.
        QTest::newRow("a fraction") << QByteArray(R"({"accounts":[{"uid":1001.5}]})") << false;
    }
    void keptStateWithAnAccountIdOutOfRangeIsUnreadable()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, readable);
        const QString path = folder_.filePath(QStringLiteral("kept.json"));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
        kept.write(file);
        kept.close();
        const std::optional<GuardState> state = GuardState::load(path);
        QCOMPARE(state.has_value(), readable);
        if (state)
            QCOMPARE(state->accounts.size(), 1);
    }

    void rulesThatCouldNotBeAppliedAreAnErrorAndTriedAgain()
    {
        startService();
        QCOMPARE(call(QStringLiteral("Enroll"), { child }).type(), QDBusMessage::ReplyMessage);
        enforcement_.failure = QStringLiteral("nft failed: no such table");
        const QVariantList rules { blocking({ QStringLiteral("a.com") }) };
        QCOMPARE(call(QStringLiteral("SetWebRules"), rules).errorName(), GuardService::failedError);
        // The program's resend of the same rules applies them again, and says whether it worked.
        QCOMPARE(call(QStringLiteral("SetWebRules"), rules).errorName(), GuardService::failedError);
        enforcement_.failure.clear();
        // Taken after the two failed attempts, which the recorder counted too, so that before + 1
        // means exactly one more.
        const qsizetype before = enforcement_.applied.size();
        QCOMPARE(call(QStringLiteral("SetWebRules"), rules).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(enforcement_.applied.size(), before + 1);
        // Now that the rules are in force, the same request succeeds without being applied again,
        // so the count stays at before + 1.
        QCOMPARE(call(QStringLiteral("SetWebRules"), rules).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(enforcement_.applied.size(), before + 1);
    }

    // Who is taken as the program is decided by the caller's credentials (its account, and
    // whether the guard started it or the process it descends from), never by its executable:
    // here every caller runs the same executable.
    void onlyTheProgramTheGuardStartedIsTrusted_data()
    {
        QTest::addColumn<std::optional<uint>>("programUid");
        QTest::addColumn<qint64>("startedPid");
        // An empty error means the caller is accepted: a normal reply has no error name, so one
        // comparison serves both outcomes.
        QTest::addColumn<QString>("error");
        const uint self = getuid();
        QTest::newRow("the program the guard started")
            << std::optional<uint>(self) << qint64(getpid()) << QString();
        // The table holds the parent of this test process, so the caller itself is not in it and
        // is accepted through the process it descends from.
        QTest::newRow("a process the program started")
            << std::optional<uint>(self) << qint64(getppid()) << QString();
        // The service expects uid self + 1 while the call comes from self; being started by the
        // guard does not make up for the wrong account.
        QTest::newRow("a process of another account, e.g. the child's own copy")
            << std::optional<uint>(self + 1) << qint64(getpid()) << GuardService::notTheProgramError;
        QTest::newRow("the program's account, but not started by the guard")
            << std::optional<uint>(self) << qint64(0) << GuardService::notTheProgramError;
        QTest::newRow("no program account set up")
            << std::optional<uint>() << qint64(getpid()) << GuardService::notTheProgramError;
    }

    void onlyTheProgramTheGuardStartedIsTrusted()
    {
        QFETCH(std::optional<uint>, programUid);
        QFETCH(qint64, startedPid);
        QFETCH(QString, error);
        startService(programUid, startedPid);
        // Enrolment depends on the administrator check and not on being the program, so it
        // succeeds in every row and the later errors cannot come from a missing enrolment.
        QCOMPARE(call(QStringLiteral("Enroll"), { child }).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(QStringLiteral("SetWebRules"), { blocking({ QStringLiteral("a.com") }) }).errorName(),
            error);
        QCOMPARE(call(QStringLiteral("StartWatch")).errorName(), error);
        QCOMPARE(watchdog_->watching(child), error.isEmpty());
        // What would weaken the child's enforcement: rules that allow everything, no rules, no
        // watch.
        QVariantMap everything = blocking({});
        everything.insert(QStringLiteral("manageMode"), QStringLiteral("ALL_WEBSITES_ALLOWED"));
        QCOMPARE(call(QStringLiteral("SetWebRules"), { everything }).errorName(), error);
        QCOMPARE(call(QStringLiteral("ClearWebRules")).errorName(), error);
        QCOMPARE(call(QStringLiteral("StopWatch")).errorName(), error);
        // The watch was stopped just before. An accepted caller's ping is still answered without
        // an error and, as checked below, does not start it again.
        QCOMPARE(call(QStringLiteral("Ping")).errorName(), error);
        QCOMPARE(call(QStringLiteral("LockSession")).errorName(), error);
        // Listing and ending the child's programs, and ending its session.
        QCOMPARE(call(QStringLiteral("RunningProcesses")).errorName(), error);
        QCOMPARE(call(QStringLiteral("TerminateProcesses"), { QVariant::fromValue(QList<uint> { 42 }) })
                     .errorName(),
            error);
        QCOMPARE(call(QStringLiteral("EndSession")).errorName(), error);
        if (error.isEmpty()) {
            // The calls act for the session's account, not the caller's own.
            QVERIFY(!watchdog_->watching(child));
            QCOMPARE(sessions_.locked, QList<uint> { child });
            QVERIFY(enforcement_.applied.size() >= 2);
            QCOMPARE(control_.endRequests, (QList<QList<qint64>> { { 42 } }));
            QCOMPARE(sessions_.ended, QStringList { childSession });
        } else {
            QVERIFY(sessions_.locked.isEmpty());
            QVERIFY(control_.endRequests.isEmpty());
            QVERIFY(sessions_.ended.isEmpty());
            // Only the enrolment applied anything.
            QCOMPARE(enforcement_.applied.size(), 1);
            QVERIFY(!service_->state().accounts.value(child));
        }
    }

    void theProgramOfAnAccountThatLeftIsRefused()
    {
        startService();
        QCOMPARE(call(QStringLiteral("StartWatch")).errorName(), GuardService::notEnrolledError);
        QCOMPARE(call(QStringLiteral("Enroll"), { child }).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(QStringLiteral("StartWatch")).type(), QDBusMessage::ReplyMessage);
        // Leaving takes the watch down by itself, with no StopWatch from the program, whose own
        // calls are refused from then on.
        QCOMPARE(call(QStringLiteral("Unenroll"), { child }).type(), QDBusMessage::ReplyMessage);
        QVERIFY(!watchdog_->watching(child));
        QCOMPARE(call(QStringLiteral("StartWatch")).errorName(), GuardService::notEnrolledError);
        QVERIFY(!watchdog_->watching(child));
    }

    void enrollingNeedsAnAdministrator()
    {
        startService();
        authority_.allow = false;
        for (const QString& method : { QStringLiteral("Enroll"), QStringLiteral("Unenroll") })
            QCOMPARE(call(method, { otherAccount }).errorName(), GuardService::notAuthorisedError);
        QCOMPARE(call(QStringLiteral("Status")).errorName(), GuardService::notAuthorisedError);
        QVERIFY(service_->state().accounts.isEmpty());
        QVERIFY(enforcement_.applied.isEmpty());

        authority_.allow = true;
        QCOMPARE(call(QStringLiteral("Enroll"), { otherAccount }).type(), QDBusMessage::ReplyMessage);
        const QDBusMessage status = call(QStringLiteral("Status"));
        QCOMPARE(status.type(), QDBusMessage::ReplyMessage);
        // Status answers with JSON text as its first argument. value(0) gives an invalid variant
        // if there is none, so a missing argument fails the check instead of reading past the
        // list.
        QVERIFY(status.arguments().value(0).toString().contains(QStringLiteral("\"uid\":4343")));
    }

    void theWatchReportsTheProgramSilentWhenThePingsStop()
    {
        startService();
        QCOMPARE(call(QStringLiteral("Enroll"), { child }).type(), QDBusMessage::ReplyMessage);
        QSignalSpy silent(watchdog_.get(), &Watchdog::programSilent);
        QCOMPARE(call(QStringLiteral("StartWatch")).type(), QDBusMessage::ReplyMessage);
        // Pings within the wait keep it quiet.
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(100);
            QCOMPARE(call(QStringLiteral("Ping")).type(), QDBusMessage::ReplyMessage);
        }
        QCOMPARE(silent.size(), 0);
        QVERIFY(QTest::qWaitFor([&] { return silent.size() == 1; }, 5'000));
        QCOMPARE(silent.first().first().toUInt(), child);
        // The guard starts the program again rather than leaning on the desktop's own lock,
        // which opens with the child's password; the watch ends until the new program asks.
        QVERIFY(sessions_.locked.isEmpty());
        QVERIFY(!watchdog_->watching(child));
        // Two full waits: a watch that went on would report a second time here.
        QTest::qWait(400);
        QCOMPARE(silent.size(), 1);

        // The sign-out ends the watch: nothing more happens.
        QCOMPARE(call(QStringLiteral("StartWatch")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(QStringLiteral("StopWatch")).type(), QDBusMessage::ReplyMessage);
        QVERIFY(!watchdog_->watching(child));
        QTest::qWait(400);
        QCOMPARE(silent.size(), 1);
    }

    // The program's account's processes come over the bus as maps, the pids it names go to be
    // ended (the reply waits for the end), and the session it cannot hold is ended.
    void theProgramListsAndEndsItsAccountsProgramsAndEndsItsSession()
    {
        startService();
        QCOMPARE(call(QStringLiteral("Enroll"), { child }).type(), QDBusMessage::ReplyMessage);
        control_.processes = { { .pid = 77,
            .name = QStringLiteral("homework"),
            .path = QStringLiteral("/home/kid/homework"),
            .desktopEntry = QStringLiteral("game.desktop"),
            .displayName = QStringLiteral("Space Game"),
            .copyOf = QStringLiteral("/usr/games/game"),
            .knownAs = { QStringLiteral("homework"), QStringLiteral("game") } } };
        const QDBusMessage listed = call(QStringLiteral("RunningProcesses"));
        QCOMPARE(listed.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(listed.signature(), QStringLiteral("aa{sv}"));
        // A list of maps arrives as a QDBusArgument still to be unpacked, so qdbus_cast is needed
        // where a plain value could be read straight from the QVariant.
        const auto maps = qdbus_cast<QList<QVariantMap>>(listed.arguments().first());
        QCOMPARE(maps.size(), 1);
        QCOMPARE(maps.first().value(QStringLiteral("pid")).toUInt(), 77u);
        QCOMPARE(maps.first().value(QStringLiteral("knownAs")).toStringList(),
            (QStringList { QStringLiteral("homework"), QStringLiteral("game") }));
        QCOMPARE(maps.first().value(QStringLiteral("copyOf")).toString(), QStringLiteral("/usr/games/game"));
        QCOMPARE(maps.first().value(QStringLiteral("protection")).toString(), QString());
        QCOMPARE(control_.lastCaller, qint64(getpid()));

        // Process 1 is not among the listed ones. The service still hands both ids on in the order
        // given, so picking out ids is left to the program control.
        const QDBusMessage ended
            = call(QStringLiteral("TerminateProcesses"), { QVariant::fromValue(QList<uint> { 77, 1 }) });
        QCOMPARE(ended.type(), QDBusMessage::ReplyMessage);
        // This true is what ListedPrograms::end() passes to done 10 ms after the request.
        QCOMPARE(ended.arguments(), QVariantList { true });
        QCOMPARE(control_.endRequests, (QList<QList<qint64>> { { 77, 1 } }));

        QCOMPARE(call(QStringLiteral("EndSession")).type(), QDBusMessage::ReplyMessage);
        // The session the program serves, whichever session the caller's process is in.
        QCOMPARE(sessions_.ended, QStringList { childSession });
    }

    void theLoginManagersSignalsAreFollowed()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("logins-test"));
        LoginManager logins(bus);
        // Nothing on this private bus offers a login service, so start() has to succeed without
        // one to answer.
        QVERIFY(logins.start());
        // This gives up the name; bus still refers to the connection, which stays open until the
        // last such object is gone, so logins is destroyed before it closes.
        QDBusConnection::disconnectFromBus(QStringLiteral("logins-test"));
    }

    void endingTurnedOffInTheSettingsIsRefused()
    {
        startService(uint(getuid()), getpid(), false);
        QCOMPARE(call(QStringLiteral("Enroll"), { child }).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(QStringLiteral("TerminateProcesses"), { QVariant::fromValue(QList<uint> { 77 }) })
                     .errorName(),
            GuardService::endingOffError);
        QVERIFY(control_.endRequests.isEmpty());
        // The list is still given: the parents pick the PC's apps from it.
        QCOMPARE(call(QStringLiteral("RunningProcesses")).type(), QDBusMessage::ReplyMessage);
    }
};

QTEST_GUILESS_MAIN(TestGuardService)
#include "test_guard_service.moc"
