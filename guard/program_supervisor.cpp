#include "guard/program_supervisor.h"

#include "foundation/clock_source.h"
#include "guard/session_x_authority.h"
#include "guard/x_authority.h"

#include <QDir>
#include <QProcess>
#include <QSaveFile>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentavo {

namespace {

// The program leads a process group of its own: it and what it started end together.
void signalGroup(qint64 pid, int signal)
{
    if (pid > 1)
        ::kill(-static_cast<pid_t>(pid), signal);
}

} // namespace

ProgramSupervisor::ProgramSupervisor(Settings settings, SessionControl& sessions, AccountFileReader& reader,
    std::function<bool(uint)> enrolled, QObject* parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , sessions_(sessions)
    , reader_(reader)
    , enrolled_(std::move(enrolled))
    , programAccount_(AccountIdentity::ofName(settings_.programUser))
{
    if (!programAccount_ && !settings_.programUser.isEmpty())
        qWarning("The program's account \"%s\" does not exist: no enrolled account's session can run the "
                 "program",
            qPrintable(settings_.programUser));
    else if (programAccount_->uid == 0)
        programAccount_.reset();
}

ProgramSupervisor::~ProgramSupervisor()
{
    stopAll();
}

QString ProgramSupervisor::homeFor(uint uid) const
{
    return QDir(settings_.accountsFolder).filePath(QString::number(uid));
}

QString ProgramSupervisor::dataFolderFor(uint uid) const
{
    return QDir(homeFor(uid)).filePath(dataFolderName);
}

QStringList ProgramSupervisor::argumentsFor(const LoginSession& session) const
{
    return { QStringLiteral("--data"), dataFolderFor(session.uid), QStringLiteral("--settings-folder"),
        settings_.settingsFolder, QStringLiteral("--session-account"), QString::number(session.uid) };
}

QProcessEnvironment ProgramSupervisor::environmentFor(const LoginSession& session) const
{
    // Nothing of the guard's own environment, nor of the child's: only what is set here.
    QProcessEnvironment environment;
    const QString home = homeFor(session.uid);
    const QString runtime = QDir(settings_.runtimeFolder).filePath(session.id);
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("USER"), settings_.programUser);
    environment.insert(QStringLiteral("LOGNAME"), settings_.programUser);
    environment.insert(
        QStringLiteral("LANG"), settings_.locale.isEmpty() ? QStringLiteral("C.UTF-8") : settings_.locale);
    environment.insert(QStringLiteral("DISPLAY"), session.display);
    environment.insert(QStringLiteral("XAUTHORITY"), QDir(runtime).filePath(authorityFileName));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_SESSION_ID"), session.id);
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral(".local/share")));
    // The child's session bus is the child's alone; none is started for the program either (a
    // bus launched through the display would be one the child's programs reach).
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + QDir(runtime).filePath(QStringLiteral("no-session-bus")));
    if (!settings_.systemBusAddress.isEmpty())
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), settings_.systemBusAddress);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

void ProgramSupervisor::sessionAdded(const LoginSession& session)
{
    known_.insert(session.id, session);
    consider(session);
}

void ProgramSupervisor::sessionRemoved(const QString& id)
{
    known_.remove(id);
    stop(id);
}

void ProgramSupervisor::enrolmentChanged(uint uid)
{
    for (const LoginSession& session : known_.values()) {
        if (session.uid == uid)
            consider(session);
    }
}

void ProgramSupervisor::consider(const LoginSession& session)
{
    // No program account is set up: the guard runs no program (and ends no session for it).
    if (settings_.programUser.isEmpty())
        return;
    if (!enrolled_(session.uid)) {
        stop(session.id);
        return;
    }
    if (!session.isUsers() || running_.contains(session.id))
        return;
    QString why;
    if (!programAccount_)
        why = QStringLiteral("the program's account does not exist");
    else if (session.type != QStringLiteral("x11"))
        why = QStringLiteral("the program runs in X11 sessions only, this one is \"%1\"").arg(session.type);
    else if (!XAuthority::localDisplayNumber(session.display))
        why = QStringLiteral("it has no X display of this machine");
    else if (!session.hasPlainId())
        why = QStringLiteral("its id names no folder");
    for (const auto& [otherId, other] : running_) {
        if (why.isEmpty() && other.session.uid == session.uid && !other.stopping)
            why = QStringLiteral("the account's session %1 runs the program already").arg(other.session.id);
    }
    if (!why.isEmpty()) {
        if (settings_.endSessionsWithoutProgram)
            endSession(session.id, why);
        else
            qWarning("Session %s of enrolled account %u runs without the program: %s", qPrintable(session.id),
                session.uid, qPrintable(why));
        return;
    }
    running_.emplace(session.id, Running { .session = session });
    prepare(session.id);
}

