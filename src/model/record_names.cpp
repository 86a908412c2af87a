/*
 * Finds the shown name for an id with one shared linear search, to which each public overload
 * passes its list and a small function that takes the name from a record.
 */
#include "model/record_names.h"

namespace zentavo::RecordNames {

namespace {

template <class Record, class Name>
QString named(
    const QList<Record>& records, const std::optional<QString>& id, const QString& fallback, Name name)
{
    // Answered before the search, so *id below is read only when an id is present.
    if (!id)
        return fallback;
    for (const Record& record : records) {
        if (record.id() == *id)
            return name(record);
    }
    // An empty list ends here too.
    return fallback;
}

} // namespace

QString of(const QList<Avatar>& records, const std::optional<QString>& id, const QString& fallback)
{
    return named(records, id, fallback, [](const Avatar& avatar) { return avatar.name(); });
}

QString of(const QList<Device>& records, const std::optional<QString>& id, const QString& fallback)
{
    return named(records, id, fallback, [](const Device& device) { return device.name(); });
}

QString of(const QList<Profile>& records, const std::optional<QString>& id, const QString& fallback)
{
    return named(records, id, fallback, [](const Profile& mode) { return mode.displayName(); });
}

} // namespace zentavo::RecordNames
