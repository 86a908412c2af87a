/*
 * Lays out a small system in a temporary folder (installed programs, a home with copies of them, a
 * /proc tree) and checks how running() describes one account's processes. initTestCase() builds it
 * once, and the tests then share the folder, the fixture and the control object. Qt Test runs them
 * in the order they are declared, and that order matters: the last test adds a process and an
 * installed program that the earlier expectations do not include.
 */
#include "guard/executable_identity.h"
#include "guard/system_program_control.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace zentavo;

namespace {

// The child's uid is also the owner given to its copies when the test runs as root. The other
// account has one process, so that the selection by account has something to leave out.
constexpr uint kChild = 4242;
constexpr uint kOther = 4343;
constexpr qint64 kGuard = 10;
constexpr qint64 kProgram = 20;

// A /proc tree in a temporary folder: per process a "stat" and "status" file and an "exe" link
// to the file it runs. The start times are far beyond any real one.
class ProcFixture {
public:
    explicit ProcFixture(QString root)
        : root_(std::move(root))
    {
    }

    void add(qint64 pid, const QString& exe, qint64 parent, uint uid)
    {
        const QString dir = QStringLiteral("%1/%2").arg(root_).arg(pid);
        QDir().mkpath(dir);
        // The name "a (b) c" holds blanks and brackets, so the fields after it can be counted
        // reliably just from the last closing bracket. The start time is field 22 and differs per
        // process: pid 50 gets 9000000050, which needs 64 bits.
        write(dir + QStringLiteral("/stat"),
            QStringLiteral("%1 (a (b) c) S %2 1 1 0 -1 4194560 1 0 0 0 0 0 0 0 20 0 1 0 %3 1000 100\n")
                .arg(pid)
                .arg(parent)
                .arg(9'000'000'000LL + pid)
                .toUtf8());
        // The four Uid values are the real, effective, saved and filesystem ids, all alike here.
        // The parent stands in both files and has to agree between them.
        write(dir + QStringLiteral("/status"),
            QStringLiteral("Name:\tx\nState:\tS (sleeping)\nPPid:\t%1\nUid:\t%2\t%2\t%2\t%2\n")
                .arg(parent)
                .arg(uid)
                .toUtf8());
        QFile::link(exe, dir + QStringLiteral("/exe"));
    }

    // Static because initTestCase() also writes ordinary files with it. It has to return void, as
    // a failing QVERIFY leaves with a bare return; that ends this helper and marks the test
    // failed, while the caller goes on.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QString root_;
};

} // namespace

// What the guard tells of an enrolled account's processes: the names a list may name each by
// (a copy recognised as the program it copies, a copy under a protected name known by its
// path) and which it never ends, decided by the files they run and who started them.
class TestSystemProgramControl : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Both are created in initTestCase(), once the files they refer to are in place. dir_ is
    // declared before them and so is destroyed after them.
    std::unique_ptr<ProcFixture> proc_;
    std::unique_ptr<SystemProgramControl> control_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // A copy the child made: the child's own file (the test may run as root).
    void childCopy(const QString& from, const QString& to, const QByteArray& appended = {})
    {
        QVERIFY(QFile::copy(from, to));
        // Bytes after the end of an ELF program leave its build id as it was but change the
        // content, so a comparison of whole files would no longer match.
        if (!appended.isEmpty()) {
            QFile file(to);
            QVERIFY(file.open(QIODevice::Append));
            file.write(appended);
        }
        QFile::setPermissions(to, QFile::permissions(to) | QFile::ExeOwner);
        // Only root may give a file away. Without root the copy belongs to whoever runs the test,
        // which is not root either, so in both cases it differs from a system program in its
        // owner.
        if (::getuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(to).constData(), kChild, kChild), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip inside initTestCase() skips the whole class, so the tests below can count on
        // these programs.
        for (const char* program : { "/usr/bin/sleep", "/usr/bin/dbus-daemon", "/usr/bin/ls" }) {
            if (!QFile::exists(QString::fromLatin1(program)))
                QSKIP("needs sleep, ls and dbus-daemon in /usr/bin");
        }
        // The copy with appended bytes can be matched by its build id alone, so without one its
        // row could not hold.
        if (ExecutableIdentity::buildId(QStringLiteral("/usr/bin/sleep")).isEmpty())
            QSKIP("the system's programs carry no build id");
        // The installed programs: a game (a build of its own: the system's sleep), a link to it,
        // a tool without a build id, and a desktop entry that runs the game by its link.
        QDir().mkpath(path(QStringLiteral("bin")));
        QDir().mkpath(path(QStringLiteral("applications")));
        QDir().mkpath(path(QStringLiteral("home")));
        QDir().mkpath(path(QStringLiteral("opt/zentavo")));
        QVERIFY(QFile::copy(QStringLiteral("/usr/bin/sleep"), path(QStringLiteral("bin/game"))));
        // The link gives the game a second name, which is why the rows expect both "game" and
        // "play".
        QVERIFY(QFile::link(path(QStringLiteral("bin/game")), path(QStringLiteral("bin/play"))));
        ProcFixture::write(path(QStringLiteral("bin/tool")), "#!/bin/sh\necho a tool\n");
        QFile::setPermissions(
            path(QStringLiteral("bin/tool")), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        // Exec names the link and carries an argument, so finding the game takes two steps: drop
        // "--full", then follow play to bin/game.
        ProcFixture::write(path(QStringLiteral("applications/game.desktop")),
            "[Desktop Entry]\nType=Application\nName=Space Game\nExec=play --full\n");
        // This has the same content as home/lister below, but its folder is not among the
        // catalogue's program folders, so lister is not expected to be a copy of it.
        QVERIFY(
            QFile::copy(QStringLiteral("/usr/bin/ls"), path(QStringLiteral("opt/zentavo/zentavo-desktop"))));

        childCopy(path(QStringLiteral("bin/game")), path(QStringLiteral("home/homework")));
        childCopy(path(QStringLiteral("bin/game")), path(QStringLiteral("home/zentavo-desktop")));
        childCopy(path(QStringLiteral("bin/game")), path(QStringLiteral("home/game2")), "appended");
        childCopy(path(QStringLiteral("bin/tool")), path(QStringLiteral("home/mytool")));
        childCopy(QStringLiteral("/usr/bin/dbus-daemon"), path(QStringLiteral("home/dbus-daemon")));
        childCopy(QStringLiteral("/usr/bin/ls"), path(QStringLiteral("home/lister")));

        proc_ = std::make_unique<ProcFixture>(path(QStringLiteral("proc")));
        // Process 1 is given to the child here, as it would otherwise not appear in the child's
        // list and its protection could not be checked.
        proc_->add(1, QStringLiteral("/usr/bin/sleep"), 0, kChild);
        proc_->add(kGuard, path(QStringLiteral("opt/zentavo/zentavo-desktop")), 1, 0);
        // The parents matter as much as the files: 11 hangs under the guard, 20 under 19, and 56
        // under an ordinary game, which is expected to protect nothing.
        proc_->add(11, path(QStringLiteral("bin/game")), kGuard, kChild);
        proc_->add(19, QStringLiteral("/usr/bin/ls"), 1, kChild);
        proc_->add(kProgram, path(QStringLiteral("opt/zentavo/zentavo-desktop")), 19, kChild);
        proc_->add(40, QStringLiteral("/usr/bin/dbus-daemon"), 1, kChild);
        proc_->add(41, path(QStringLiteral("home/dbus-daemon")), 1, kChild);
        proc_->add(50, path(QStringLiteral("bin/game")), 1, kChild);
        proc_->add(51, path(QStringLiteral("home/homework")), 1, kChild);
        proc_->add(52, path(QStringLiteral("home/zentavo-desktop")), 1, kChild);
        proc_->add(53, path(QStringLiteral("home/game2")), 1, kChild);
        proc_->add(54, path(QStringLiteral("home/mytool")), 1, kChild);
        proc_->add(55, path(QStringLiteral("home/lister")), 1, kChild);
        proc_->add(56, QStringLiteral("/usr/bin/ls"), 50, kChild);
        proc_->add(60, path(QStringLiteral("bin/game")), 1, kOther);

        SystemProgramControl::Settings settings;
        settings.procRoot = path(QStringLiteral("proc"));
        // The essentials are left empty, so the protection expected for dbus-daemon does not come
        // from a list given here.
        settings.protection = { .programs = { path(QStringLiteral("opt/zentavo/zentavo-desktop")) },
            .essentials = {},
            .guardPid = kGuard };
        // Just bin counts as installed. /usr/bin is left out, so ls and dbus-daemon have no
        // installed program that their copies could be traced to.
        settings.catalogue = { .programFolders = { path(QStringLiteral("bin")) },
            .applicationFolders = { path(QStringLiteral("applications")) } };
        control_ = std::make_unique<SystemProgramControl>(settings);
    }

    void eachProcessIsKnownByItsFileAndProtectedByIt_data()
    {
        QTest::addColumn<qint64>("pid");
        // The lists are compared in order: a process's own name or path first, then the names of
        // the program it copies.
        QTest::addColumn<QStringList>("knownAs");
        QTest::addColumn<QString>("copyOf");
        QTest::addColumn<QString>("desktopEntry");
        QTest::addColumn<QString>("protection");
        const QString game = QFileInfo(path(QStringLiteral("bin/game"))).canonicalFilePath();
        const QStringList gameNames { QStringLiteral("game"), QStringLiteral("play") };
        // Process 1 is also an ancestor of the calling program (20, 19, 1), yet "init" is the
        // reason expected. Its file shares a build id with the game, but running sleep itself is
        // not reported as a copy.
        QTest::newRow("process 1") << qint64(1) << QStringList { QStringLiteral("sleep") } << QString()
                                   << QString() << QStringLiteral("init");
        QTest::newRow("started by the guard")
            << qint64(11) << gameNames << QString() << QStringLiteral("game.desktop")
            << QStringLiteral("startedByTheGuard");
        QTest::newRow("what the program was started from")
            << qint64(19) << QStringList { QStringLiteral("ls") } << QString() << QString()
            << QStringLiteral("callerAncestor");
        QTest::newRow("the program") << kProgram << QStringList { QStringLiteral("zentavo-desktop") }
                                     << QString() << QString() << QStringLiteral("program");
        QTest::newRow("a session essential, root's in the system's folder")
            << qint64(40) << QStringList { QStringLiteral("dbus-daemon") } << QString() << QString()
            << QStringLiteral("essential");
        // The content equals that of pid 40; the folder and the owner differ. The plain name is
        // withheld, so the copy gains neither the essential's name nor its protection.
        QTest::newRow("a copy under an essential's name is known by its path")
            << qint64(41) << QStringList { path(QStringLiteral("home/dbus-daemon")) } << QString()
            << QString() << QString();
        QTest::newRow("the installed game, by its file name and its entry's")
            << qint64(50) << gameNames << QString() << QStringLiteral("game.desktop") << QString();
        QTest::newRow("a copy under another name")
            << qint64(51) << QStringList { QStringLiteral("homework") } + gameNames << game
            << QStringLiteral("game.desktop") << QString();
        // The path replaces just the reserved name. The game's names still follow, so a list that
        // names the game also covers this copy.
        QTest::newRow("a copy under the program's name")
            << qint64(52) << QStringList { path(QStringLiteral("home/zentavo-desktop")) } + gameNames << game
            << QStringLiteral("game.desktop") << QString();
        QTest::newRow("a copy with bytes appended keeps its build id")
            << qint64(53) << QStringList { QStringLiteral("game2") } + gameNames << game
            << QStringLiteral("game.desktop") << QString();
        QTest::newRow("a copy of a program without a build id, by its content")
            << qint64(54) << QStringList { QStringLiteral("mytool"), QStringLiteral("tool") }
            << path(QStringLiteral("bin/tool")) << QString() << QString();
        QTest::newRow("a copy of a program that is not installed is only itself")
            << qint64(55) << QStringList { QStringLiteral("lister") } << QString() << QString() << QString();
        QTest::newRow("a program the game started")
            << qint64(56) << QStringList { QStringLiteral("ls") } << QString() << QString() << QString();
    }

    void eachProcessIsKnownByItsFileAndProtectedByIt()
    {
        QFETCH(qint64, pid);
        QFETCH(QStringList, knownAs);
        QFETCH(QString, copyOf);
        QFETCH(QString, desktopEntry);
        QFETCH(QString, protection);
        // The second argument is the calling program's pid: 19 is expected to be protected because
        // it is the parent of 20. The list is kept in a variable since the iterator below points
        // into it.
        const QList<ProgramControl::Process> running = control_->running(kChild, kProgram);
        const auto found = std::find_if(running.cbegin(), running.cend(),
            [pid](const ProgramControl::Process& p) { return p.pid == pid; });
        // This has to come before the comparisons, which would otherwise read through the end
        // iterator when the pid is not listed.
        QVERIFY(found != running.cend());
        QCOMPARE(found->knownAs, knownAs);
        QCOMPARE(found->copyOf, copyOf);
        QCOMPARE(found->desktopEntry, desktopEntry);
        // The display name comes from the desktop entry's Name, so it is expected exactly where an
        // entry was found.
        QCOMPARE(found->displayName, desktopEntry.isEmpty() ? QString() : QStringLiteral("Space Game"));
        QCOMPARE(found->protection, protection);
    }

    void onlyTheAccountsProcessesAreListed()
    {
        QList<qint64> pids;
        for (const ProgramControl::Process& process : control_->running(kChild, kProgram))
            pids.append(process.pid);
        // The order counts too, rising by pid. The guard (10, root's) and 60 (the other account's)
        // must be missing. The outer brackets keep the commas in the braces from splitting the
        // macro's arguments.
        QCOMPARE(pids, (QList<qint64> { 1, 11, 19, kProgram, 40, 41, 50, 51, 52, 53, 54, 55, 56 }));
        QVERIFY(control_->running(kOther, 0).size() == 1);
    }

    // Where the guard runs the program as its own account, the child's own run of the
    // program's file is a second copy, ended like any other program (its name still reserved).
    void theChildsCopyOfTheProgramIsNotProtectedWhereTheProgramHasItsOwnAccount()
    {
        SystemProgramControl::Settings settings;
        settings.procRoot = path(QStringLiteral("proc"));
        settings.protection = { .programs = { path(QStringLiteral("opt/zentavo/zentavo-desktop")) },
            .essentials = {},
            .guardPid = kGuard,
            .programHasItsOwnAccount = true };
        settings.catalogue = { .programFolders = { path(QStringLiteral("bin")) },
            .applicationFolders = { path(QStringLiteral("applications")) } };
        // A second control over the same /proc tree leaves the shared one unchanged. Its settings
        // differ just in programHasItsOwnAccount, and the pid passed as the caller is 0, so 20 is
        // not the caller here.
        SystemProgramControl control(settings);
        const QList<ProgramControl::Process> running = control.running(kChild, 0);
        const auto found = std::find_if(running.cbegin(), running.cend(),
            [](const ProgramControl::Process& p) { return p.pid == kProgram; });
        QVERIFY(found != running.cend());
        QCOMPARE(found->protection, QString());
        // The same pid is known as "zentavo-desktop" and protected as "program" in the table
        // above. Here it gets its full path, so the child's run cannot pass under the reserved
        // name.
        QCOMPARE(found->knownAs, QStringList { path(QStringLiteral("opt/zentavo/zentavo-desktop")) });
    }

    void aProgramInstalledLaterIsRecognised()
    {
        childCopy(QStringLiteral("/usr/bin/ls"), path(QStringLiteral("home/late")));
        proc_->add(70, path(QStringLiteral("home/late")), 1, kChild);
        // Asks the control anew at each call. A process that is not listed gives an empty list,
        // which fails the comparisons below.
        const auto knownAs = [this] {
            for (const ProgramControl::Process& process : control_->running(kChild, kProgram)) {
                if (process.pid == 70)
                    return process.knownAs;
            }
            return QStringList {};
        };
        QCOMPARE(knownAs(), QStringList { QStringLiteral("late") });
        // The first call has already looked at bin without this file, so the second shows that the
        // same control object notices a program added between two calls.
        QVERIFY(QFile::copy(QStringLiteral("/usr/bin/ls"), path(QStringLiteral("bin/lister-tool"))));
        // The process and its file are unchanged since the first call; the new name comes from the
        // installed program alone and follows the process's own.
        QCOMPARE(knownAs(), (QStringList { QStringLiteral("late"), QStringLiteral("lister-tool") }));
    }
};

// The guiless main runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSystemProgramControl)
#include "test_system_program_control.moc"
