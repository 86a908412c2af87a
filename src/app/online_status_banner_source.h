#pragma once

#include "widgets/platform/online_status_source.h"

namespace zentavo {

class OnlineStatusService;

// The online-status service as the offline banner reads it: its current status at once, then
// each change.
class OnlineStatusBannerSource : public OnlineStatusSource {
public:
    explicit OnlineStatusBannerSource(OnlineStatusService& service);

    Stream<NetworkStatusEnum> networkStatusStream() const override;

private:
    OnlineStatusService& service_;
};

} // namespace zentavo
