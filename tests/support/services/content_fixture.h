#pragma once

#include "cloud/firestore_provider.h"
#include "cloud/principal.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/time_service.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"

#include <QTemporaryDir>

#include <memory>

namespace zentavo {

// What the content services stand on in a test: preferences in a temporary folder, a fake
// clock under the program's clock, and the embedded store, reached through a provider whose
// principal the test chooses (the admin by default).
class ContentFixture : public FirestoreProvider {
public:
    explicit ContentFixture(qint64 nowMs = 1'767'225'600'000);

    std::shared_ptr<DocumentDatabase> firestore() const override { return database_; }
    // From now on the services act as this principal.
    void actAs(const Principal& principal) { database_ = store.handle(principal); }

    // A document as the admin reads it; none when missing.
    std::optional<DocumentMap> read(const QString& collection, const QString& id);
    // The documents of a collection in id order, as the admin reads them.
    QList<DocumentSnapshot> readAll(const QString& collection);

    QTemporaryDir dir;
    AppSharedPreferences prefs;
    FakeClock clock;
    TimeService time;
    StoreFixture store;

private:
    std::shared_ptr<DocumentDatabase> database_;
};

} // namespace zentavo
