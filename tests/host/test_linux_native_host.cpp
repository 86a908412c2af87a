/*
 * Drives the Linux host through its channels, as the application does, and checks replies, signals
 * sent, bus calls and window state. Processes come from a made-up /proc tree, time from a fake
 * clock, and signals go to a recorder that removes the process's folder. Where the web guard
 * matters, a fake one answers on a private bus. Calls that cross a process or the bus need real
 * waiting with the event loop running, while the host's own intervals pass when a test advances
 * the clock. The X11 tests skip themselves on other platforms.
 */
#include "foundation/document_map.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "host/linux_native_host.h"
#include "host/main_window_guard.h"
#include "host/native_names.h"
#include "host/notice_window.h"
#include "host/tray_quit_entry.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>

using namespace zentavo;

namespace {

// These ids exist in the made-up /proc tree alone. The options hand kUser and kSelf to the host,
// so it takes pid 500 there for itself, not the real process running the test.
constexpr uint kUser = 1000;
constexpr uint kOtherUser = 1001;
constexpr qint64 kSelf = 500;

// A /proc tree in a temporary folder: per process a "status" file, an "exe" link (none for a
// kernel thread), and a "comm" and "cmdline" that may say anything.
class ProcFixture {
public:
    explicit ProcFixture(const QString& root)
        : root_(root)
    {
    }

    // The defaults describe a sleeping program of the session's user, started by process 1. The
    // exe link, comm and command line are set independently, so a process can lie about its name:
    // pid 101 links to /opt/game/bin/game while its command line says /usr/bin/gnome-shell.
    void add(qint64 pid, const QString& exe, qint64 parent = 1, uint uid = kUser, char state = 'S',
        const QString& comm = {}, const QString& argv0 = {})
    {
        const QString dir = path(pid);
        QDir().mkpath(dir);
        // The Uid line repeats one id four times, for the real, effective, saved and file system
        // user, so it doesn't matter which one a reader takes. The chained arg calls fill the
        // lowest marker still present, so a comm that contains something like %2 would be filled
        // in by a later call.
        write(dir + QStringLiteral("/status"),
            QStringLiteral("Name:\t%1\nUmask:\t0022\nState:\t%2 (x)\nTgid:\t%3\nPid:\t%3\nPPid:\t%4\n"
                           "Uid:\t%5\t%5\t%5\t%5\nGid:\t%5\t%5\t%5\t%5\n")
                .arg(comm.isEmpty() ? QStringLiteral("proc") : comm)
                .arg(QChar::fromLatin1(state))
                .arg(pid)
                .arg(parent)
                .arg(uid));
        write(dir + QStringLiteral("/comm"), comm + QLatin1Char('\n'));
        write(dir + QStringLiteral("/cmdline"), argv0.isEmpty() ? exe : argv0);
        // The link's target need not exist on the machine: a dangling link can still be read, and
        // its target text is what names the program. An empty exe leaves the link out.
        if (!exe.isEmpty()) {
            QFile::link(exe, dir + QStringLiteral("/exe"));
        }
    }

