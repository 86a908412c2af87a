#include "guard/guard_service.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QFileInfo>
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

struct RecordingEnforcement : Enforcement {
    QList<Accounts> applied;
    QString failure;
    QString apply(const Accounts& accounts) override
    {
        applied.append(accounts);
        return failure;
    }
    void removeAll() override { }
};

struct FixedAuthority : AdminAuthority {
    bool allow = true;
    void check(const QString&, uint, std::function<void(bool)> done) override { done(allow); }
};

struct CountingSessions : SessionControl {
    int locks = 0;
    QList<QPair<uint, qint64>> ended;
    bool hasGraphicalSession(uint) override { return true; }
    bool lockSessions(uint) override
    {
        ++locks;
        return true;
    }
    bool endSessionOf(uint uid, qint64 pid) override
    {
        ended.append({ uid, pid });
        return true;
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
        QTimer::singleShot(10, [done] { done(true); });
    }
};

QVariantMap blocking(const QStringList& domains, const QString& session = QStringLiteral("s1"))
{
    return { { QStringLiteral("manageMode"), QStringLiteral("RESTRICT_SOME_WEBSITES") },
        { QStringLiteral("blockedDomains"), domains }, { QStringLiteral("allowedDomains"), QStringList {} },
        { QStringLiteral("blockedCategories"), QStringList {} },
        { QStringLiteral("allowedCategories"), QStringList {} }, { QStringLiteral("sessionId"), session } };
}

const uint otherAccount = 4242;

} // namespace

