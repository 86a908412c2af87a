/*
 * Decides whether a caller is a program the registry recorded, or descends from one, by walking
 * parent pids upwards. check() turns away a wrong uid first, then asks the registry about each pid
 * on the way and gets the next from parentOf(); the first recorded one settles the verdict. The
 * registry is held by reference, so it must outlive this object.
 */
#include "guard/caller_trust.h"

#include <QFile>

namespace zentavo {

CallerTrust::CallerTrust(std::optional<uint> programUid, const ProgramRegistry& programs, QString procRoot)
    : programUid_(programUid)
    , programs_(programs)
    , procRoot_(std::move(procRoot))
{
}

std::optional<qint64> CallerTrust::parentOf(const QString& procRoot, qint64 pid)
{
    QFile stat(QStringLiteral("%1/%2/stat").arg(procRoot).arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "pid (command) state ppid ...": the command may hold spaces and parentheses, so the
    // fields are read after its last ")".
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    bool number = false;
    // After the bracket, field 0 is the state and field 1 the parent: "7 (a b) S 3 9" leaves "S 3
    // 9" and gives 3.
    const qint64 parent = fields.value(1).toLongLong(&number);
    if (!number)
        return std::nullopt;
    return parent;
}

CallerTrust::Verdict CallerTrust::check(uint uid, qint64 pid, const std::function<bool(uint)>& enrolled) const
{
    const Verdict refused { std::nullopt, Refusal::notTheProgram,
        QStringLiteral("Only the desktop program the guard started in this session may call this") };
    if (!programUid_ || uid != *programUid_ || pid <= 1)
        return refused;
    qint64 at = pid;
    for (int depth = 0; depth <= maxDepth && at > 1; ++depth) {
        if (std::optional<TrustedCaller> program = programs_.programStarted(at)) {
            if (!enrolled(program->account))
                return { std::nullopt, Refusal::notEnrolled,
                    QStringLiteral("Account %1 is not enrolled").arg(program->account) };
            // The entry found may be an ancestor's, so the verdict is given the caller's own pid.
            program->pid = pid;
            return { program, Refusal::notTheProgram, {} };
        }
        const std::optional<qint64> parent = parentOf(procRoot_, at);
        if (!parent)
            break;
        at = *parent;
    }
    return refused;
}

} // namespace zentavo
