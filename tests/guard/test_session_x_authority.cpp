#include "guard/session_x_authority.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// A process in a made-up /proc: its real uid, audit session and environment.
void addProcess(const QTemporaryDir& proc, qint64 pid, uint uid, const QByteArray& audit,
    const QByteArrayList& environment)
{
    const QString folder = proc.filePath(QString::number(pid));
    QDir().mkpath(folder);
    QFile status(folder + QStringLiteral("/status"));
    QVERIFY(status.open(QIODevice::WriteOnly));
    status.write("Name:\tx\nUid:\t" + QByteArray::number(uid) + "\t" + QByteArray::number(uid) + "\t0\t0\n");
    QFile session(folder + QStringLiteral("/sessionid"));
    QVERIFY(session.open(QIODevice::WriteOnly));
    session.write(audit);
    QFile environ(folder + QStringLiteral("/environ"));
    QVERIFY(environ.open(QIODevice::WriteOnly));
    environ.write(environment.join('\0') + '\0');
}

} // namespace

// Where the guard looks for the X cookie of a child's session.
class TestSessionXAuthority : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSessionsOwnProcessesNameIt()
    {
        QTemporaryDir proc;
        const uint child = 4242;
        // The display manager's worker leads the session (root's, no display of its own).
        addProcess(proc, 100, 0, "7", { "PATH=/bin" });
        // Another session of the child's, on another display, and a stranger's process.
        addProcess(proc, 150, child, "8", { "DISPLAY=:0", "XAUTHORITY=/tmp/other" });
        addProcess(proc, 160, 4343, "7", { "DISPLAY=:0", "XAUTHORITY=/tmp/stranger" });
        addProcess(proc, 170, child, "7", { "DISPLAY=:1", "XAUTHORITY=/tmp/wrong-display" });
        addProcess(
            proc, 200, child, "7", { "HOME=/home/kid", "DISPLAY=:0", "XAUTHORITY=/run/user/4242/xauth" });
        const LoginSession session { .id = QStringLiteral("7"),
            .uid = child,
            .type = QStringLiteral("x11"),
            .sessionClass = QStringLiteral("user"),
            .display = QStringLiteral(":0"),
            .leader = 100 };
        QCOMPARE(SessionXAuthority::pathFor(proc.path(), session, QStringLiteral("/home/kid")),
            QStringLiteral("/run/user/4242/xauth"));

        // A leader that runs for the display itself names it first.
        addProcess(proc, 100, child, "7", { "DISPLAY=:0", "XAUTHORITY=/home/kid/.serverauth" });
        QCOMPARE(SessionXAuthority::pathFor(proc.path(), session, QStringLiteral("/home/kid")),
            QStringLiteral("/home/kid/.serverauth"));
    }

    void withoutOneTheAccountsOwnFileIsRead()
    {
        QTemporaryDir proc;
        // No audit sessions here (containers): only the leader is asked.
        addProcess(proc, 100, 0, "4294967295", {});
        addProcess(proc, 200, 4242, "4294967295", { "DISPLAY=:0", "XAUTHORITY=/tmp/elsewhere" });
        const LoginSession session { .id = QStringLiteral("c1"),
            .uid = 4242,
            .type = QStringLiteral("x11"),
            .sessionClass = QStringLiteral("user"),
            .display = QStringLiteral(":0"),
            .leader = 100 };
        QCOMPARE(SessionXAuthority::pathFor(proc.path(), session, QStringLiteral("/home/kid")),
            QStringLiteral("/home/kid/.Xauthority"));
        // A relative path is nobody's file.
        addProcess(proc, 100, 4242, "4294967295", { "DISPLAY=:0", "XAUTHORITY=.Xauthority" });
        QCOMPARE(SessionXAuthority::pathFor(proc.path(), session, QStringLiteral("/home/kid")),
            QStringLiteral("/home/kid/.Xauthority"));
    }
};

QTEST_GUILESS_MAIN(TestSessionXAuthority)
#include "test_session_x_authority.moc"
