#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// The processes of the system as the guard (root) reads them under a /proc root. A process is
// known by its executable: the path its "exe" link names (as the process sees its files) and
// the file itself, reached through that link, which is the one the process runs even where the
// path names another file for the guard (a file removed, another mount namespace). Kernel
// threads and zombies run no executable and are left out.
class ProcessTable {
public:
    // A file as the system knows it: which one it is, whose, and whether others could change it.
    struct File {
        quint64 device = 0;
        quint64 inode = 0;
        uint owner = 0;
        uint mode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const File&) const = default;
        bool sameFileAs(const File& other) const { return device == other.device && inode == other.inode; }
        // Owned by root and written by nobody else.
        bool isRootsAlone() const;
    };

    struct Process {
        qint64 pid = 0;
        qint64 parentPid = 0;
        // The real user.
        uint uid = 0;
        // Clock ticks after boot: with the pid, one process for the whole life of the system.
        quint64 startTime = 0;
        // The executable's path, without the " (deleted)" of a removed file.
        QString path;
        bool deleted = false;
        File file;
        // The basename of the path.
        QString name() const;
        bool operator==(const Process&) const = default;
    };

    // The table as read at one time.
    struct Listing {
        // The user's live processes, in the order of the process folder.
        QList<Process> processes;
        // Every process's parent, whoever's it is.
        QHash<qint64, qint64> parents;
    };

    explicit ProcessTable(QString procRoot = QStringLiteral("/proc"));

    const QString& procRoot() const { return procRoot_; }
    Listing list(uint uid) const;
    std::optional<Process> process(qint64 pid) const;
    // The link a reader opens to read the very file the process runs.
    QString executableLink(qint64 pid) const;

    // The file at the path (following links); none when it cannot be read.
    static std::optional<File> fileAt(const QString& path);

private:
    struct Status {
        uint uid = 0;
        qint64 parentPid = 0;
        bool alive = false;
    };
    std::optional<Status> readStatus(qint64 pid) const;
    std::optional<Process> read(qint64 pid, const Status& status) const;

    QString procRoot_;
    QByteArray procRootBytes_;
};

} // namespace zentavo
