#pragma once

#include "foundation/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// Where the local backend "sends" mail: one JSON file per message in a folder,
// read back by people (open the file) and by tests (latest mail to an address).
class Outbox {
public:
    struct Mail {
        QString to;
        QString subject;
        QString text;
        QStringList links;
        qint64 sentAtMs = 0;
    };

    explicit Outbox(QString folder);

    const QString& folder() const { return m_folder; }
    [[nodiscard]] Outcome<void> send(Mail mail);
    // Every mail in the order sent.
    QList<Mail> all() const;
    // The newest mail to that address (compared without case).
    std::optional<Mail> latestTo(const QString& address) const;

private:
    QString m_folder;
    int m_sequence = 0;
};

} // namespace zentavo