void ProgramSupervisor::prepare(const QString& id)
{
    auto it = running_.find(id);
    if (it == running_.end())
        return;
    it->second.preparing = true;
    const LoginSession session = it->second.session;
    const std::optional<AccountIdentity> child = AccountIdentity::ofUid(session.uid);
    const QString path
        = SessionXAuthority::pathFor(settings_.procRoot, session, child ? child->home : QString());
    reader_.read(session.uid, path, [this, id, path](const QByteArray& bytes, const QString& failure) {
        auto it = running_.find(id);
        if (it == running_.end())
            return;
        it->second.preparing = false;
        if (it->second.stopping) {
            running_.erase(it);
            return;
        }
        const QByteArray cookie = XAuthority::copyForDisplay(bytes, it->second.session.display);
        if (cookie.isEmpty()) {
            ended(id,
                QStringLiteral("no X cookie of display %1 in %2%3")
                    .arg(it->second.session.display, path,
                        failure.isEmpty() ? QString() : QStringLiteral(": ") + failure));
            return;
        }
        launch(id, cookie);
    });
}

bool ProgramSupervisor::makeOwnedFolder(const QString& path) const
{
    const QByteArray local = QFile::encodeName(path);
    if (::mkdir(local.constData(), 0700) == 0)
        return ::lchown(local.constData(), programAccount_->uid, programAccount_->gid) == 0
            || ::geteuid() != 0;
    struct stat status { };
    // Made before: it must be a folder of the program's account, not a link to somewhere else.
    return errno == EEXIST && ::lstat(local.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == programAccount_->uid;
}

bool ProgramSupervisor::writeAuthority(const QString& folder, const QByteArray& cookie) const
{
    // A new file renamed into place: a link left in the folder is replaced, never followed.
    QSaveFile file(QDir(folder).filePath(authorityFileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int fd = file.handle();
    if (::fchmod(fd, 0600) != 0
        || (::geteuid() == 0 && ::fchown(fd, programAccount_->uid, programAccount_->gid) != 0)) {
        file.cancelWriting();
        return false;
    }
    return file.write(cookie) == cookie.size() && file.commit();
}

void ProgramSupervisor::launch(const QString& id, const QByteArray& cookie)
{
    Running& running = running_[id];
    const LoginSession session = running.session;
    const QString runtime = QDir(settings_.runtimeFolder).filePath(id);
    QDir().mkpath(settings_.runtimeFolder);
    QDir().mkpath(settings_.accountsFolder);
    if (!makeOwnedFolder(runtime) || !writeAuthority(runtime, cookie)
        || !makeOwnedFolder(homeFor(session.uid)) || !makeOwnedFolder(dataFolderFor(session.uid))) {
        ended(id, QStringLiteral("the program's folders cannot be made for it"));
        return;
    }
    auto* process = new QProcess(this);
    running.process = process;
    process->setProgram(settings_.program);
    process->setArguments(argumentsFor(session));
    process->setProcessEnvironment(environmentFor(session));
    process->setWorkingDirectory(homeFor(session.uid));
    process->setStandardInputFile(QProcess::nullDevice());
    // Its log goes where the guard's goes (the journal).
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const bool root = ::geteuid() == 0;
    process->setChildProcessModifier([account = *programAccount_, root] {
        ::setsid();
        ::umask(077);
        if (root)
            account.dropInChild();
    });
    connect(process, &QProcess::started, this, [this, id, process] {
        auto it = running_.find(id);
        if (it == running_.end() || it->second.process != process)
            return;
        it->second.pid = process->processId();
        qInfo("The program runs in session %s (process %lld)", qPrintable(id),
            static_cast<long long>(it->second.pid));
        Q_EMIT programRunning(id, it->second.pid);
    });
    connect(process, &QProcess::finished, this, [this, id, process](int code, QProcess::ExitStatus status) {
        auto it = running_.find(id);
        if (it == running_.end() || it->second.process != process)
            return;
        ended(id,
            status == QProcess::CrashExit ? QStringLiteral("it was ended by a signal")
                                          : QStringLiteral("it ended with %1").arg(code));
    });
    connect(process, &QProcess::errorOccurred, this, [this, id, process](QProcess::ProcessError error) {
        auto it = running_.find(id);
        if (error != QProcess::FailedToStart || it == running_.end() || it->second.process != process)
            return;
        ended(id, QStringLiteral("it cannot be started: ") + process->errorString());
    });
    process->start();
}

void ProgramSupervisor::ended(const QString& id, const QString& why)
{
    auto it = running_.find(id);
    if (it == running_.end())
        return;
    if (it->second.process) {
        it->second.process->deleteLater();
        it->second.process = nullptr;
    }
    it->second.pid = 0;
    it->second.kill.cancel();
    Q_EMIT programEnded(id);
    if (it->second.stopping) {
        running_.erase(it);
        QDir(QDir(settings_.runtimeFolder).filePath(id)).removeRecursively();
        return;
    }
    const qint64 now = ClockSource::instance().nowMs();
    it->second.endsMs.append(now);
    it->second.endsMs.removeIf([&](qint64 at) { return now - at > settings_.quickEndWindowMs; });
    if (it->second.endsMs.size() >= settings_.maxQuickEnds) {
        const qsizetype ends = it->second.endsMs.size();
        running_.erase(it);
        endSession(id,
            QStringLiteral("the program could not be kept running (%1 ends within %2 s; the last: %3)")
                .arg(ends)
                .arg(settings_.quickEndWindowMs / 1000)
                .arg(why));
        return;
    }
    qWarning("The program in session %s ended (%s); it is started again", qPrintable(id), qPrintable(why));
    it->second.restart = ClockSource::singleShot(settings_.restartDelayMs, this, [this, id] { prepare(id); });
}

void ProgramSupervisor::endSession(const QString& id, const QString& why)
{
    qWarning("Session %s is ended: %s", qPrintable(id), qPrintable(why));
    sessions_.endSession(id);
    Q_EMIT sessionEnded(id, why);
}

void ProgramSupervisor::stop(const QString& id)
{
    auto it = running_.find(id);
    if (it == running_.end())
        return;
    it->second.stopping = true;
    it->second.restart.cancel();
    if (!it->second.process) {
        // Waiting to be started again, or its cookie still being read (dropped when it comes).
        if (!it->second.preparing)
            running_.erase(it);
        return;
    }
    signalGroup(it->second.pid, SIGTERM);
    const qint64 pid = it->second.pid;
    it->second.kill
        = ClockSource::singleShot(settings_.stopGraceMs, this, [pid] { signalGroup(pid, SIGKILL); });
}

void ProgramSupervisor::restartProgramsOf(uint uid)
{
    for (auto& [id, running] : running_) {
        if (running.session.uid == uid && running.process && !running.stopping) {
            qWarning(
                "The program in session %s is ended to be started again", qPrintable(running.session.id));
            signalGroup(running.pid, SIGKILL);
        }
    }
}

void ProgramSupervisor::stopAll()
{
    QList<QProcess*> processes;
    for (auto& [id, running] : running_) {
        running.stopping = true;
        running.restart.cancel();
        if (running.process) {
            signalGroup(running.pid, SIGTERM);
            processes.append(running.process);
        }
    }
    // The guard is stopping: a moment for the programs to end on their own, then they are killed.
    for (QProcess* process : processes) {
        const qint64 pid = process->processId();
        if (!process->waitForFinished(int(settings_.stopGraceMs))) {
            signalGroup(pid, SIGKILL);
            process->waitForFinished(1'000);
        }
    }
}

std::optional<TrustedCaller> ProgramSupervisor::programStarted(qint64 pid) const
{
    if (pid <= 1)
        return std::nullopt;
    for (const auto& [id, running] : running_) {
        if (running.pid == pid && running.process)
            return TrustedCaller {
                .account = running.session.uid, .session = running.session.id, .pid = pid
            };
    }
    return std::nullopt;
}

qint64 ProgramSupervisor::programPid(const QString& session) const
{
    const auto it = running_.find(session);
    return it == running_.end() ? 0 : it->second.pid;
}

} // namespace zentavo
