#pragma once

#include "support/foundation/clocked_preferences.h"
#include "support/services/account_store_fixture.h"

namespace zentavo {

// A family store fixture with the corrected clock the day-bound stores read.
class ClockedStoreFixture : public AccountStoreFixture, public ClockedPreferences {
public:
    explicit ClockedStoreFixture(qint64 nowMs)
        : ClockedPreferences(nowMs)
    {
    }
};

} // namespace zentavo
