#include "ui/modes/pending_mode_changes.h"

namespace zentavo {

void PendingModeChanges::record(const Profile& before, const Profile& edited)
{
    const DocumentMap old = before.forRequest();
    const DocumentMap now = edited.forRequest();
    for (const auto& [key, value] : now) {
        const DocumentValue* was = old.find(key);
        if (!was || !(*was == value))
            keys_.insert(key);
    }
}

DocumentMap PendingModeChanges::fieldsOf(const Profile& edited) const
{
    const DocumentMap all = edited.forRequest();
    DocumentMap fields;
    for (const auto& [key, value] : all) {
        if (keys_.contains(key))
            fields.insert(key, value);
    }
    return fields;
}

Profile PendingModeChanges::applyTo(const Profile& stored, const Profile& edited) const
{
    if (keys_.isEmpty())
        return stored;
    DocumentMap merged = stored.forRequest();
    const DocumentMap all = edited.forRequest();
    for (const auto& [key, value] : all) {
        if (keys_.contains(key))
            merged.insert(key, value);
    }
    return Profile::fromDocumentSnapshot(stored.id(), merged);
}

} // namespace zentavo