    // A process ends here by losing its folder, so code that looks at the tree again finds the pid
    // gone.
    void end(qint64 pid) { QDir(path(pid)).removeRecursively(); }
    bool exists(qint64 pid) const { return QDir(path(pid)).exists(); }

private:
    QString path(qint64 pid) const { return root_ + QLatin1Char('/') + QString::number(pid); }
    // QVERIFY returns from this helper alone: after a failure the test is marked failed, but the
    // caller carries on. The file is closed when the QFile goes out of scope.
    static void write(const QString& path, const QString& text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QString root_;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The host answers with the list as JSON inside a text value, so the reply is decoded twice: first
// to text, then to a list. The order is kept; tests that don't care about it sort both sides.
QStringList decodeNames(const NativeReply& reply)
{
    QStringList names;
    const DocumentValue parsed = JsonCodec::parse(reply.result().toText().toUtf8());
    for (const auto& name : parsed.toList()) {
        names.append(name.toText());
    }
    return names;
}

// A message bus of the test's own (dbus-daemon), ended with the object.
class PrivateBus {
public:
    explicit PrivateBus(QString folder)
        : folder_(std::move(folder))
    {
    }
    // Waits for the daemon to be gone before the QProcess member is destroyed, because destroying
    // a QProcess that still runs kills it with a warning.
    ~PrivateBus()
    {
        daemon_.terminate();
        daemon_.waitForFinished();
    }
    // False means that there is no dbus-daemon, the config can't be written, or the daemon gave no
    // address within ten seconds. The address stays empty then, so callers check the result before
    // they connect.
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        QDir().mkpath(folder_);
        QFile config(folder_ + QStringLiteral("/bus.conf"));
        if (program.isEmpty() || !config.open(QIODevice::WriteOnly))
            return false;
        // The policy lets any user connect, own any name and send to any destination. That lets
        // the fake guard claim the guard's service name without a policy file installed on the
        // machine.
        config.write(QStringLiteral("<busconfig><type>custom</type><listen>unix:path=%1/socket</listen>"
                                    "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                                    "<allow own=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                    "<allow eavesdrop=\"true\"/></policy></busconfig>")
                         .arg(folder_)
                         .toUtf8());
        config.close();
        // With --nofork the daemon stays the direct child of this QProcess, so the destructor's
        // terminate reaches it. Descriptor 1 sends the address to the standard output that is read
        // below.
        daemon_.start(program,
            { QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        // The printed address doubles as the sign that the daemon is ready. QTest::qWaitFor keeps
        // the event loop running, which is how the QProcess learns of new output.
        if (!daemon_.waitForStarted() || !QTest::qWaitFor([this] { return daemon_.canReadLine(); }, 10'000))
            return false;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        return true;
    }
    QString address() const { return address_; }

private:
    QString folder_;
    QProcess daemon_;
    QString address_;
};

// The comparison lets a test check pids, signal numbers and order together, by comparing whole
// lists.
struct Signal {
    qint64 pid;
    int signal;
    bool operator==(const Signal&) const = default;
};

} // namespace

// Needed for the "expected" column, which holds a NativeReply. The macro has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(NativeReply)

// The web guard's bus object as the host sees it: records what it is sent.
class FakeGuard : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.zentavo.Guard1")
public:
    // Holds accepted rules alone: a refused call returns before it is appended, so the size counts
    // successes.
    QList<QVariantMap> received;
    // Method names in the order they arrived. SetWebRules, RunningProcesses and TerminateProcesses
    // don't appear here, as they have lists of their own or leave no trace.
    QStringList calls;
    bool refuse = false;
    // The session account's processes, as the guard lists them; the pids it is asked to end.
    QList<QVariantMap> processes;
    QList<QList<uint>> endRequests;

public Q_SLOTS:
    // The object is registered with ExportScriptableSlots, so a slot without Q_SCRIPTABLE could
    // not be called over the bus.
    Q_SCRIPTABLE void SetWebRules(const QVariantMap& rules)
    {
        if (refuse) {
            // sendErrorReply comes from QDBusContext and works during a call that came in over the
            // bus. The caller then gets this error in place of the normal empty reply.
            sendErrorReply(QStringLiteral("com.zentavo.Guard1.Error.NotEnrolled"),
                QStringLiteral("Account 1000 is not enrolled"));
            return;
        }
        received.append(rules);
    }
    Q_SCRIPTABLE void ClearWebRules() { calls.append(QStringLiteral("ClearWebRules")); }
    Q_SCRIPTABLE void StartWatch() { calls.append(QStringLiteral("StartWatch")); }
    Q_SCRIPTABLE void Ping() { calls.append(QStringLiteral("Ping")); }
    Q_SCRIPTABLE void StopWatch() { calls.append(QStringLiteral("StopWatch")); }
    Q_SCRIPTABLE void EndSession() { calls.append(QStringLiteral("EndSession")); }
    Q_SCRIPTABLE QList<QVariantMap> RunningProcesses() { return processes; }
    // Notes one request as one inner list and answers yes, but leaves "processes" as it is. A pid
    // that was "ended" is therefore still listed on the next call.
    Q_SCRIPTABLE bool TerminateProcesses(const QList<uint>& pids)
    {
        endRequests.append(pids);
        return true;
    }
};

// Another program on the X display: a client of its own that unmaps, grabs and looks.
class OtherXClient {
public:
    // A null display name means the one in DISPLAY. xcb_connect returns a connection object even
    // when it fails, so the destructor can disconnect it either way; a root_ still at 0 marks the
    // failure, and tests check connected() first.
    OtherXClient()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(connection_))
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherXClient() { xcb_disconnect(connection_); }
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    bool connected() const { return root_ != 0; }
    // xcb only queues the request; without the flush it could stay in this client's buffer and the
    // window would remain mapped.
    void unmap(quint32 window)
    {
        xcb_unmap_window(connection_, window);
        xcb_flush(connection_);
    }
    bool viewable(quint32 window) const
    {
        // Waits for the server's answer. There is no reply if the window no longer exists, and
        // that counts as not shown. The reply belongs to the caller, hence the free, which accepts
        // null too.
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return shown;
    }
    // The top of the display's shown windows.
    quint32 topWindow() const
    {
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        quint32 top = 0;
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            // The server lists children from bottom to top, so the last viewable one is the
            // highest. With A and B shown and C hidden above them, top ends as B. It stays 0 if
            // none is shown or the query fails.
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                if (viewable(children[i]))
                    top = children[i];
            }
        }
        std::free(tree);
        return top;
    }
    // Whether this client could take the keyboard; it lets go of it at once.
    bool canGrabKeyboard()
    {
        // A successful try leaves nothing behind. It would also drop a grab this client already
        // held, so a test that wants to keep one must not call this in between.
        const bool grabbed = grabKeyboard();
        ungrabKeyboard();
        return grabbed;
    }
    bool grabKeyboard()
    {
        // Waiting for the reply matters: the server grants the keyboard to one client at a time,
        // and the status tells whether another one holds it.
        auto* reply = xcb_grab_keyboard_reply(connection_,
            xcb_grab_keyboard(
                connection_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        return grabbed;
    }
    void ungrabKeyboard()
    {
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// The fixture and the fake clock are made anew for each test and each table row. The hosts are
// local to the test functions, so they are gone before cleanup takes the clock and the folder
// away.
class TestLinuxNativeHost : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ProcFixture> proc_;
    std::unique_ptr<FakeClock> clock_;
    // What the host sent, in order. Tests compare the complete list, so a signal too many fails as
    // surely as a missing one.
    QList<Signal> signals_;
    // Processes that ignore SIGTERM, and those that survive even SIGKILL.
    QSet<qint64> stubborn_;
    // Looked at for SIGKILL alone. A pid has to be in both sets to outlive a termination; in this
    // one by itself, it would already end at SIGTERM.
    QSet<qint64> unkillable_;

    QString folder(const QString& name) const { return dir_->filePath(name); }

    // Points the host's folders into the temporary one, so no real settings, ids or desktop
    // entries are read or changed. The applications folder is not created by init; tests that need
    // entries make it. The signaller captures this object, so the options must not outlive it.
    LinuxNativeHost::Options options()
    {
        LinuxNativeHost::Options options;
        options.procRoot = folder(QStringLiteral("proc"));
        options.configFolder = folder(QStringLiteral("config"));
        options.dataFolder = folder(QStringLiteral("data"));
        options.applicationFolders = QStringList { folder(QStringLiteral("applications")) };
        options.userId = kUser;
        options.selfPid = kSelf;
        options.useDesktopBus = false;
        // No window of its own unless a test asks for it.
        options.noticeWindow = false;
        // No web guard unless a test starts one.
        options.guardBus = QStringLiteral("unix:path=") + folder(QStringLiteral("no-bus"));
        // A quit that reached the application would end the whole test run, so it does nothing
        // here.
        options.quit = [] {};
        // Stands in for the system's kill. The signal is recorded before its effect is decided,
        // and the answer is true even for a process that survives, since a delivered signal
        // doesn't mean an ended process. Whether it ended shows in the /proc tree.
        options.signaller = [this](qint64 pid, int signal) {
            signals_.append({ pid, signal });
            // For a stubborn pid 101, SIGTERM leaves the folder in place and a later SIGKILL
            // removes it, unless 101 is unkillable as well.
            const bool ends = signal == SIGKILL ? !unkillable_.contains(pid) : !stubborn_.contains(pid);
            if (ends) {
                proc_->end(pid);
            }
            return true;
        };
        return options;
    }

    // The tests call this before they build the host. The folder is made first, because opening a
    // file doesn't create the folders above it.
    void enableTermination()
    {
        QDir().mkpath(folder(QStringLiteral("config")));
        QFile file(folder(QStringLiteral("config/host-settings.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"enableTermination": true})");
    }

    // For calls that can finish without the clock moving. Ending programs that run under the
    // fixture involves timed waits, so it goes through terminate() instead.
    static NativeReply call(NativeHost& host, const QString& method, DocumentValue argument = {})
    {
        return finish(host.invoke(NativeNames::methodChannel, method, std::move(argument)));
    }

    static DocumentValue nameList(const QStringList& names)
    {
        DocumentList list;
        for (const QString& name : names) {
            list.append(name);
        }
        return list;
    }

    // Starts "terminateApps" and moves the clock through the grace period and the last look.
    NativeReply terminate(LinuxNativeHost& host, const QStringList& names)
    {
        // The call is made before the clock moves, so that its waits start at the present time and
        // lie within the advance. When nothing is to be ended, the advance changes nothing in the
        // result.
        auto task = host.invoke(NativeNames::methodChannel, NativeNames::terminateApps, nameList(names));
        clock_->advance(ProcessTerminator::graceMs + ProcessTerminator::settleMs);
        return finish(std::move(task));
    }

private Q_SLOTS:
    // QTest runs this before each test function and each table row. The folder comes first, since
    // the fixture's root lies inside it. The parents form the chain 500, 400, 300, 1, which is
    // what makes both shells ancestors of this program.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        proc_ = std::make_unique<ProcFixture>(folder(QStringLiteral("proc")));
        clock_ = std::make_unique<FakeClock>();
        signals_.clear();
        stubborn_.clear();
        unkillable_.clear();

        // The session: init, a login shell, this program under a terminal's shell.
        proc_->add(1, QStringLiteral("/usr/lib/systemd/systemd"), 0, 0);
        // A kernel thread has no exe link, only a comm.
        proc_->add(2, QString(), 0, 0, 'S', QStringLiteral("kthreadd"));
        proc_->add(300, QStringLiteral("/usr/bin/bash"), 1);
        proc_->add(400, QStringLiteral("/usr/bin/bash"), 300);
        proc_->add(kSelf, QStringLiteral("/opt/zentavo/bin/zentavo"), 400);
        proc_->add(310, QStringLiteral("/usr/bin/gnome-shell"), 1);
        proc_->add(311, QStringLiteral("/usr/bin/pipewire"), 1);
        proc_->add(312, QStringLiteral("/usr/bin/dbus-daemon"), 1);
        // Programs of the user, named by their executable whatever they call themselves.
        proc_->add(100, QStringLiteral("/usr/lib/firefox/firefox"), 1, kUser, 'S', QStringLiteral("renamed"));
        // The command line claims to be one of the session's essentials. The program must still be
        // listed and ended as "game", by its executable.
        proc_->add(101, QStringLiteral("/opt/game/bin/game"), 1, kUser, 'R', QStringLiteral("game"),
            QStringLiteral("/usr/bin/gnome-shell"));
        // Linux adds " (deleted)" to the link's target once the file is gone, as after an update.
        // The name expected from it is plain "old-tool".
        proc_->add(102, QStringLiteral("/usr/bin/old-tool (deleted)"), 1);
        // A second process of the same executable, as a child of the first: its name is to be
        // listed once, yet both pids are to be ended.
        proc_->add(103, QStringLiteral("/usr/lib/firefox/firefox"), 100);
        // Not listed: another user's program, a kernel thread, a zombie.
        proc_->add(200, QStringLiteral("/usr/bin/secret"), 1, kOtherUser);
        // Has the same program name as pid 101 but another owner, so a request to end "game" also
        // shows that the owner is checked.
        proc_->add(201, QStringLiteral("/usr/bin/game"), 1, kOtherUser);
        proc_->add(202, QString(), 2, 0, 'I', QStringLiteral("kworker/0:1"));
        // Belongs to the user and has an executable, so its state Z is the one thing that keeps it
        // off the list.
        proc_->add(203, QStringLiteral("/usr/bin/zombie"), 1, kUser, 'Z');
    }

    // Goes in the reverse order of init. The folder is last, as destroying a QTemporaryDir removes
    // the tree the fixture refers to.
    void cleanup()
    {
        clock_.reset();
        proc_.reset();
        dir_.reset();
    }

    // Two shells and the two processes 100 and 103 give one name each, and this program lists
    // itself. Process 1 is missing because it belongs to user 0. Both sides are sorted, so the
    // order of the reply is not fixed by this test.
    void runningAppsAreTheUsersProgramsByExecutable()
    {
        LinuxNativeHost host(options());
        const NativeReply reply = call(host, NativeNames::getRunningApps);
        QVERIFY(reply.result().isText());
        QCOMPARE(sorted(decodeNames(reply)),
            sorted({ QStringLiteral("bash"), QStringLiteral("dbus-daemon"), QStringLiteral("firefox"),
                QStringLiteral("game"), QStringLiteral("gnome-shell"), QStringLiteral("old-tool"),
                QStringLiteral("pipewire"), QStringLiteral("zentavo") }));
    }

    // What a parent picks apps from: the desktop entries a person can start, and the user's own
    // programs running from their home folder; not the shells, tools and servers that run too.
    void installedAppsAreTheDesktopEntriesAndTheUsersOwnPrograms()
    {
        const QString apps = folder(QStringLiteral("applications"));
        QDir().mkpath(apps);
        // The QFile closes when the lambda returns, so each entry is on disk before the host is
        // built.
        const auto entry = [&apps](const QString& file, const QByteArray& text) {
            QFile out(apps + QLatin1Char('/') + file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text);
        };
        // The name expected is that of the executable, "firefox", not the displayed "Firefox": the
        // path and the %u placeholder are dropped. The next entry has no Exec at all and is named
        // by its TryExec.
        entry(QStringLiteral("firefox.desktop"),
            "[Desktop Entry]\nType=Application\nName=Firefox\nExec=/usr/lib/firefox/firefox %u\n");
        entry(QStringLiteral("editor.desktop"),
            "[Desktop Entry]\nType=Application\nName=Editor\nTryExec=editor-bin\n");
        // Left out for NoDisplay=true, which hides an entry from menus. The entry after it is left
        // out as a link, not an application.
        entry(QStringLiteral("settings-helper.desktop"),
            "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\nExec=helper\n");
        entry(QStringLiteral("site.desktop"), "[Desktop Entry]\nType=Link\nName=Site\nURL=https://x\n");
        const QString home = folder(QStringLiteral("home"));
        // Has no desktop entry and is expected for its place in the home folder alone. The game in
        // /opt has no entry either and lies outside, so it must not appear.
        proc_->add(104, home + QStringLiteral("/Games/tux-racer"), 1);
        // This program, started from the home folder, is none of them.
        proc_->add(105, home + QStringLiteral("/build/zentavo"), 1);
        LinuxNativeHost::Options settings = options();
        // options() sets no home folder, so this test has to supply its own for pid 104 to count
        // as the user's program.
        settings.homeFolder = home;
        LinuxNativeHost host(settings);
        const NativeReply reply = call(host, NativeNames::getInstalledApps);
        QVERIFY(reply.result().isText());
        QCOMPARE(sorted(decodeNames(reply)),
            sorted({ QStringLiteral("firefox"), QStringLiteral("editor-bin"), QStringLiteral("tux-racer") }));
    }

    // No settings file exists here. The answer is a plain false, not an error, and the empty
    // signal list shows that the program wasn't even asked to end.
    void terminationIsOffByDefault()
    {
        LinuxNativeHost host(options());
        QVERIFY(!host.settings().enableTermination);
        QCOMPARE(terminate(host, { QStringLiteral("game") }), NativeReply::value(false));
        QVERIFY(signals_.isEmpty());
        QVERIFY(proc_->exists(101));
    }

    void terminationSparesWhatMustKeepRunning_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("ended");

        QTest::newRow("a listed program") << QStringList { QStringLiteral("game") } << QList<qint64> { 101 };
        QTest::newRow("every process of a name")
            << QStringList { QStringLiteral("firefox") } << QList<qint64> { 100, 103 };
        QTest::newRow("a deleted executable")
            << QStringList { QStringLiteral("old-tool") } << QList<qint64> { 102 };
        QTest::newRow("not process 1") << QStringList { QStringLiteral("systemd") } << QList<qint64> {};
        QTest::newRow("not this program") << QStringList { QStringLiteral("zentavo") } << QList<qint64> {};
        // The shells 300 and 400 are the ones running, and this program descends from both; ending
        // either could take it down too.
        QTest::newRow("not the ancestors") << QStringList { QStringLiteral("bash") } << QList<qint64> {};
        QTest::newRow("not another user's") << QStringList { QStringLiteral("secret") } << QList<qint64> {};
        QTest::newRow("not the session's essentials") << QStringList { QStringLiteral("gnome-shell"),
            QStringLiteral("pipewire"), QStringLiteral("dbus-daemon") }
                                                      << QList<qint64> {};
        // "renamed" is what pid 100 calls itself in comm. Its executable has another name, so the
        // request matches nothing.
        QTest::newRow("not by a spoofed command name")
            << QStringList { QStringLiteral("renamed") } << QList<qint64> {};
    }

    void terminationSparesWhatMustKeepRunning()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, ended);
        enableTermination();
        LinuxNativeHost host(options());

        const NativeReply reply = terminate(host, names);

        // SIGTERM alone is expected: the fixture's processes go at the first signal, so no SIGKILL
        // may follow after the grace period. The order counts as well; a name shared by 100 and
        // 103 must give the signals in that order.
        QList<Signal> expected;
        for (qint64 pid : ended) {
            expected.append({ pid, SIGTERM });
        }
        QCOMPARE(signals_, expected);
        // Yes only when something was ended and all of it ended.
        QCOMPARE(reply, NativeReply::value(!ended.isEmpty()));
    }

    void anotherShellOfTheSameNameIsEnded()
    {
        enableTermination();
        // Shares its name with the two spared shells but has process 1 as its parent, so it is no
        // ancestor. The answer is yes although 300 and 400 still run: spared processes don't count
        // as failures.
        proc_->add(600, QStringLiteral("/usr/bin/bash"), 1);
        LinuxNativeHost host(options());
        QCOMPARE(terminate(host, { QStringLiteral("bash") }), NativeReply::value(true));
        QCOMPARE(signals_, (QList<Signal> { { 600, SIGTERM } }));
        QVERIFY(proc_->exists(300) && proc_->exists(400));
    }

    void aProgramIgnoringTheRequestIsKilledAfterTheGrace()
    {
        enableTermination();
        stubborn_.insert(101);
        LinuxNativeHost host(options());
        auto task = host.invoke(
            NativeNames::methodChannel, NativeNames::terminateApps, nameList({ QStringLiteral("game") }));
        // Stops one millisecond short of the grace period, where SIGTERM must still be the only
        // signal. The next millisecond brings SIGKILL, which pins the limit to graceMs exactly.
        clock_->advance(ProcessTerminator::graceMs - 1);
        QCOMPARE(signals_, (QList<Signal> { { 101, SIGTERM } }));
        clock_->advance(1);
        QCOMPARE(signals_, (QList<Signal> { { 101, SIGTERM }, { 101, SIGKILL } }));
        // The reply waits for a last look after SIGKILL. By then the folder of 101 is gone, so the
        // answer is yes.
        clock_->advance(ProcessTerminator::settleMs);
        QCOMPARE(finish(std::move(task)), NativeReply::value(true));
    }

    void aProgramThatWillNotEndAnswersNo()
    {
        enableTermination();
        // Both sets are needed: one carries 101 past SIGTERM, the other past SIGKILL. The last
        // look still finds it, and that makes the answer no.
        stubborn_.insert(101);
        unkillable_.insert(101);
        LinuxNativeHost host(options());
        QCOMPARE(terminate(host, { QStringLiteral("game") }), NativeReply::value(false));
    }

    void withoutTheWebGuardRulesAndTheWatchAreHostErrors_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<DocumentValue>("argument");
        QTest::addColumn<QString>("code");
        const DocumentValue rules(
            DocumentMap { { QStringLiteral("manageMode"), QStringLiteral("ALLOW_SOME_WEBSITES") },
                { QStringLiteral("allowedDomains"), DocumentList { QStringLiteral("school.example") } } });
        QTest::newRow("set rules") << NativeNames::setWebRules << rules << GuardClient::absentCode;
        QTest::newRow("clear rules") << NativeNames::clearWebRules << DocumentValue()
                                     << GuardClient::absentCode;
        QTest::newRow("watchdog start")
            << NativeNames::createMonitoringBackgroundProcess << DocumentValue(NativeNames::watchdogName)
            << GuardClient::absentCode;
        QTest::newRow("watchdog stop") << NativeNames::stopMonitoringBackgroundProcess
                                       << DocumentValue(NativeNames::watchdogName) << GuardClient::absentCode;
        // The guard is absent in this row too, yet the code expected is the one for bad arguments:
        // the argument is judged before the guard's absence is reported.
        QTest::newRow("rules that are not a map")
            << NativeNames::setWebRules << DocumentValue(QStringLiteral("not a map"))
            << LinuxNativeHost::badArgumentsCode;
    }

