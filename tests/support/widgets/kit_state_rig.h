#pragma once

#include "foundation/app_shared_preferences.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "support/foundation/fake_clock.h"

#include <QTemporaryDir>
#include <memory>

namespace zentavo::testing {

// What kit states built on BaseState need around them: a fake clock (set to `nowMs`), the
// preferences in a temporary folder, the corrected clock over them and the selection holder,
// registered as the shared holder while the rig lives.
class KitStateRig {
public:
    explicit KitStateRig(qint64 nowMs = 1'700'000'000'000);
    ~KitStateRig();
    KitStateRig(const KitStateRig&) = delete;
    KitStateRig& operator=(const KitStateRig&) = delete;

    // Makes the viewer a parent (or not), as the holder publishes it.
    void setManager(bool manager);

    FakeClock clock;
    QTemporaryDir folder;
    std::unique_ptr<AppSharedPreferences> preferences;
    std::unique_ptr<TimeService> timeService;
    std::unique_ptr<GlobalDataHolder> holder;
};

} // namespace zentavo::testing
