/*
 * Sets up a user who reaches family B only through the user document, then counts what two
 * listeners on B's profiles receive. The usual path is to seed, listen through a member's handle,
 * remove a membership with the admin handle, change the profiles, and compare the counts and
 * errors. The writes are static and take the admin handle, so they work without a rig in the same
 * process.
 */
#include "member_listener_rig.h"

#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_reference.h"
#include "cloud/field_value.h"
#include "support/cloud/store_fixture.h"

namespace zentavo {

Outcome<void> MemberListenerRig::seed(DocumentDatabase& admin)
{
    // One batch, so the membership and the profiles appear together or not at all.
    WriteBatch batch = admin.batch();
    batch.set(admin.doc(QStringLiteral("users/u1")),
        { { QStringLiteral("name"), QStringLiteral("Parent") },
            { QStringLiteral("accountsMap"),
                DocumentMap { { QStringLiteral("A"), QStringLiteral("Family A") },
                    { QStringLiteral("B"), QStringLiteral("Family B") },
                    { QStringLiteral("C"), QStringLiteral("Family C") } } } });
    batch.set(
        admin.doc(QStringLiteral("accounts/B/profiles/p1")), { { QStringLiteral("name"), "Free time" } });
    batch.set(admin.doc(QStringLiteral("accounts/B/profiles/p2")), { { QStringLiteral("name"), "School" } });
    return StoreFixture::await(batch.commit());
}

Outcome<void> MemberListenerRig::remove(DocumentDatabase& admin, Removal removal)
{
    const DocumentReference user = admin.doc(QStringLiteral("users/u1"));
    switch (removal) {
    case Removal::AccountsMapEntry:
        // The dotted path deletes one entry of the map; A and C stay.
        return StoreFixture::await(
            user.update(DocumentMap { { "accountsMap.B", FieldValue::deleteField() } }));
    case Removal::UserDeleted:
        return StoreFixture::await(user.remove());
    case Removal::OtherFamilyOnly:
        // The user document changes here too, but B's entry does not, which tells a lost
        // membership from a mere edit of the document.
        return StoreFixture::await(
            user.update(DocumentMap { { "accountsMap.C", FieldValue::deleteField() } }));
    }
    return Outcome<void>::success();
}

Outcome<void> MemberListenerRig::changeProfiles(DocumentDatabase& admin)
{
    // The document listener watches p1, which is deleted; the query listener covers all three
    // changes, in one commit.
    WriteBatch batch = admin.batch();
    batch.remove(admin.doc(QStringLiteral("accounts/B/profiles/p1")));
    batch.set(
        admin.doc(QStringLiteral("accounts/B/profiles/p2")), { { QStringLiteral("name"), "Homework" } });
    batch.set(admin.doc(QStringLiteral("accounts/B/profiles/p3")), { { QStringLiteral("name"), "Night" } });
    return StoreFixture::await(batch.commit());
}

Principal MemberListenerRig::member()
{
    // The token names A alone, so access to B has to come from accountsMap.
    return Principal::user(QStringLiteral("u1"), DocumentMap { { ClaimNames::accountId, "A" } });
}

MemberListenerRig::MemberListenerRig(std::shared_ptr<DocumentDatabase> memberHandle)
    : handle_(std::move(memberHandle))
{
    document_ = handle_->doc(QStringLiteral("accounts/B/profiles/p1"))
                    .snapshots([this](const DocumentSnapshot&) { ++documentSnapshots; },
                        [this](const Error& error) { documentErrors.append(error); });
    query_ = handle_->collection(QStringLiteral("accounts/B/profiles"))
                 .snapshots([this](const QuerySnapshot&) { ++querySnapshots; },
                     [this](const Error& error) { queryErrors.append(error); });
}

MemberListenerRig::~MemberListenerRig()
{
    // The callbacks write to this object's counters and lists, so both listeners end before those
    // go away.
    document_.remove();
    query_.remove();
}

} // namespace zentavo