    void withoutTheWebGuardRulesAndTheWatchAreHostErrors()
    {
        QFETCH(QString, method);
        QFETCH(DocumentValue, argument);
        QFETCH(QString, code);
        LinuxNativeHost host(options());
        const NativeReply reply = call(host, method, argument);
        // HostError is a kind of its own, so the caller can tell "could not be done" from a method
        // that answered false. The folder check below also passes if the data folder was never
        // made.
        QCOMPARE(reply.kind(), NativeReply::Kind::HostError);
        QCOMPARE(reply.code(), code);
        // Nothing is left behind in the child's own folder for anything to trust.
        QVERIFY(QDir(folder(QStringLiteral("data"))).entryList(QDir::Files).isEmpty());
    }

    // Without the guard every resend of the rules and every ping of the watch fails: the log
    // says so once each, not every time.
    void anAbsentGuardIsLoggedOnceNotOnEveryResendOrPing()
    {
        QStringList lines;
        // The log service is shared by the whole process and the sink refers to the local list.
        // The scope guard is declared after the list, so the sink is removed before the list goes,
        // also when a check returns early.
        LogService::instance().setSink([&lines](const QString& line) { lines.append(line); });
        const auto restore = qScopeGuard([] { LogService::instance().setSink({}); });
        LinuxNativeHost host(options());
        const DocumentValue rules(
            DocumentMap { { QStringLiteral("manageMode"), QStringLiteral("ALL_WEBSITES_ALLOWED") } });
        // Three resends each get the error code as their reply; it is the log that must mention
        // the absence once.
        for (int resend = 0; resend < 3; ++resend)
            QCOMPARE(call(host, NativeNames::setWebRules, rules).code(), GuardClient::absentCode);
        QCOMPARE(call(host, NativeNames::createMonitoringBackgroundProcess, NativeNames::watchdogName).code(),
            GuardClient::absentCode);
        // Time for four pings, none of which can be answered. One line about a missed ping is
        // expected for all of them.
        clock_->advance(GuardClient::pingIntervalMs * 4);
        QCOMPARE(lines.filter(QStringLiteral("not installed or not running")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("The web guard: ")).size(), 0);
        QCOMPARE(lines.filter(QStringLiteral("missed a ping")).size(), 1);
    }

