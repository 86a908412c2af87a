#pragma once

#include "backend/shared_private_file.h"
#include "foundation/outcome.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zentavo {

// How often something went to one key (an account and an address) within a window on the
// clock source, kept in an owner-only file: a restart of the backend or of the program that
// runs it does not reset the count, and the programs sharing a family folder count together.
class SendRateLimit {
public:
    SendRateLimit(QString filePath, int perWindow, qint64 windowMs);

    // Whether one more may go to the key now.
    bool allows(const QString& key);
    // Counts one now, saved before it returns; a count that cannot be saved is not taken.
    [[nodiscard]] Outcome<void> record(const QString& key);
    // Takes back the latest count of the key (the send it was for failed).
    [[nodiscard]] Outcome<void> forget(const QString& key);

private:
    // Reads the file again when another program changed it.
    void refresh();
    void prune(const QString& key, qint64 now);
    [[nodiscard]] Outcome<void> save();

    SharedPrivateFile file_;
    int perWindow_;
    qint64 windowMs_;
    QHash<QString, QList<qint64>> sent_;
};

} // namespace zentavo
