#pragma once

#include "cloud/collection_reference.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "support/services/account_store_fixture.h"

#include <QTemporaryDir>

#include <optional>

namespace zentavo {

// A family store fixture with the corrected clock the day-bound stores read: preferences in
// a temporary folder and a fake clock standing at `nowMs`.
class ClockedStoreFixture : public AccountStoreFixture {
public:
    explicit ClockedStoreFixture(qint64 nowMs)
        : clock(nowMs)
        , time(initialised(prefs, dir))
    {
    }

    // The document at collection/id as the admin reads it; none when missing.
    std::optional<DocumentMap> read(const QString& collection, const QString& id) const
    {
        const Outcome<DocumentSnapshot> snapshot
            = StoreFixture::await(store.admin->collection(collection).doc(id).get());
        if (!snapshot || !snapshot.value().exists())
            return std::nullopt;
        return snapshot.value().data();
    }
    QList<DocumentSnapshot> readAll(const QString& collection) const
    {
        return StoreFixture::await(store.admin->collection(collection).get()).value().documents();
    }

    QTemporaryDir dir;
    AppSharedPreferences prefs;
    FakeClock clock;
    TimeService time;

private:
    static AppSharedPreferences& initialised(AppSharedPreferences& prefs, const QTemporaryDir& dir)
    {
        prefs.initialize(dir.path());
        return prefs;
    }
};

} // namespace zentavo
