#pragma once

#include "cloud/firestore_provider_impl.h"
#include "support/cloud/store_fixture.h"
#include "support/services/fake_selected_ids.h"

#include <QString>

namespace zentavo {

// What a store of one family's data stands on in a test: the embedded store reached through
// the program's provider (as the admin), and a selection with account "a1".
class AccountStoreFixture {
public:
    AccountStoreFixture() { ids.accountId().add(QStringLiteral("a1")); }

    // "accounts"/"a1"/path, as the admin reaches it.
    CollectionReference collection(const QString& path) const
    {
        return store.admin->collection(QStringLiteral("accounts/a1/") + path);
    }
    DocumentReference doc(const QString& path) const
    {
        return store.admin->doc(QStringLiteral("accounts/a1/") + path);
    }
    // The documents of "accounts"/"a1"/path.
    QList<DocumentSnapshot> documents(const QString& path) const
    {
        return StoreFixture::await(collection(path).get()).value().documents();
    }

    StoreFixture store;
    FirestoreProviderImpl provider { store.admin };
    FakeSelectedIds ids;
};

} // namespace zentavo
