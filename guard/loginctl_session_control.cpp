#include "guard/loginctl_session_control.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace zentavo {

namespace {

constexpr int loginctlTimeoutMs = 5'000;

} // namespace

LoginctlSessionControl::LoginctlSessionControl(QString program)
    : program_(std::move(program))
{
}

QString LoginctlSessionControl::run(const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.start(program_, arguments);
    const bool finished = process.waitForFinished(loginctlTimeoutMs);
    const bool success = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = success;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList LoginctlSessionControl::graphicalSessions(uint uid)
{
    QStringList sessions;
    const QStringList lines = run({ QStringLiteral("list-sessions"), QStringLiteral("--no-legend") })
                                  .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() < 2 || fields[1] != QString::number(uid))
            continue;
        const QString type = run({ QStringLiteral("show-session"), fields[0], QStringLiteral("-p"),
                                     QStringLiteral("Type"), QStringLiteral("--value") })
                                 .trimmed();
        if (type == QStringLiteral("x11") || type == QStringLiteral("wayland"))
            sessions.append(fields[0]);
    }
    return sessions;
}

bool LoginctlSessionControl::hasGraphicalSession(uint uid)
{
    return !graphicalSessions(uid).isEmpty();
}

bool LoginctlSessionControl::lockSessions(uint uid)
{
    bool any = false;
    for (const QString& session : graphicalSessions(uid)) {
        bool ok = false;
        run({ QStringLiteral("lock-session"), session }, &ok);
        any = any || ok;
    }
    return any;
}

QString LoginctlSessionControl::sessionOfControlGroups(const QString& cgroupText)
{
    static const QRegularExpression scope(
        QStringLiteral(R"(/session-([A-Za-z0-9_-]+)\.scope(/|$))"), QRegularExpression::MultilineOption);
    return scope.match(cgroupText).captured(1);
}

bool LoginctlSessionControl::endSessionOf(uint uid, qint64 pid)
{
    QStringList sessions;
    QFile cgroup(QStringLiteral("/proc/%1/cgroup").arg(pid));
    const QString own = cgroup.open(QIODevice::ReadOnly)
        ? sessionOfControlGroups(QString::fromUtf8(cgroup.readAll()))
        : QString();
    const QStringList graphical = graphicalSessions(uid);
    // The caller's own session when it is one of the account's; else (a program started outside
    // the session, for it) every graphical session of the account.
    if (!own.isEmpty() && graphical.contains(own))
        sessions.append(own);
    else
        sessions = graphical;
    bool any = false;
    for (const QString& session : std::as_const(sessions)) {
        bool ok = false;
        run({ QStringLiteral("terminate-session"), session }, &ok);
        any = any || ok;
    }
    return any;
}

} // namespace zentavo