// The guard's bus object on a private bus: who may set rules for which account, who may enrol.
class TestGuardService : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    int connections_ = 0;

    RecordingEnforcement enforcement_;
    FixedAuthority authority_;
    CountingSessions sessions_;
    ListedPrograms programs_;
    std::unique_ptr<Watchdog> watchdog_;
    std::unique_ptr<GuardService> service_;
    QString serviceConnection_;
    QString callerConnection_;

    static QString ownExecutable() { return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(); }

    void startService(const QStringList& programs, bool endPrograms = true)
    {
        watchdog_ = std::make_unique<Watchdog>(sessions_, 200);
        service_ = std::make_unique<GuardService>(
            GuardService::Settings { .programs = programs,
                .procRoot = QStringLiteral("/proc"),
                .stateFile = folder_.filePath(QStringLiteral("state.json")),
                .categoryFolder = folder_.filePath(QStringLiteral("categories")),
                .endPrograms = endPrograms },
            enforcement_, authority_, *watchdog_);
        service_->setProgramControl(&programs_);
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
        QDBusPendingCallWatcher watcher(QDBusConnection(callerConnection_).asyncCall(message));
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
        config.write(QStringLiteral("<busconfig><type>custom</type><listen>unix:path=%1</listen>"
                                    "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                                    "<allow own=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                    "<allow eavesdrop=\"true\"/></policy></busconfig>")
                         .arg(folder_.filePath(QStringLiteral("bus")))
                         .toUtf8());
        config.close();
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
        QFile::remove(folder_.filePath(QStringLiteral("state.json")));
        enforcement_.applied.clear();
        enforcement_.failure.clear();
        authority_.allow = true;
        sessions_.locks = 0;
        sessions_.ended.clear();
        programs_.endRequests.clear();
        programs_.lastCaller = 0;
    }

    void cleanup()
    {
        QDBusConnection::disconnectFromBus(callerConnection_);
        QDBusConnection::disconnectFromBus(serviceConnection_);
        service_.reset();
        watchdog_.reset();
    }

    void anAccountNotEnrolledIsRefused()
    {
        startService({ ownExecutable() });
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
        QVERIFY(programs_.endRequests.isEmpty());
        QVERIFY(sessions_.ended.isEmpty());
    }

    void anEnrolledAccountsRulesApplyToItOnly()
    {
        startService({ ownExecutable() });
        const uint self = getuid();
        QCOMPARE(call(QStringLiteral("Enroll"), { self }).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(QStringLiteral("Enroll"), { otherAccount }).type(), QDBusMessage::ReplyMessage);
        enforcement_.applied.clear();

        QCOMPARE(call(QStringLiteral("SetWebRules"),
                     { blocking({ QStringLiteral("WWW.A.com"), QStringLiteral("b.org") }) })
                     .type(),
            QDBusMessage::ReplyMessage);
        QCOMPARE(enforcement_.applied.size(), 1);
        const Enforcement::Accounts applied = enforcement_.applied.last();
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
        broken.insert(QStringLiteral("blockedCategories"), QStringList { QStringLiteral("../gambling") });
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Rules of account .*gambling")));
        QCOMPARE(call(QStringLiteral("SetWebRules"), { broken }).errorName(), GuardService::badRulesError);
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
        QVERIFY(!enforcement_.applied.last().value(self));
        QVERIFY(enforcement_.applied.last().contains(self));
    }

    void rulesThatCouldNotBeAppliedAreAnErrorAndTriedAgain()
    {
        startService({ ownExecutable() });
        QCOMPARE(call(QStringLiteral("Enroll"), { uint(getuid()) }).type(), QDBusMessage::ReplyMessage);
        enforcement_.failure = QStringLiteral("nft failed: no such table");
        const QVariantList rules { blocking({ QStringLiteral("a.com") }) };
        QCOMPARE(call(QStringLiteral("SetWebRules"), rules).errorName(), GuardService::failedError);
        // The program's resend of the same rules applies them again, and says whether it worked.
        QCOMPARE(call(QStringLiteral("SetWebRules"), rules).errorName(), GuardService::failedError);
        enforcement_.failure.clear();
        const qsizetype before = enforcement_.applied.size();
        QCOMPARE(call(QStringLiteral("SetWebRules"), rules).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(enforcement_.applied.size(), before + 1);
        QCOMPARE(call(QStringLiteral("SetWebRules"), rules).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(enforcement_.applied.size(), before + 1);
    }

    void anotherExecutableIsRefused()
    {
        startService({ QStringLiteral("/usr/local/lib/zentavo/zentavo-desktop") });
        QCOMPARE(call(QStringLiteral("Enroll"), { uint(getuid()) }).type(), QDBusMessage::ReplyMessage);
        enforcement_.applied.clear();
        const QList<QPair<QString, QVariantList>> calls { { QStringLiteral("SetWebRules"), { blocking({}) } },
            { QStringLiteral("StartWatch"), {} }, { QStringLiteral("RunningProcesses"), {} },
            { QStringLiteral("TerminateProcesses"), { QVariant::fromValue(QList<uint> { 42 }) } },
            { QStringLiteral("EndSession"), {} } };
        for (const auto& [method, arguments] : calls)
            QCOMPARE(call(method, arguments).errorName(), GuardService::notTheProgramError);
        QVERIFY(enforcement_.applied.isEmpty());
        QVERIFY(!watchdog_->watching(getuid()));
        QVERIFY(programs_.endRequests.isEmpty());
        QVERIFY(sessions_.ended.isEmpty());
    }

    void enrollingNeedsAnAdministrator()
    {
        startService({ ownExecutable() });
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
        QVERIFY(status.arguments().value(0).toString().contains(QStringLiteral("\"uid\":4242")));
    }

    void theWatchLocksWhenThePingsStop()
    {
        startService({ ownExecutable() });
        QCOMPARE(call(QStringLiteral("Enroll"), { uint(getuid()) }).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(QStringLiteral("StartWatch")).type(), QDBusMessage::ReplyMessage);
        // Pings within the wait keep the session open.
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(100);
            QCOMPARE(call(QStringLiteral("Ping")).type(), QDBusMessage::ReplyMessage);
        }
        QCOMPARE(sessions_.locks, 0);
        QVERIFY(QTest::qWaitFor([&] { return sessions_.locks == 1; }, 5'000));
        // The sign-out ends the watch: nothing more happens.
        QCOMPARE(call(QStringLiteral("StopWatch")).type(), QDBusMessage::ReplyMessage);
        QVERIFY(!watchdog_->watching(getuid()));
        QTest::qWait(400);
        QCOMPARE(sessions_.locks, 1);
    }

    // The program's account's processes come over the bus as maps, the pids it names go to be
    // ended (the reply waits for the end), and the session it cannot hold is ended.
    void theProgramListsAndEndsItsAccountsProgramsAndEndsItsSession()
    {
        startService({ ownExecutable() });
        QCOMPARE(call(QStringLiteral("Enroll"), { uint(getuid()) }).type(), QDBusMessage::ReplyMessage);
        programs_.processes = { { .pid = 77,
            .name = QStringLiteral("homework"),
            .path = QStringLiteral("/home/kid/homework"),
            .desktopEntry = QStringLiteral("game.desktop"),
            .displayName = QStringLiteral("Space Game"),
            .copyOf = QStringLiteral("/usr/games/game"),
            .knownAs = { QStringLiteral("homework"), QStringLiteral("game") } } };
        const QDBusMessage listed = call(QStringLiteral("RunningProcesses"));
        QCOMPARE(listed.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(listed.signature(), QStringLiteral("aa{sv}"));
        const auto maps = qdbus_cast<QList<QVariantMap>>(listed.arguments().first());
        QCOMPARE(maps.size(), 1);
        QCOMPARE(maps.first().value(QStringLiteral("pid")).toUInt(), 77u);
        QCOMPARE(maps.first().value(QStringLiteral("knownAs")).toStringList(),
            (QStringList { QStringLiteral("homework"), QStringLiteral("game") }));
        QCOMPARE(maps.first().value(QStringLiteral("copyOf")).toString(), QStringLiteral("/usr/games/game"));
        QCOMPARE(maps.first().value(QStringLiteral("protection")).toString(), QString());
        QCOMPARE(programs_.lastCaller, qint64(getpid()));

        const QDBusMessage ended
            = call(QStringLiteral("TerminateProcesses"), { QVariant::fromValue(QList<uint> { 77, 1 }) });
        QCOMPARE(ended.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(ended.arguments(), QVariantList { true });
        QCOMPARE(programs_.endRequests, (QList<QList<qint64>> { { 77, 1 } }));

        QCOMPARE(call(QStringLiteral("EndSession")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(sessions_.ended, (QList<QPair<uint, qint64>> { { getuid(), qint64(getpid()) } }));
    }

    void endingTurnedOffInTheSettingsIsRefused()
    {
        startService({ ownExecutable() }, false);
        QCOMPARE(call(QStringLiteral("Enroll"), { uint(getuid()) }).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(QStringLiteral("TerminateProcesses"), { QVariant::fromValue(QList<uint> { 77 }) })
                     .errorName(),
            GuardService::endingOffError);
        QVERIFY(programs_.endRequests.isEmpty());
        // The list is still given: the parents pick the PC's apps from it.
        QCOMPARE(call(QStringLiteral("RunningProcesses")).type(), QDBusMessage::ReplyMessage);
    }
};

QTEST_GUILESS_MAIN(TestGuardService)
#include "test_guard_service.moc"