    void theWebGuardGetsTheRulesUnchanged()
    {
        PrivateBus bus(folder(QStringLiteral("bus")));
        QVERIFY2(bus.start(), "no dbus-daemon");
        // The fake guard lives in the test's own thread, so its slots run while the event loop
        // does. It gets a bus connection of its own, separate from the host's.
        FakeGuard guard;
        QDBusConnection guardSide
            = QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake-guard"));
        // The object is registered before the service name is taken, so a call to the name already
        // finds something to answer it.
        QVERIFY(guardSide.registerObject(
            GuardClient::objectPath, &guard, QDBusConnection::ExportScriptableSlots));
        QVERIFY(guardSide.registerService(GuardClient::serviceName));
        {
            LinuxNativeHost::Options withGuard = options();
            withGuard.guardBus = bus.address();
            LinuxNativeHost host(withGuard);
            // The empty lists are part of the test: they must arrive as empty lists under their
            // keys, not be dropped. Comparing the sorted keys shows that nothing was left out or
            // added.
            const DocumentMap rules { { QStringLiteral("manageMode"),
                                          QStringLiteral("RESTRICT_SOME_WEBSITES") },
                { QStringLiteral("blockedDomains"),
                    DocumentList { QStringLiteral("a.example"), QStringLiteral("b.example") } },
                { QStringLiteral("allowedDomains"), DocumentList {} },
                { QStringLiteral("blockedCategories"), DocumentList { QStringLiteral("adult") } },
                { QStringLiteral("allowedCategories"), DocumentList {} },
                { QStringLiteral("sessionId"), QStringLiteral("session-1") } };
            QCOMPARE(call(host, NativeNames::setWebRules, rules).kind(), NativeReply::Kind::Value);
            QCOMPARE(guard.received.size(), 1);
            const QVariantMap received = guard.received.first();
            QCOMPARE(sorted(received.keys()), sorted(rules.keys()));
            QCOMPARE(received.value(QStringLiteral("manageMode")).toString(),
                QStringLiteral("RESTRICT_SOME_WEBSITES"));
            QCOMPARE(received.value(QStringLiteral("blockedDomains")).toStringList(),
                (QStringList { QStringLiteral("a.example"), QStringLiteral("b.example") }));
            QCOMPARE(received.value(QStringLiteral("allowedDomains")).toStringList(), QStringList {});
            QCOMPARE(received.value(QStringLiteral("blockedCategories")).toStringList(),
                QStringList { QStringLiteral("adult") });
            QCOMPARE(received.value(QStringLiteral("sessionId")).toString(), QStringLiteral("session-1"));

            // A refusal (the account not enrolled) is a host error too, never a success.
            guard.refuse = true;
            // The same rules succeeded a moment ago, so the changed answer comes from the guard's
            // refusal alone. The guard's own text has to survive into the message.
            const NativeReply refused = call(host, NativeNames::setWebRules, rules);
            QCOMPARE(refused.code(), GuardClient::refusedCode);
            QVERIFY(refused.message().contains(QStringLiteral("not enrolled")));
            guard.refuse = false;

            // The watch: started, pinged on the clock, stopped.
            QCOMPARE(
                call(host, NativeNames::createMonitoringBackgroundProcess, NativeNames::watchdogName).kind(),
                NativeReply::Kind::Value);
            QCOMPARE(guard.calls, QStringList { QStringLiteral("StartWatch") });
            // One interval must give one ping. The call still travels over the real bus, so its
            // arrival is awaited in real time after the fake clock has moved.
            clock_->advance(GuardClient::pingIntervalMs);
            QVERIFY(QTest::qWaitFor([&] { return guard.calls.size() == 2; }));
            QCOMPARE(guard.calls.last(), QStringLiteral("Ping"));
            QCOMPARE(
                call(host, NativeNames::stopMonitoringBackgroundProcess, NativeNames::watchdogName).kind(),
                NativeReply::Kind::Value);
            clock_->advance(GuardClient::pingIntervalMs * 3);
            // Nothing should arrive after the stop, and an absence can't be waited for. The short
            // real pause gives a ping sent by mistake time to cross the bus before the calls are
            // compared.
            QTest::qWait(50);
            QCOMPARE(guard.calls,
                (QStringList {
                    QStringLiteral("StartWatch"), QStringLiteral("Ping"), QStringLiteral("StopWatch") }));
            QCOMPARE(call(host, NativeNames::clearWebRules).kind(), NativeReply::Kind::Value);
        }
        // Done after the inner block, so the host is gone before the fake guard's side is closed.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-guard"));
    }

