#pragma once

#include "foundation/network_status_enum.h"
#include "foundation/stream.h"

namespace zentavo {

// The network status as the app shell's online-status service publishes it: the current value
// at once on listening (when there is one), then each change.
class OnlineStatusSource {
public:
    virtual ~OnlineStatusSource() = default;
    virtual Stream<NetworkStatusEnum> networkStatusStream() const = 0;
};

} // namespace zentavo
