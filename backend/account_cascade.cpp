/*
 * Removes what hangs on a family account in a fixed order: first the documents of the listed
 * sub-collections, then the account's link to its users. The users are found by a query on their
 * accountsMap, and the size of that map decides whether a user only loses the entry or is deleted
 * together with the sign-in. The first error ends the run and is handed back, and whatever was
 * written before it stays written.
 */
#include "backend/account_cascade.h"

#include "backend/identity_registry.h"
#include "cloud/account_path.h"
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/field_value.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "cloud/write_batch.h"

namespace zentavo {

namespace {

// Also the page size of the query, so one page always fits in one batch.
constexpr int deletesPerBatch = 400;

QString accountClaim()
{
    return QString::fromLatin1(ClaimNames::accountId);
}

} // namespace

// The list is fixed in code, so a sub-collection that is not named here keeps its documents when
// the account goes. It is built once, on first use, and then shared by reference.
const QStringList& AccountCascade::subCollections()
{
    static const QStringList names { QStringLiteral("avatars"), QStringLiteral("profiles"),
        QStringLiteral("mode_rule"), QStringLiteral("sessions"), QStringLiteral("transactions"),
        QStringLiteral("activities"), QStringLiteral("activity_templates"), QStringLiteral("activities_tags"),
        QStringLiteral("actions"), QStringLiteral("app_categories"), QStringLiteral("goals"),
        QStringLiteral("unlocked_goals"), QStringLiteral("rewards"), QStringLiteral("bonuses"),
        QStringLiteral("dailysummary"), QStringLiteral("avatar_location_breadcrumbs"),
        QStringLiteral("image_gallery") };
    return names;
}

// Reads the first page again in each round and needs no cursor, because the documents of the last
// page are gone by then. With 950 documents the rounds delete 400, 400 and 150, and a fourth,
// empty page ends the loop with 950. After an error the batches already committed stay deleted,
// but their count is not reported.
QCoro::Task<Outcome<int>> AccountCascade::clearCollection(
    std::shared_ptr<DocumentDatabase> store, QString collectionPath)
{
    int deleted = 0;
    for (;;) {
        const Outcome<QuerySnapshot> page
            = co_await store->collection(collectionPath).limit(deletesPerBatch).get();
        if (!page.ok()) {
            co_return page.error();
        }
        if (page.value().isEmpty()) {
            co_return deleted;
        }
        WriteBatch batch = store->batch();
        for (const DocumentSnapshot& document : page.value().documents()) {
            batch.remove(store->collection(collectionPath).doc(document.id()));
        }
        const Outcome<void> committed = co_await batch.commit();
        if (!committed.ok()) {
            co_return committed.error();
        }
        deleted += static_cast<int>(page.value().size());
    }
}

QCoro::Task<Outcome<void>> AccountCascade::cascade(
    std::shared_ptr<DocumentDatabase> store, IdentityRegistry& identities, QString accountId)
{
    for (const QString& name : subCollections()) {
        const Outcome<int> cleared
            = co_await clearCollection(store, account_path::collection(accountId, name));
        if (!cleared.ok()) {
            co_return cleared.error();
        }
    }
    // The dotted path reaches one key inside the map. The query and the field delete share it, so
    // a user's entries for other accounts are untouched.
    const QString entry = QStringLiteral("accountsMap.") + accountId;
    CollectionReference users = store->collection(QStringLiteral("users"));
    const Outcome<QuerySnapshot> members
        = co_await users.where(entry, QueryOperator::GreaterOrEqual, QString()).get();
    if (!members.ok()) {
        co_return members.error();
    }
    for (const DocumentSnapshot& user : members.value().documents()) {
        const DocumentValue accounts = user.data().value(QStringLiteral("accountsMap"));
        // Counted on the map as it was read, with this account still in it: two entries mean that
        // another family remains, one means that none does.
        const bool onlyThis = !accounts.isMap() || accounts.toMap().size() <= 1;
        if (!onlyThis) {
            // Made before the await: GCC 12 cannot keep an initializer list inside one.
            const DocumentMap leave { { entry, FieldValue::deleteField() } };
            const Outcome<void> left = co_await users.doc(user.id()).update(leave);
            if (!left.ok()) {
                co_return left.error();
            }
            // The token of a member that pointed at the deleted family points at another one.
            std::optional<Identity> member = identities.byUid(user.id());
            // Only a sign-in whose claim names the deleted account is changed; a claim for another
            // family stays as it is.
            if (member && member->claims.value(accountClaim()).toText() == accountId) {
                QStringList others = accounts.toMap().keys();
                others.removeAll(accountId);
                // There is a first entry here: this branch needs at least two accounts in the map,
                // and only one was taken out. With accounts A and B, deleting A moves the claim to
                // B.
                member->claims.insert(accountClaim(), others.first());
                if (const Outcome<Identity> moved = identities.update(*member); !moved.ok()) {
                    co_return moved.error();
                }
            }
            continue;
        }
        // The sign-in goes first: a user document without it is harmless, a sign-in
        // without its user would open an empty program.
        if (const Outcome<void> removed = identities.remove(user.id()); !removed.ok()) {
            co_return removed.error();
        }
        const Outcome<void> deleted = co_await users.doc(user.id()).remove();
        if (!deleted.ok()) {
            co_return deleted.error();
        }
    }
    co_return Outcome<void>();
}

} // namespace zentavo