    // Run for another account (the guard's session), the program can neither read nor signal
    // that account's processes: the guard lists them, by every name they go by, and ends those
    // the program names and the guard does not protect, whatever the host settings say.
    void forAnotherAccountTheGuardListsAndEndsItsPrograms()
    {
        // Qt D-Bus has to know how to write a list of maps before RunningProcesses can return one,
        // so the type is registered before the object is.
        qDBusRegisterMetaType<QList<QVariantMap>>();
        PrivateBus bus(folder(QStringLiteral("bus")));
        QVERIFY2(bus.start(), "no dbus-daemon");
        FakeGuard guard;
        // An empty protection means that the process may be ended. "knownAs" holds the names it
        // goes by, and a match with one of them is enough.
        const auto process = [](uint pid, QStringList knownAs, QString protection = {}) {
            return QVariantMap { { QStringLiteral("pid"), pid }, { QStringLiteral("knownAs"), knownAs },
                { QStringLiteral("protection"), protection } };
        };
        // Pid 77 goes by two names and 79 shares "game" with it but is protected. Pid 78 is known
        // by its full path, and 80 is a bystander that must not turn up in a request.
        guard.processes = { process(77, { QStringLiteral("homework"), QStringLiteral("game") }),
            process(78, { QStringLiteral("/home/kid/zentavo-desktop") }),
            process(79, { QStringLiteral("game") }, QStringLiteral("essential")),
            process(80, { QStringLiteral("editor") }) };
        QDBusConnection guardSide
            = QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake-guard"));
        QVERIFY(guardSide.registerObject(
            GuardClient::objectPath, &guard, QDBusConnection::ExportScriptableSlots));
        QVERIFY(guardSide.registerService(GuardClient::serviceName));
        {
            LinuxNativeHost::Options forAnother = options();
            forAnother.guardBus = bus.address();
            forAnother.programsThroughGuard = true;
            LinuxNativeHost host(forAnother);
            // The setting that blocks termination for the user's own processes is off here, and
            // the requests below must succeed all the same.
            QVERIFY(!host.settings().enableTermination);
            const NativeReply running = call(host, NativeNames::getRunningApps);
            QCOMPARE(running.kind(), NativeReply::Kind::Value);
            // Not sorted: the names follow the guard's order. "game" appears once although 77 and
            // 79 both go by it.
            QCOMPARE(decodeNames(running),
                (QStringList { QStringLiteral("homework"), QStringLiteral("game"),
                    QStringLiteral("/home/kid/zentavo-desktop"), QStringLiteral("editor") }));

            const NativeReply ended
                = call(host, NativeNames::terminateApps, DocumentList { QStringLiteral("game") });
            QCOMPARE(ended.result().toBool(), true);
            // The renamed copy, not the protected process of the same name.
            QCOMPARE(guard.endRequests, (QList<QList<uint>> { { 77 } }));
            // A copy under this program's name goes by its path, which no list of allowed
            // programs holds.
            QCOMPARE(call(host, NativeNames::terminateApps,
                         DocumentList { QStringLiteral("/home/kid/zentavo-desktop") })
                         .result()
                         .toBool(),
                true);
            QCOMPARE(guard.endRequests.last(), QList<uint> { 78 });
            // Nothing of the names runs: nothing is asked.
            QCOMPARE(call(host, NativeNames::terminateApps, DocumentList { QStringLiteral("chess") })
                         .result()
                         .toBool(),
                false);
            QCOMPARE(guard.endRequests.size(), 2);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-guard"));
    }

    void deviceIdIsCreatedOnceThenStable()
    {
        QString id;
        {
            LinuxNativeHost host(options());
            id = call(host, NativeNames::getOrCreateDeviceId).result().toText();
            // The form of a random (version 4) UUID in lower case: the third group starts with 4
            // and the fourth with 8, 9, a or b.
            QVERIFY(QRegularExpression(
                QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                        .match(id)
                        .hasMatch());
            QCOMPARE(call(host, NativeNames::getOrCreateDeviceId).result().toText(), id);
        }
        // A second host over the same data folder, built after the first one is gone. The same id
        // can then come only from what was stored, not from the memory of the first host.
        LinuxNativeHost restarted(options());
        QCOMPARE(call(restarted, NativeNames::getOrCreateDeviceId).result().toText(), id);

        const DocumentMap stored { { NativeNames::deviceIdKey, QStringLiteral("registered-id") } };
        // Storing replaces the id made earlier, and the next read returns the new one. A map
        // without the id's key is turned down as bad arguments.
        QCOMPARE(call(restarted, NativeNames::storeDeviceId, stored), NativeReply());
        QCOMPARE(call(restarted, NativeNames::getOrCreateDeviceId).result().toText(),
            QStringLiteral("registered-id"));
        QCOMPARE(call(restarted, NativeNames::storeDeviceId, DocumentMap {}).code(),
            LinuxNativeHost::badArgumentsCode);
    }

    void methodsWithoutACounterpartHere_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("method");
        QTest::addColumn<DocumentValue>("argument");
        QTest::addColumn<NativeReply>("expected");

        const QString methods = NativeNames::methodChannel;
        QTest::newRow("uninstall protection") << methods << NativeNames::setUninstallProtection
                                              << DocumentValue(true) << NativeReply::value(false);
        QTest::newRow("companion browser")
            << methods << NativeNames::isOrvaneInstalled << DocumentValue(QStringLiteral("prod"))
            << NativeReply::value(false);
        // Power actions are not enabled without a settings file. The reply is an empty success,
        // neither false nor an error.
        QTest::newRow("power off, not allowed")
            << methods << NativeNames::shutdownDevice << DocumentValue() << NativeReply();
        QTest::newRow("unknown method") << methods << QStringLiteral("formatDisk") << DocumentValue()
                                        << NativeReply::notImplemented(methods, QStringLiteral("formatDisk"));
        // The method name is known on the main channel, where the row above it gets false. On this
        // channel it must count as not implemented, so the lookup has to take the channel into
        // account.
        QTest::newRow("phone channel")
            << NativeNames::androidSystemChannel << NativeNames::isOrvaneInstalled << DocumentValue()
            << NativeReply::notImplemented(NativeNames::androidSystemChannel, NativeNames::isOrvaneInstalled);
        QTest::newRow("screen time channel")
            << NativeNames::familyControlChannel << QStringLiteral("show_app_selection") << DocumentValue()
            << NativeReply::notImplemented(
                   NativeNames::familyControlChannel, QStringLiteral("show_app_selection"));
        // options() turns off both the desktop bus and the notice window, so no way is left to
        // show the text and the answer is no. The next test turns the window on and gets yes.
        QTest::newRow("notification without a bus")
            << NativeNames::notificationsChannel << NativeNames::showNotification
            << DocumentValue(DocumentMap { { NativeNames::titleKey, QStringLiteral("t") },
                   { NativeNames::bodyKey, QStringLiteral("b") } })
            << NativeReply::value(false);
    }

    void methodsWithoutACounterpartHere()
    {
        QFETCH(QString, channel);
        QFETCH(QString, method);
        QFETCH(DocumentValue, argument);
        QFETCH(NativeReply, expected);
        LinuxNativeHost host(options());
        QCOMPARE(finish(host.invoke(channel, method, argument)), expected);
    }

    void aNotificationTheDesktopCannotShowComesInANoticeOfItsOwn()
    {
        // Made before the host, and the one moved at the end of this test in place of clock_.
        FakeClock clock;
        LinuxNativeHost::Options withNotice = options();
        withNotice.noticeWindow = true;
        LinuxNativeHost host(withNotice);
        const DocumentMap shown { { NativeNames::titleKey, QStringLiteral("Your time for today ends soon") },
            { NativeNames::bodyKey, QStringLiteral("2 min left.") } };
        QCOMPARE(finish(host.invoke(NativeNames::notificationsChannel, NativeNames::showNotification, shown)),
            NativeReply::value(true));
        NoticeWindow* notice = nullptr;
        // The notice is looked up among the application's windows by type. Hidden ones are
        // skipped, because an instance that is no longer shown may still exist.
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (auto* found = qobject_cast<NoticeWindow*>(window); found && found->isVisible())
                notice = found;
        }
        QVERIFY(notice);
        QCOMPARE(notice->title(), QStringLiteral("Your time for today ends soon"));
        QCOMPARE(notice->body(), QStringLiteral("2 min left."));
        // A notice that took the focus would catch the keys meant for the program in use.
        QVERIFY(notice->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        // At the top right of the screen, whole.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(notice->geometry()));
        // It closes by itself when shownMs has passed, with no click needed.
        clock.advance(NoticeWindow::shownMs);
        QVERIFY(!notice->isVisible());
    }

    void displayNameComesFromTheDesktopEntry_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<DocumentValue>("expected");
        QTest::newRow("exec with a full path")
            << QStringLiteral("firefox") << DocumentValue(QStringLiteral("Firefox"));
        QTest::newRow("exec through env")
            << QStringLiteral("game") << DocumentValue(QStringLiteral("Space Game"));
        QTest::newRow("try-exec") << QStringLiteral("editor-bin") << DocumentValue(QStringLiteral("Editor"));
        // A process without an entry gives an empty value, not its own name back, so the caller
        // can tell that no display name is known.
        QTest::newRow("no entry") << QStringLiteral("unknown") << DocumentValue();
    }

