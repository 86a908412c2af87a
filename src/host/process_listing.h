#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// Reads the process table under a /proc root (another root in tests). A process is named by
// the basename of the program it runs (its "exe" link), not by its command name or argv[0],
// which a process can set to anything. Only live processes of one user are listed: kernel
// threads and zombies have no program and are left out.
class ProcessListing {
public:
    struct Process {
        qint64 pid = 0;
        qint64 parentPid = 0;
        QString name;
        // The program's path (its "exe" link, without " (deleted)").
        QString path {};
        bool operator==(const Process&) const = default;
    };

    // The user defaults to the real user of this process.
    explicit ProcessListing(
        QString procRoot = QStringLiteral("/proc"), std::optional<uint> userId = std::nullopt);

    const QString& procRoot() const { return procRoot_; }
    uint userId() const { return userId_; }

    // The user's live processes, in the order the directory gives them.
    QList<Process> processes() const;
    // Their names, each once, in first-seen order.
    QStringList names() const;
    // The process if it is alive and the user's; nothing otherwise.
    std::optional<Process> process(qint64 pid) const;
    // The parent of any process (whoever owns it); nothing when it is gone.
    std::optional<qint64> parentOf(qint64 pid) const;

    // The program name of an exe link target: its basename without " (deleted)".
    static QString nameOfExe(const QString& target);

private:
    struct Status {
        uint uid = 0;
        qint64 parentPid = 0;
        QChar state;
    };

    std::optional<Process> read(const char* pidText) const;
    std::optional<Status> readStatus(const QByteArray& pidDir) const;
    // The fields of a "status" file's text; nothing without a readable "Uid:" line.
    static std::optional<Status> parseStatus(const char* text);

    QString procRoot_;
    QByteArray procRootBytes_;
    uint userId_ = 0;
};

} // namespace zentavo
