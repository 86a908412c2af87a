#include "app/online_status_banner_source.h"

#include "services/online_status_service.h"

namespace zentavo {

OnlineStatusBannerSource::OnlineStatusBannerSource(OnlineStatusService& service)
    : service_(service)
{
}

Stream<NetworkStatusEnum> OnlineStatusBannerSource::networkStatusStream() const
{
    OnlineStatusService* service = &service_;
    return Stream<NetworkStatusEnum>([service](Stream<NetworkStatusEnum>::Listener listener) {
        auto link = std::make_shared<StreamSubscription::Link>();
        const auto handle = service->networkStatus().listen(
            [link, listener](const std::optional<NetworkStatusEnum>& status) {
                if (link->active && status)
                    listener.data(*status);
            });
        link->canceller = [service, handle] { service->networkStatus().removeListener(handle); };
        return StreamSubscription(link);
    });
}

} // namespace zentavo