    void displayNameComesFromTheDesktopEntry()
    {
        QFETCH(QString, process);
        QFETCH(DocumentValue, expected);
        const QString apps = folder(QStringLiteral("applications"));
        QDir().mkpath(apps + QStringLiteral("/sub"));
        const auto entry = [&apps](const QString& file, const QByteArray& text) {
            QFile out(apps + QLatin1Char('/') + file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text);
        };
        // The name must come from the plain Name key of the first group: neither the German one
        // nor "New Window" of the action group may replace it. The process matches by the last
        // part of the Exec path.
        entry(QStringLiteral("firefox.desktop"),
            "[Desktop Entry]\nName=Firefox\nName[de]=Feuerfuchs\nExec=/usr/lib/firefox/firefox %u\n"
            "[Desktop Action new]\nName=New Window\nExec=other\n");
        // Found in a subfolder. The program is the first word after env and its variable
        // assignments, so "env LANG=C game --full" stands for "game".
        entry(QStringLiteral("sub/game.desktop"),
            "[Desktop Entry]\nName=Space Game\nExec=env LANG=C game --full\n");
        // TryExec and Exec differ here, and the process "editor-bin" must be matched through
        // TryExec.
        entry(QStringLiteral("editor.desktop"),
            "[Desktop Entry]\nName=Editor\nTryExec=editor-bin\nExec=editor %F\n");

        LinuxNativeHost host(options());
        QCOMPARE(call(host, NativeNames::getProcessDisplayName, process).result(), expected);
    }

