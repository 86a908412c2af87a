#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QString>

namespace zentavo {

// A small file only its owner may read, replaced whole: a reader sees the old content or the
// new one, never a part.
class OwnerOnlyFile {
public:
    explicit OwnerOnlyFile(QString path);

    const QString& path() const { return path_; }

    // Creates the folder when needed.
    [[nodiscard]] Outcome<void> write(const QByteArray& bytes) const;
    // Nothing when the file is missing or unreadable.
    std::optional<QByteArray> read() const;
    // A missing file counts as removed.
    [[nodiscard]] Outcome<void> remove() const;

    static inline const QString writeFailedCode = QStringLiteral("write_failed");

private:
    QString path_;
};

} // namespace zentavo
