#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

namespace zentavo {

// A private file that the backends of several programs on one family folder keep together
// (identities, action codes, send counts, the secret). Each keeps what it read in memory and
// sees another program's change at its next look (`changed`, one stat of the file); a change
// is read, made and written under the file's lock, on its newest content, so that two programs
// changing it at once lose neither change.
class SharedPrivateFile {
public:
    explicit SharedPrivateFile(QString path);
    ~SharedPrivateFile();
    SharedPrivateFile(const SharedPrivateFile&) = delete;
    SharedPrivateFile& operator=(const SharedPrivateFile&) = delete;

    const QString& path() const { return path_; }
    // True when the file was written, made or removed (by anyone) since this object last read
    // or wrote it, or it was never read.
    bool changed() const;
    // Reads the file whole (none when it does not exist) and remembers the state it read.
    [[nodiscard]] Outcome<std::optional<QByteArray>> read();
    // Writes it whole (owner-only, replaced at once) and remembers the state it wrote.
    [[nodiscard]] Outcome<void> write(const QByteArray& bytes);
    // Forgets the state read: the next look reads the file again.
    void forget();

    // The file's lock, held until the handle goes: other programs' changes wait for it (a lock
    // left by a program that ended is taken over). "io" when it cannot be had in time.
    [[nodiscard]] Outcome<std::unique_ptr<QLockFile>> lock() const;

    struct Stamp {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    Stamp stamp() const;

    QString path_;
    std::optional<Stamp> seen_;
};

} // namespace zentavo
