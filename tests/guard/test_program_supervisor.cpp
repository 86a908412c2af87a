/*
 * Checks how the supervisor starts a program in an enrolled child's X11 session, keeps it running
 * and at last ends the session. A real shell script plays the program: it appends a line to one
 * file and leaves its environment in another, and the tests read these to learn what was started,
 * as whom and how. Sessions, file reading and enrolment are fakes, so a test drives the supervisor
 * through sessionAdded(), sessionRemoved() or enrolmentChanged() and then watches its signals.
 * init() makes a fresh folder and script for each test.
 */
#include "guard/program_supervisor.h"
#include "guard/x_authority.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zentavo;

namespace {

const uint child = 4242;

// endSession() merely notes the id; no session really goes away, so a test that needs it gone
// calls sessionRemoved() itself.
struct RecordingSessions : SessionControl {
    QStringList ended;
    bool hasGraphicalSession(uint) override { return true; }
    bool lockSessions(uint) override { return false; }
    void endSession(const QString& session) override { ended.append(session); }
};

// The child's X authority file, whatever path is asked for; "" when it has none.
struct CookieReader : AccountFileReader {
    // An entry for display 5, matching the :5 of x11Session(), and bound to the host name kidpc.
    // The copy made for the program is expected without that binding.
    QByteArray file = XAuthority::format({ { XAuthority::localFamily, QByteArrayLiteral("kidpc"),
        QByteArrayLiteral("5"), XAuthority::cookieMethod, QByteArrayLiteral("secret-cookie") } });
    QList<uint> readAs;
    void read(uint uid, const QString&, Done done) override
    {
        readAs.append(uid);
        done(file, file.isEmpty() ? QStringLiteral("no such file") : QString());
    }
};

LoginSession x11Session(const QString& id = QStringLiteral("c1"), uint uid = child)
{
    return { .id = id,
        .uid = uid,
        .type = QStringLiteral("x11"),
        .sessionClass = QStringLiteral("user"),
        .display = QStringLiteral(":5"),
        .leader = 0 };
}

} // namespace

