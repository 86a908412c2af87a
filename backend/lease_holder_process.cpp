#include "backend/lease_holder_process.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

namespace zentavo {

namespace {

const QString machineField = QStringLiteral("machine");
const QString bootField = QStringLiteral("boot");
const QString pidField = QStringLiteral("pid");
const QString startedField = QStringLiteral("started");

QString thisMachine()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    // A machine without an id (a container) is told by its name.
    return id.isEmpty() ? QStringLiteral("host:") + QSysInfo::machineHostName() : QString::fromLatin1(id);
}

QString thisBoot()
{
    return QString::fromLatin1(QSysInfo::bootUniqueId());
}

qint64 integer(const DocumentMap& map, const QString& key)
{
    const DocumentValue value = map.value(key);
    return value.isInteger() ? value.toInteger() : 0;
}

QString text(const DocumentMap& map, const QString& key)
{
    const DocumentValue value = map.value(key);
    return value.isText() ? value.toText() : QString();
}

} // namespace

LeaseHolderProcess LeaseHolderProcess::current()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return { thisMachine(), thisBoot(), pid, startOf(pid) };
}

LeaseHolderProcess LeaseHolderProcess::fromLease(const DocumentMap& lease)
{
    return { text(lease, machineField), text(lease, bootField), integer(lease, pidField),
        integer(lease, startedField) };
}

void LeaseHolderProcess::writeInto(DocumentMap& lease) const
{
    lease.insert(machineField, machine);
    lease.insert(bootField, boot);
    lease.insert(pidField, pid);
    lease.insert(startedField, started);
}

bool LeaseHolderProcess::knownGone() const
{
    if (machine.isEmpty() || pid <= 0 || machine != thisMachine())
        return false;
    const QString nowBoot = thisBoot();
    if (boot.isEmpty() || nowBoot.isEmpty())
        return false;
    // No process of an earlier boot still runs.
    if (boot != nowBoot)
        return true;
    // Without a readable start of our own, the process table tells nothing.
    if (startOf(QCoreApplication::applicationPid()) == 0)
        return false;
    const qint64 running = startOf(pid);
    return running == 0 || (started != 0 && running != started);
}

qint64 LeaseHolderProcess::startOf(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold spaces; the fields after it are plain. The
    // start is the 22nd field, the 20th after the name.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return 0;
    // A killed process its parent has not reaped yet runs no more either.
    if (fields.first() == "Z" || fields.first() == "X")
        return 0;
    bool ok = false;
    const qint64 started = fields.at(19).toLongLong(&ok);
    return ok ? started : 0;
}

} // namespace zentavo