    void settingsFileIsRead()
    {
        QDir().mkpath(folder(QStringLiteral("config")));
        QFile file(folder(QStringLiteral("config/host-settings.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "yes" is a text and not a boolean, so the power setting stays off, while the valid
        // values next to it are still taken.
        file.write(R"({"enableTermination": true, "enablePowerActions": "yes", "quitShortcut": "Ctrl+Q"})");
        // Closing writes the text out before load reads the file, and lets the same QFile be
        // opened again for the second half.
        file.close();
        HostSettings settings = HostSettings::load(folder(QStringLiteral("config")));
        QVERIFY(settings.enableTermination);
        QVERIFY(!settings.enablePowerActions);
        QCOMPARE(settings.quitShortcut, QStringLiteral("Ctrl+Q"));

        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The JSON breaks off inside a value. The whole file is then dropped: termination falls
        // back to off and the problem is reported through the optional second parameter.
        file.write(R"({"enableTermination": tru)");
        file.close();
        QString problem;
        settings = HostSettings::load(folder(QStringLiteral("config")), &problem);
        QVERIFY(!settings.enableTermination);
        QVERIFY(!problem.isEmpty());
    }

    // Run under an X display of its own (ctest's host_lock_holds_input_x11): while
    // locked, keys and clicks reach the lock, not a second program's window; after the unlock
    // they reach it again.
    void theLockHoldsTheInputUnderX11()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X display (QT_QPA_PLATFORM=xcb)");
        const QString xev = QStandardPaths::findExecutable(QStringLiteral("xev"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xev.isEmpty() || xdotool.isEmpty())
            QSKIP("needs xev and xdotool");
        // The second program: a window in the bottom right corner that prints what reaches it.
        QProcess second;
        // The window covers x 1000 to 1199 and y 500 to 699, so the clicks at 1100, 600 hit its
        // middle. The lock's window starts at 100, 100 with 400 by 300 and reaches that spot only
        // once it fills the screen. The event options keep xev's output to keys and buttons.
        second.start(xev,
            { QStringLiteral("-geometry"), QStringLiteral("200x200+1000+500"), QStringLiteral("-name"),
                QStringLiteral("zentavo-second"), QStringLiteral("-event"), QStringLiteral("keyboard"),
                QStringLiteral("-event"), QStringLiteral("button") });
        QVERIFY(second.waitForStarted());
        const auto xdo = [&xdotool](const QStringList& arguments) {
            QProcess run;
            run.start(xdotool, arguments);
            run.waitForFinished();
            return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
        };
        QString secondId;
        // The window appears some time after the process starts, so the search is repeated. It may
        // print several ids, one per line, and the first is used.
        QVERIFY(QTest::qWaitFor([&] {
            secondId = xdo(
                { QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("zentavo-second") });
            return !secondId.isEmpty();
        }));
        secondId = secondId.split(u'\n').first();
        QString seen;
        // Reading takes the output away from the process, so it is collected in "seen". Each check
        // looks at all that has arrived since the start.
        const auto reached = [&](const char* kind) {
            seen += QString::fromUtf8(second.readAllStandardOutput());
            return seen.contains(QLatin1String(kind));
        };
        const auto pressAndClick = [&] {
            // The focus is put on the second window on purpose: without a grab by the lock, the
            // key would surely go there.
            xdo({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), secondId });
            xdo({ QStringLiteral("key"), QStringLiteral("a") });
            xdo({ QStringLiteral("mousemove"), QStringLiteral("1100"), QStringLiteral("600"),
                QStringLiteral("click"), QStringLiteral("1") });
        };

        LinuxNativeHost host(options());
        QWindow window;
        window.setGeometry(100, 100, 400, 300);
        host.setMainWindow(&window);
        window.show();
        call(host, NativeNames::forceLock);
        // The hold may not succeed at the first try, for instance while the window is not yet on
        // the screen. Retries run on the fake clock, so the clock is moved inside the wait, while
        // the event loop handles the window's events.
        QVERIFY(QTest::qWaitFor([&] {
            clock_->advance(MainWindowGuard::grabRetryMs);
            return host.windowGuard().holdsInput();
        }));
        pressAndClick();
        // Real time for input that got past the lock to show up in xev's output, before its
        // absence is checked.
        QTest::qWait(300);
        QVERIFY2(!reached("KeyPress") && !reached("ButtonPress"), qPrintable(seen));

        call(host, NativeNames::forceUnlock);
        QVERIFY(!host.windowGuard().holdsInput());
        // The same input as before must now arrive. This also shows that the silence earlier was
        // the lock's doing and not a fault in sending.
        pressAndClick();
        QVERIFY2(
            QTest::qWaitFor([&] { return reached("KeyPress") && reached("ButtonPress"); }), qPrintable(seen));
        second.terminate();
        second.waitForFinished();
    }

    // Run under an X display of its own (ctest's host_lock_holds_input_x11): taking the keyboard
    // for the lock leaves the lock's window the active one, so Tab moves the focus between its
    // controls and their focus ring shows, with no window manager to give the focus back.
    void theLockedWindowStaysActiveUnderX11()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X display (QT_QPA_PLATFORM=xcb)");
        LinuxNativeHost host(options());
        QWindow window;
        window.setGeometry(100, 100, 400, 300);
        host.setMainWindow(&window);
        window.show();
        call(host, NativeNames::forceLock);
        QVERIFY(QTest::qWaitFor([&] {
            clock_->advance(MainWindowGuard::grabRetryMs);
            return host.windowGuard().holdsInput();
        }));
        // Holding the input and having the focus are separate things: the keyboard may already be
        // held while the focus event is still on its way.
        QVERIFY(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &window; }));
        // The toolkit takes a window that lost the focus for inactive 400 ms later, unless the
        // focus came back.
        QTest::qWait(700);
        QCOMPARE(QGuiApplication::focusWindow(), &window);
        call(host, NativeNames::forceUnlock);
    }

    void theLockComesBackOverAnotherProgram_data()
    {
        QTest::addColumn<bool>("unmapped");
        QTest::newRow("its window unmapped by another program") << true;
        QTest::newRow("another program's window mapped over it") << false;
    }

    // Run under an X display (ctest's host_lock_holds_input_x11): another program unmaps the
    // lock's window (as any X client may) or maps a window of its own over it; the lock is back
    // on top within a second, holding the input all along, so what is typed and clicked meanwhile
    // never reaches the other program's window.
    void theLockComesBackOverAnotherProgram()
    {
        QFETCH(bool, unmapped);
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X display (QT_QPA_PLATFORM=xcb)");
        const QString xev = QStandardPaths::findExecutable(QStringLiteral("xev"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xev.isEmpty() || xdotool.isEmpty())
            QSKIP("needs xev and xdotool");
        OtherXClient other;
        QVERIFY(other.connected());
        QProcess second;
        QString seen;
        QString secondId;
        // The moment of the start makes the difference between the two rows: before the lock, so
        // that a window is already there when the lock is unmapped, or after it, so that the new
        // window lands on top.
        const auto startSecond = [&] {
            second.start(xev,
                { QStringLiteral("-geometry"), QStringLiteral("200x200+1000+500"), QStringLiteral("-name"),
                    QStringLiteral("zentavo-second"), QStringLiteral("-event"), QStringLiteral("keyboard"),
                    QStringLiteral("-event"), QStringLiteral("button") });
            QVERIFY(second.waitForStarted());
            QVERIFY(QTest::qWaitFor([&] {
                QProcess search;
                // Only visible windows are searched for, so an id means that the window is mapped,
                // not merely created.
                search.start(xdotool,
                    { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QStringLiteral("zentavo-second") });
                search.waitForFinished();
                secondId = QString::fromUtf8(search.readAllStandardOutput()).trimmed().section(u'\n', 0, 0);
                return !secondId.isEmpty();
            }));
        };
        // A failed QVERIFY returns from the test at once; the scope guard still ends xev then.
        const auto cleanUp = qScopeGuard([&] {
            second.terminate();
            second.waitForFinished();
        });
        // The input goes while the test's own event loop runs, so the lock can act meanwhile.
        const auto send = [&](const QStringList& arguments) {
            QProcess run;
            run.start(xdotool, arguments);
            QVERIFY(run.waitForStarted());
            // Blocking here would keep the host from seeing the X events it must react to, so the
            // wait runs the event loop.
            QVERIFY(QTest::qWaitFor([&] { return run.state() == QProcess::NotRunning; }, 5'000));
        };
        if (unmapped)
            startSecond();

        LinuxNativeHost host(options());
        QWindow window;
        window.setGeometry(100, 100, 400, 300);
        host.setMainWindow(&window);
        window.show();
        call(host, NativeNames::forceLock);
        // Being on top is asked of the X server through the other client, not of Qt, whose view of
        // the window may run ahead of the display.
        QVERIFY(QTest::qWaitFor([&] {
            clock_->advance(MainWindowGuard::grabRetryMs);
            return host.windowGuard().holdsInput() && other.topWindow() == window.winId();
        }));
        const quint32 lockId = static_cast<quint32>(window.winId());

        if (unmapped) {
            other.unmap(lockId);
        } else {
            startSecond();
        }

        // Keys and a click where the other program's window is: they reach the lock or nobody.
        send({ QStringLiteral("key"), QStringLiteral("a"), QStringLiteral("mousemove"),
            QStringLiteral("1100"), QStringLiteral("600"), QStringLiteral("click"), QStringLiteral("3") });
        // Back within a second of real time, without the clock moving: at once, not on the next check.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         // The grab is tried last and only once the host says that it holds the
                         // input, so this check can't take the keyboard while the lock is still
                         // coming back.
                         return other.viewable(lockId) && other.topWindow() == lockId
                             && host.windowGuard().holdsInput() && !other.canGrabKeyboard();
                     },
                     1'000),
            unmapped ? "the unmapped lock is not back" : "the lock is not back on top");
        // Qt's own state must agree with the display: shown and full screen, so the lock has come
        // back as it was and not as a plain window.
        QVERIFY(window.isVisible());
        QVERIFY(window.windowStates() & Qt::WindowFullScreen);

        // Unlocked, input reaches the other window again; what reached it is in the order sent.
        call(host, NativeNames::forceUnlock);
        send({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), secondId });
        send({ QStringLiteral("key"), QStringLiteral("b"), QStringLiteral("mousemove"),
            QStringLiteral("1100"), QStringLiteral("600"), QStringLiteral("click"), QStringLiteral("1") });
        QVERIFY2(QTest::qWaitFor([&] {
            seen += QString::fromUtf8(second.readAllStandardOutput());
            return seen.contains(QLatin1String("keysym 0x62, b"))
                && seen.contains(QLatin1String("button 1,"));
        }),
            qPrintable(seen));
        // The wait above ended with b and button 1 in the output. Input that had leaked during the
        // lock would stand before them, so no further waiting is needed.
        QVERIFY2(!seen.contains(QLatin1String("keysym 0x61, a")), qPrintable(seen));
        QVERIFY2(!seen.contains(QLatin1String("button 3,")), qPrintable(seen));
    }

