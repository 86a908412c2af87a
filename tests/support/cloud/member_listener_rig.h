#pragma once

#include "cloud/document_database.h"
#include "cloud/listener_registration.h"

#include <QList>
#include <QString>

#include <memory>

namespace zentavo {

// A parent of two families whose token names family A and whose user document also lists
// family B, listening to family B's profiles through a document and a query listener: what
// reaches each listener when the backend takes family B away, in this process or another.
class MemberListenerRig {
public:
    enum class Removal {
        // "accountsMap.B" deleted from the user document.
        AccountsMapEntry,
        // The user document deleted.
        UserDeleted,
        // Another family (C) removed: B stays.
        OtherFamilyOnly,
    };

    // The user document and family B's profiles p1 and p2.
    [[nodiscard]] static Outcome<void> seed(DocumentDatabase& admin);
    // The backend's removal of the membership.
    [[nodiscard]] static Outcome<void> remove(DocumentDatabase& admin, Removal removal);
    // Later changes of family B: p1 deleted, p2 changed, p3 added.
    [[nodiscard]] static Outcome<void> changeProfiles(DocumentDatabase& admin);
    static Principal member();

    // Listens through a handle with the member's principal.
    explicit MemberListenerRig(std::shared_ptr<DocumentDatabase> memberHandle);
    ~MemberListenerRig();
    MemberListenerRig(const MemberListenerRig&) = delete;
    MemberListenerRig& operator=(const MemberListenerRig&) = delete;

    int documentSnapshots = 0;
    int querySnapshots = 0;
    QList<Error> documentErrors;
    QList<Error> queryErrors;

private:
    std::shared_ptr<DocumentDatabase> handle_;
    ListenerRegistration document_;
    ListenerRegistration query_;
};

} // namespace zentavo
