#pragma once

#include "foundation/document_map.h"
#include "model/profile.h"

#include <QSet>
#include <QString>

namespace zentavo {

// The top-level keys of a mode document a person changed in the mode view and that are not
// written yet. The view writes only these keys, so what the apps and web tabs or another
// device wrote meanwhile stays; a stored mode delivered meanwhile is shown with them applied.
class PendingModeChanges {
public:
    // Adds the keys in which `edited` differs from `before`.
    void record(const Profile& before, const Profile& edited);
    bool isEmpty() const { return keys_.isEmpty(); }
    const QSet<QString>& keys() const { return keys_; }
    // The pending keys with their values in `edited`.
    DocumentMap fieldsOf(const Profile& edited) const;
    // `stored` with the pending keys taken from `edited`.
    Profile applyTo(const Profile& stored, const Profile& edited) const;
    void clear() { keys_.clear(); }

private:
    QSet<QString> keys_;
};

} // namespace zentavo
