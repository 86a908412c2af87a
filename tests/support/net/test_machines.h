#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace zentavo {

// What a test process needs of machines.sh (beside this file) from C++: a test names its
// machines "<base><pid>-<name>", so a run that was killed leaves machines whose process is
// gone, and the next run of the same test takes them down.
class TestMachines {
public:
    // Runs the script with the arguments; false, with what it printed as a warning, when it fails.
    static bool run(const QString& script, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("bash"), QStringList { script } + arguments);
        const bool done = process.waitForFinished(10'000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
        if (!done)
            qWarning("machines %s: %s", qPrintable(arguments.join(u' ')), process.readAll().constData());
        return done;
    }

    // Takes down the machines of earlier runs of the test named by base whose process is gone.
    static void downLeftovers(const QString& script, const QString& base)
    {
        QProcess listed;
        listed.start(QStringLiteral("ip"), { QStringLiteral("netns"), QStringLiteral("list") });
        listed.waitForFinished();
        const QRegularExpression earlier(QStringLiteral("^%1(\\d+)-switch\\b").arg(base));
        for (const QString& line : QString::fromLatin1(listed.readAllStandardOutput()).split(u'\n')) {
            const QRegularExpressionMatch match = earlier.match(line);
            if (match.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/") + match.captured(1)))
                run(script, { QStringLiteral("down"), base + match.captured(1) });
        }
    }

    // The address of a machine; empty when it has none.
    static QString address(const QString& script, const QString& prefix, const QString& name)
    {
        QProcess process;
        process.start(QStringLiteral("bash"), { script, QStringLiteral("address"), prefix, name });
        process.waitForFinished();
        return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
    }

    // Moves the calling process (while it has one thread) into a machine, named in full.
    static bool moveInto(const QString& machine)
    {
        const int fd = ::open(qPrintable(QStringLiteral("/run/netns/") + machine), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool moved = ::setns(fd, CLONE_NEWNET) == 0;
        ::close(fd);
        return moved;
    }
};

} // namespace zentavo
