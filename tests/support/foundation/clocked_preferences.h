#pragma once

#include "foundation/app_shared_preferences.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"

#include <QTemporaryDir>

namespace zentavo {

// The corrected clock a test's services read: preferences in a temporary folder and a fake
// clock standing at `nowMs`.
class ClockedPreferences {
public:
    explicit ClockedPreferences(qint64 nowMs)
        : clock(nowMs)
        , time(initialised(prefs, dir))
    {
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
