#pragma once

#include "foundation/document_map.h"

#include <QList>
#include <QString>
#include <optional>

namespace zentavo {

// One reminder of an activity, so many minutes before its due time, with its shown label.
class Reminder {
public:
    Reminder(QString title, qint64 value);

    const QString& title() const { return title_; }
    qint64 value() const { return value_; }

    // Nothing (logged) when "title" is not text or "value" not a whole number.
    static std::optional<Reminder> fromDocumentSnapshot(const DocumentMap& map);
    // Null or absent: empty; unreadable reminders dropped. A value that is not a list of maps
    // is a TypeError for the owner's reader.
    static QList<Reminder> fromDocumentSnapshotAsList(const DocumentValue* value);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }

    QString toString() const;
    // By minutes only, so a list finds a preset whatever its label.
    bool operator==(const Reminder& other) const { return value_ == other.value_; }

private:
    QString title_;
    qint64 value_;
};

// Value streams see a new label too.
bool streamEquals(const Reminder& a, const Reminder& b);

} // namespace zentavo