// The guard runs the desktop program in an enrolled child's X11 session as the program's own
// account (here: "nobody" when the test runs as root, else the test's own account), and starts
// it again, or ends the session.
class TestProgramSupervisor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    RecordingSessions sessions_;
    CookieReader reader_;
    // Read through the lambda given to the supervisor, so a change here counts at its next
    // question, with no new supervisor needed.
    QSet<uint> enrolled_;
    std::unique_ptr<ProgramSupervisor> supervisor_;
    QString programUser_;

    QString path(const QString& name) const { return folder_->filePath(name); }

    // The stand-in program: it notes its start (its uid, arguments and environment) and runs
    // until ended, or ends at once while "quit" exists.
    void writeProgram()
    {
        QFile script(path(QStringLiteral("program")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The line in starts is written before quit is looked for, so a start that ends at once is
        // counted too. exec keeps the process id, so $$ is also the id of the sleep that a signal
        // has to reach.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "echo \"$(id -u) $$ $*\" >> %1/starts\n"
                                    "env > %1/env-$$\n"
                                    "[ -e %1/quit ] && exit 3\n"
                                    "exec sleep 60\n")
                         .arg(folder_->path())
                         .toUtf8());
        script.close();
        // The program's account may be neither owner nor group, and the shell has to read the
        // script as well as execute it, hence both rights for others.
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup));
    }

    // One text per start, in the form uid, process id, arguments. No file yet means nothing was
    // started, so it gives an empty list rather than a failure.
    QStringList starts() const
    {
        QFile file(path(QStringLiteral("starts")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    void startSupervisor(bool endSessionsWithoutProgram = true)
    {
        ProgramSupervisor::Settings settings;
        settings.program = path(QStringLiteral("program"));
        settings.programUser = programUser_;
        settings.accountsFolder = path(QStringLiteral("lib/accounts"));
        settings.runtimeFolder = path(QStringLiteral("run/sessions"));
        settings.settingsFolder = QStringLiteral("/etc/zentavo");
        settings.procRoot = path(QStringLiteral("proc"));
        // Short delays keep the tests quick: a restart is due after 50 ms, so a pause of 200 ms is
        // enough to show that none comes, and the 2 s grace stays below the 5 s the tests wait for
        // a signal.
        settings.restartDelayMs = 50;
        settings.stopGraceMs = 2'000;
        settings.endSessionsWithoutProgram = endSessionsWithoutProgram;
        supervisor_ = std::make_unique<ProgramSupervisor>(
            settings, sessions_, reader_, [this](uint uid) { return enrolled_.contains(uid); });
    }

private Q_SLOTS:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        // The program's account must reach the stand-in and note its starts beside it.
        QVERIFY(::chmod(QFile::encodeName(folder_->path()).constData(), 0777) == 0);
        // Without root a process cannot be started under another account, so the program then runs
        // as the test's own and the uid checks compare with that.
        programUser_ = ::geteuid() == 0 ? QStringLiteral("nobody")
                                        : QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        enrolled_ = { child };
        sessions_.ended.clear();
        reader_ = CookieReader {};
        writeProgram();
    }

    void cleanup() { supervisor_.reset(); }

    void theProgramRunsAsItsAccountWithTheEnvironmentSetForIt()
    {
        startSupervisor();
        QSignalSpy running(supervisor_.get(), &ProgramSupervisor::programRunning);
        supervisor_->sessionAdded(x11Session());
        QVERIFY(running.wait(5'000));
        QTRY_COMPARE(starts().size(), 1);
        const qint64 pid = running.first().at(1).toLongLong();
        const QStringList start = starts().first().split(u' ');
        QCOMPARE(start.value(0).toUInt(), ::getpwnam(programUser_.toLocal8Bit().constData())->pw_uid);
        // The id in the signal is the script's own $$, so the process the guard tracks is the
        // program itself and not a helper that started it.
        QCOMPARE(start.value(1).toLongLong(), pid);
        const QString home = path(QStringLiteral("lib/accounts/4242"));
        // The first two words are the uid and the process id; the rest are the arguments in their
        // order. The child's data lies in a folder named by its uid, 4242.
        QCOMPARE(start.mid(2),
            (QStringList { QStringLiteral("--data"), home + QStringLiteral("/data"),
                QStringLiteral("--settings-folder"), QStringLiteral("/etc/zentavo"),
                QStringLiteral("--session-account"), QStringLiteral("4242") }));
        // The child's X cookie was read with the child's rights.
        QCOMPARE(reader_.readAs, QList<uint> { child });

        QFile envFile(path(QStringLiteral("env-%1").arg(pid)));
        // The shell creates the file before env fills it, so existence alone is not enough.
        QTRY_VERIFY(envFile.exists() && envFile.size() > 0);
        QVERIFY(envFile.open(QIODevice::ReadOnly));
        QMap<QString, QString> environment;
        // The name ends at the first equals sign and the value keeps the later ones: A=b=c gives
        // the name A and the value b=c. The bus address below contains such a sign.
        for (const QString& line : QString::fromUtf8(envFile.readAll()).split(u'\n', Qt::SkipEmptyParts))
            environment.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        // What the shell adds of its own.
        for (const QString& shells :
            { QStringLiteral("PWD"), QStringLiteral("SHLVL"), QStringLiteral("_"), QStringLiteral("OLDPWD") })
            environment.remove(shells);
        const QString runtime = path(QStringLiteral("run/sessions/c1"));
        const QMap<QString, QString> expected { { QStringLiteral("PATH"),
                                                    QStringLiteral("/usr/local/bin:/usr/bin:/bin") },
            { QStringLiteral("HOME"), home }, { QStringLiteral("USER"), programUser_ },
            { QStringLiteral("LOGNAME"), programUser_ },
            { QStringLiteral("LANG"), QStringLiteral("C.UTF-8") },
            { QStringLiteral("DISPLAY"), QStringLiteral(":5") },
            { QStringLiteral("XAUTHORITY"), runtime + QStringLiteral("/Xauthority") },
            { QStringLiteral("XDG_RUNTIME_DIR"), runtime },
            { QStringLiteral("XDG_SESSION_ID"), QStringLiteral("c1") },
            { QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11") },
            { QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config") },
            { QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache") },
            { QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share") },
            { QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                QStringLiteral("unix:path=") + runtime + QStringLiteral("/no-session-bus") },
            { QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb") } };
        // Compares the whole map, so a variable inherited from the guard's own environment fails
        // the test just as a missing one does.
        QCOMPARE(environment, expected);

        // The cookie of the session's display, for the program's account alone.
        QFile cookie(runtime + QStringLiteral("/Xauthority"));
        QVERIFY(cookie.open(QIODevice::ReadOnly));
        // The number, method and cookie are as in the child's file; the family has become
        // anyAddress and the host is empty, so the entry no longer depends on the host name.
        QCOMPARE(XAuthority::parse(cookie.readAll()),
            (QList<XAuthority::Entry> { { XAuthority::anyAddress, {}, QByteArrayLiteral("5"),
                XAuthority::cookieMethod, QByteArrayLiteral("secret-cookie") } }));
        for (const QString& owned :
            { runtime + QStringLiteral("/Xauthority"), runtime, home, home + QStringLiteral("/data") }) {
            struct stat status { };
            QVERIFY(::stat(QFile::encodeName(owned).constData(), &status) == 0);
            // 077 covers the rights of group and others: 0700 & 077 gives 0, while 0750 & 077
            // would give 050 and fail.
            QCOMPARE(status.st_mode & 077, 0u);
            QCOMPARE(status.st_uid, ::getpwnam(programUser_.toLocal8Bit().constData())->pw_uid);
        }

        // Trusted: that process only, as the child's session's program.
        const std::optional<TrustedCaller> trusted = supervisor_->programStarted(pid);
        QVERIFY(trusted);
        QCOMPARE(trusted->account, child);
        QCOMPARE(trusted->session, QStringLiteral("c1"));
        QVERIFY(!supervisor_->programStarted(getpid()));

        // The session ends: the program with it, not started again, its cookie gone.
        QSignalSpy ended(supervisor_.get(), &ProgramSupervisor::programEnded);
        supervisor_->sessionRemoved(QStringLiteral("c1"));
        QVERIFY(ended.wait(5'000));
        QVERIFY(!supervisor_->programStarted(pid));
        // Four times the restart delay: a new start would have left its line by now.
        QTest::qWait(200);
        QCOMPARE(starts().size(), 1);
        QVERIFY(!QFileInfo::exists(runtime));
        QVERIFY(sessions_.ended.isEmpty());
    }

    void aProgramThatEndsIsStartedAgainAndOneThatCannotBeKeptEndsTheSession()
    {
        startSupervisor();
        QSignalSpy running(supervisor_.get(), &ProgramSupervisor::programRunning);
        supervisor_->sessionAdded(x11Session());
        QVERIFY(running.wait(5'000));
        QTRY_COMPARE(starts().size(), 1);
        const qint64 first = running.last().at(1).toLongLong();
        // Silent (the watchdog), or killed: ended and started again.
        supervisor_->restartProgramsOf(child);
        QVERIFY(running.wait(5'000));
        QTRY_COMPARE(starts().size(), 2);
        const qint64 second = running.last().at(1).toLongLong();
        QVERIFY(second != first);
        QVERIFY(!supervisor_->programStarted(first));
        QVERIFY(supervisor_->programStarted(second));
        QVERIFY(sessions_.ended.isEmpty());

        // From now on it ends as soon as it starts: the third end within the minute ends the
        // session, and nothing is started after.
        QFile(path(QStringLiteral("quit"))).open(QIODevice::WriteOnly);
        QSignalSpy sessionEnded(supervisor_.get(), &ProgramSupervisor::sessionEnded);
        ::kill(static_cast<pid_t>(second), SIGKILL);
        QVERIFY(sessionEnded.wait(5'000));
        QCOMPARE(sessions_.ended, QStringList { QStringLiteral("c1") });
        // Three starts and three ends: the first program ended by restartProgramsOf(), the second
        // by SIGKILL, the third by itself because quit exists. The first two ends led to a new
        // start, the third to the end of the session.
        const qsizetype made = starts().size();
        QCOMPARE(made, 3);
        QTest::qWait(300);
        QCOMPARE(starts().size(), made);
    }

    void aSessionWithoutTheSessionsCookieIsEnded()
    {
        reader_.file.clear();
        startSupervisor();
        QSignalSpy sessionEnded(supervisor_.get(), &ProgramSupervisor::sessionEnded);
        supervisor_->sessionAdded(x11Session());
        QVERIFY(sessionEnded.wait(5'000));
        QCOMPARE(sessions_.ended, QStringList { QStringLiteral("c1") });
        QVERIFY(starts().isEmpty());
        // The cookie is asked for three times before the session is given up.
        QCOMPARE(reader_.readAs.size(), 3);
    }

    void sessionsWhereTheProgramCannotRunAreEnded_data()
    {
        QTest::addColumn<LoginSession>("session");
        QTest::addColumn<bool>("ended");
        LoginSession wayland = x11Session();
        wayland.type = QStringLiteral("wayland");
        wayland.display.clear();
        LoginSession text = x11Session();
        text.type = QStringLiteral("tty");
        text.display.clear();
        LoginSession remoteDisplay = x11Session();
        remoteDisplay.display = QStringLiteral("otherpc:0");
        LoginSession greeter = x11Session();
        greeter.sessionClass = QStringLiteral("greeter");
        // Used as a folder name, ../c1 would turn run/sessions/../c1 into run/c1, outside the
        // folder for sessions.
        LoginSession strangeId = x11Session(QStringLiteral("../c1"));
        QTest::newRow("a Wayland session") << wayland << true;
        QTest::newRow("a text session") << text << true;
        QTest::newRow("a display of another machine") << remoteDisplay << true;
        QTest::newRow("an id that names no folder") << strangeId << true;
        QTest::newRow("the login screen's session is not the child's") << greeter << false;
        QTest::newRow("an account that is not enrolled") << x11Session(QStringLiteral("c1"), 4343) << false;
    }

    void sessionsWhereTheProgramCannotRunAreEnded()
    {
        QFETCH(LoginSession, session);
        QFETCH(bool, ended);
        startSupervisor();
        supervisor_->sessionAdded(session);
        // A fixed pause rather than a wait for sessionEnded, since two of the rows expect nothing
        // to happen.
        QTest::qWait(200);
        QCOMPARE(sessions_.ended, ended ? QStringList { session.id } : QStringList {});
        QVERIFY(starts().isEmpty());

        // Unless the guard's settings leave them be.
        sessions_.ended.clear();
        // Replaces the first supervisor, and the same session is announced again; with the setting
        // off, no row may end it.
        startSupervisor(false);
        supervisor_->sessionAdded(session);
        QTest::qWait(100);
        QVERIFY(sessions_.ended.isEmpty());
    }

    void aSecondSessionOfTheAccountIsEnded()
    {
        startSupervisor();
        QSignalSpy running(supervisor_.get(), &ProgramSupervisor::programRunning);
        supervisor_->sessionAdded(x11Session(QStringLiteral("c1")));
        QVERIFY(running.wait(5'000));
        supervisor_->sessionAdded(x11Session(QStringLiteral("c2")));
        // Checked without waiting: the refusal has to happen inside sessionAdded(). The first
        // session and its program are left as they are.
        QCOMPARE(sessions_.ended, QStringList { QStringLiteral("c2") });
        QVERIFY(supervisor_->programPid(QStringLiteral("c1")) > 0);
    }

    void enrolmentStartsAndStopsIt()
    {
        enrolled_.clear();
        startSupervisor();
        QSignalSpy running(supervisor_.get(), &ProgramSupervisor::programRunning);
        QSignalSpy ended(supervisor_.get(), &ProgramSupervisor::programEnded);
        // The session is announced once, before the enrolment; the supervisor has to remember it,
        // as enrolmentChanged() names just the account.
        supervisor_->sessionAdded(x11Session());
        QTest::qWait(100);
        QVERIFY(running.isEmpty());
        enrolled_.insert(child);
        supervisor_->enrolmentChanged(child);
        QVERIFY(running.wait(5'000));
        enrolled_.clear();
        supervisor_->enrolmentChanged(child);
        QVERIFY(ended.wait(5'000));
        // Longer than the restart delay, so a program started again despite the lost enrolment
        // would raise the count above 1.
        QTest::qWait(200);
        QCOMPARE(running.size(), 1);
        QVERIFY(sessions_.ended.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProgramSupervisor)
#include "test_program_supervisor.moc"
