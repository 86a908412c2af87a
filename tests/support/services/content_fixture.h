#pragma once

#include "cloud/firestore_provider.h"
#include "cloud/principal.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/clocked_preferences.h"

#include <memory>

namespace zentavo {

// What the content services stand on in a test: preferences in a temporary folder, a fake
// clock under the program's clock, and the embedded store, reached through a provider whose
// principal the test chooses (the admin by default).
class ContentFixture : public FirestoreProvider, public ClockedPreferences {
public:
    explicit ContentFixture(qint64 nowMs = 1'767'225'600'000);

    std::shared_ptr<DocumentDatabase> firestore() const override { return database_; }
    // From now on the services act as this principal.
    void actAs(const Principal& principal) { database_ = store.handle(principal); }

    StoreFixture store;

private:
    std::shared_ptr<DocumentDatabase> database_;
};

} // namespace zentavo