    // Run under an X display (ctest's host_lock_holds_input_x11): another program holds the
    // keyboard, so the lock cannot; after two seconds of trying, the web guard is asked to end
    // the session, once; when the other program lets go, the lock takes the input.
    void aLockKeptFromTheInputAsksTheGuardToEndTheSession()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X display (QT_QPA_PLATFORM=xcb)");
        OtherXClient other;
        QVERIFY(other.connected());
        PrivateBus bus(folder(QStringLiteral("bus")));
        QVERIFY2(bus.start(), "no dbus-daemon");
        FakeGuard guard;
        QDBusConnection guardSide
            = QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake-guard"));
        // Declared after the bus and the fake guard, so it closes the connection before they are
        // destroyed, also on an early return.
        const auto disconnect
            = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("fake-guard")); });
        QVERIFY(guardSide.registerObject(
            GuardClient::objectPath, &guard, QDBusConnection::ExportScriptableSlots));
        QVERIFY(guardSide.registerService(GuardClient::serviceName));
        // The keyboard must be taken before the lock is asked for, or the lock would get it first.
        QVERIFY(other.grabKeyboard());

        LinuxNativeHost::Options withGuard = options();
        withGuard.guardBus = bus.address();
        LinuxNativeHost host(withGuard);
        QSignalSpy lost(&host.windowGuard(), &MainWindowGuard::inputHoldLost);
        QWindow window;
        window.setGeometry(100, 100, 400, 300);
        host.setMainWindow(&window);
        window.show();
        call(host, NativeNames::forceLock);
        QVERIFY(!host.windowGuard().holdsInput());
        // Moves the clock up to the last retry before the limit. With a retry of 100 ms and a
        // limit of 2000 ms, say, it makes 19 steps and stops at 1900; the single step after the
        // loop reaches 2000 and must bring the signal.
        for (qint64 waited = MainWindowGuard::grabRetryMs; waited < MainWindowGuard::holdLossLimitMs;
             waited += MainWindowGuard::grabRetryMs) {
            clock_->advance(MainWindowGuard::grabRetryMs);
            QVERIFY(!host.windowGuard().holdsInput());
        }
        QCOMPARE(lost.count(), 0);
        clock_->advance(MainWindowGuard::grabRetryMs);
        QCOMPARE(lost.count(), 1);
        // The signal comes with the clock, but the request to the guard crosses the bus and needs
        // real time.
        QVERIFY(QTest::qWaitFor([&] { return guard.calls.contains(QStringLiteral("EndSession")); }));
        // Told once, however long it lasts.
        clock_->advance(MainWindowGuard::holdLossLimitMs * 2);
        QCOMPARE(lost.count(), 1);

        other.ungrabKeyboard();
        // One retry is enough once the keyboard is free: the host must keep trying after it has
        // reported the loss. The request to end the session is not repeated.
        clock_->advance(MainWindowGuard::grabRetryMs);
        QVERIFY(host.windowGuard().holdsInput());
        QVERIFY(!other.canGrabKeyboard());
        QCOMPARE(guard.calls.count(QStringLiteral("EndSession")), 1);
    }

    void lockWindowHoldsTheScreen()
    {
        LinuxNativeHost host(options());
        QSignalSpy events(&host, &NativeHost::nativeEvent);
        QWindow window;
        window.setGeometry(100, 100, 400, 300);
        host.setMainWindow(&window);
        window.show();

        // Closing never closes, locked or not.
        window.close();
        // The window refuses to close and reports the attempt as an event instead, so the
        // application can decide what to do. takeFirst empties the spy again for the count further
        // down.
        QVERIFY(window.isVisible());
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.takeFirst().constFirst().toString(), NativeNames::closeWindowClick);

        call(host, NativeNames::forceLock);
        // Locking and removing the minimize button are separate calls, and both are undone
        // separately below.
        call(host, NativeNames::disableMinimizeButton);
        QVERIFY(host.windowGuard().isLocked());
        QVERIFY(window.windowStates() & Qt::WindowFullScreen);
        QVERIFY(window.flags() & Qt::FramelessWindowHint);
        QVERIFY(window.flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(window.flags() & Qt::WindowMinimizeButtonHint));

        window.showMinimized();
        // Undoing the minimizing takes a turn of the event loop, so this is retried instead of
        // checked once. The window must return to full screen, not to its old size. Hiding it is
        // undone in the same way.
        QTRY_VERIFY(!(window.windowStates() & Qt::WindowMinimized));
        QVERIFY(window.windowStates() & Qt::WindowFullScreen);

        window.hide();
        QTRY_VERIFY(window.isVisible());

        window.close();
        QVERIFY(window.isVisible());
        // The first event was taken out above, so this one is new: a close attempt is reported
        // during the lock too.
        QCOMPARE(events.count(), 1);

        call(host, NativeNames::forceUnlock);
        call(host, NativeNames::enableMinimizeButton);
        QVERIFY(!host.windowGuard().isLocked());
        QVERIFY(!(window.windowStates() & Qt::WindowFullScreen));
        QVERIFY(!(window.flags() & Qt::FramelessWindowHint));
        QVERIFY(!(window.flags() & Qt::WindowStaysOnTopHint));
        window.showMinimized();
        // Gives the guard the chance to act on the change. Unlocked, it must leave the window
        // minimized.
        QCoreApplication::processEvents();
        QVERIFY(window.windowStates() & Qt::WindowMinimized);
    }

    void quitShortcutIsReported()
    {
        LinuxNativeHost host(options());
        QSignalSpy events(&host, &NativeHost::nativeEvent);
        QWindow window;
        host.setMainWindow(&window);
        window.show();
        // With no settings file the shortcut is Ctrl+Alt+Shift+Q. The plain Ctrl+Q after it must
        // not count, so one event is expected from the two key presses.
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.first().constFirst().toString(), NativeNames::quitShortcut);
        // The tray's quit entry (the offscreen platform has no tray to show it in).
        QVERIFY(host.quitEntry() != nullptr);
        QVERIFY(!host.quitEntry()->isShown());
        // The action works without being shown and reports an event of its own, so the application
        // can tell the menu from the shortcut.
        host.quitEntry()->quitAction().trigger();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.last().constFirst().toString(), NativeNames::quitMenuClick);
    }
};

QTEST_MAIN(TestLinuxNativeHost)
#include "test_linux_native_host.moc"
