#pragma once

#include "foundation/network_status_enum.h"
#include "foundation/stream_subscription.h"

#include <QWidget>
#include <optional>

namespace zentavo {

class OnlineStatusSource;

// The orange banner shown while the device is offline (status inactive or unknown); nothing
// before a status arrives and while it is active. Not tappable on the desktop.
class OfflineWidget : public QWidget {
    Q_OBJECT

public:
    explicit OfflineWidget(const OnlineStatusSource& source, QWidget* parent = nullptr);

    void setStatus(NetworkStatusEnum status);
    std::optional<NetworkStatusEnum> status() const { return status_; }
    bool isBannerShown() const;

private:
    QWidget* banner_;
    std::optional<NetworkStatusEnum> status_;
    StreamSubscription subscription_;
};

} // namespace zentavo
