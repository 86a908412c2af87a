#include "guard/process_protection.h"

#include "foundation/session_essentials.h"

#include <QFileInfo>

#include <algorithm>

namespace zentavo {

namespace {

// Far more than any real chain of parents; a table read while processes come and go may hold
// a loop of reused pids.
constexpr int maxAncestors = 4096;

} // namespace

ProcessProtection::ProcessProtection(Settings settings)
    : settings_(std::move(settings))
    , reserved_(SessionEssentials::names())
{
    for (QString& path : settings_.programs) {
        const QString real = QFileInfo(path).canonicalFilePath();
        if (!real.isEmpty())
            path = real;
        reserved_.insert(QFileInfo(path).fileName());
    }
}

bool ProcessProtection::inSystemFolder(const QString& path)
{
    static const QStringList folders { QStringLiteral("/usr/"), QStringLiteral("/bin/"),
        QStringLiteral("/sbin/"), QStringLiteral("/lib/"), QStringLiteral("/lib64/"),
        QStringLiteral("/opt/") };
    return std::any_of(
        folders.cbegin(), folders.cend(), [&path](const QString& folder) { return path.startsWith(folder); });
}

QString ProcessProtection::nameOf(Reason reason)
{
    switch (reason) {
    case Reason::none:
        return {};
    case Reason::init:
        return QStringLiteral("init");
    case Reason::guard:
        return QStringLiteral("guard");
    case Reason::otherAccount:
        return QStringLiteral("otherAccount");
    case Reason::program:
        return QStringLiteral("program");
    case Reason::startedByTheGuard:
        return QStringLiteral("startedByTheGuard");
    case Reason::callerAncestor:
        return QStringLiteral("callerAncestor");
    case Reason::essential:
        return QStringLiteral("essential");
    }
    return {};
}

QList<ProcessTable::File> ProcessProtection::filesOf(const QStringList& paths)
{
    QList<ProcessTable::File> files;
    for (const QString& path : paths) {
        if (const std::optional<ProcessTable::File> file = ProcessTable::fileAt(path))
            files.append(*file);
    }
    return files;
}

ProcessProtection::Context ProcessProtection::contextFor(
    uint uid, qint64 callerPid, const QHash<qint64, qint64>& parents) const
{
    Context context { .uid = uid,
        .callerAncestry = {},
        .programFiles = filesOf(settings_.programs),
        .essentialFiles = filesOf(settings_.essentials),
        .parents = &parents };
    // The caller and the processes it was started from: ending one of those could end it.
    for (qint64 pid = callerPid, steps = 0; pid > 1 && steps < maxAncestors; ++steps) {
        if (context.callerAncestry.contains(pid))
            break;
        context.callerAncestry.insert(pid);
        const auto found = parents.constFind(pid);
        if (found == parents.cend())
            break;
        pid = *found;
    }
    return context;
}

bool ProcessProtection::isInstalledAt(const ProcessTable::Process& process) const
{
    if (!process.file.isRootsAlone())
        return false;
    // A file replaced by an update while it runs is no longer at its path; nobody but root can
    // remove a file of root's folders.
    if (process.deleted)
        return true;
    // The path as the process sees it may name another file for the guard (a mount of the
    // account's own): only the same file counts.
    const std::optional<ProcessTable::File> installed = ProcessTable::fileAt(process.path);
    return installed && installed->sameFileAs(process.file);
}

ProcessProtection::Reason ProcessProtection::of(
    const ProcessTable::Process& process, const Context& context) const
{
    if (process.pid <= 1)
        return Reason::init;
    if (process.pid == settings_.guardPid)
        return Reason::guard;
    if (process.uid != context.uid)
        return Reason::otherAccount;
    const auto same = [&process](const ProcessTable::File& file) { return file.sameFileAs(process.file); };
    if (!settings_.programHasItsOwnAccount
        && (std::any_of(context.programFiles.cbegin(), context.programFiles.cend(), same)
            || (process.deleted && process.file.isRootsAlone() && settings_.programs.contains(process.path))))
        return Reason::program;
    for (qint64 pid = process.parentPid, steps = 0; pid > 1 && steps < maxAncestors && context.parents;
         ++steps) {
        if (pid == settings_.guardPid)
            return Reason::startedByTheGuard;
        const auto found = context.parents->constFind(pid);
        if (found == context.parents->cend())
            break;
        pid = *found;
    }
    if (context.callerAncestry.contains(process.pid))
        return Reason::callerAncestor;
    if (std::any_of(context.essentialFiles.cbegin(), context.essentialFiles.cend(), same))
        return Reason::essential;
    if (SessionEssentials::names().contains(process.name()) && inSystemFolder(process.path)
        && isInstalledAt(process))
        return Reason::essential;
    return Reason::none;
}

} // namespace zentavo
