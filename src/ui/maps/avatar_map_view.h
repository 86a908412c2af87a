#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "model/app_heartbeat_metric.h"
#include "model/avatar.h"
#include "model/avatar_breadcrumb.h"
#include "ui/maps/maps_services.h"
#include "widgets/maps/desktop_map_marker.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace zentavo {

class ScreenFrame;

class DesktopGoogleMapView;

// Where one child was last seen: a map with the child's face beside a panel naming the device
// that reported, the address, the last update and a link to the history. Faces turn from
// fresh to stale every 30 s without a new answer. A tap on the face or the map opens the
// collapsed history, the link the expanded one.
class AvatarMapView : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 refreshMs = 30'000;
    static constexpr double initialZoom = 16;

    AvatarMapView(const MapsServices& services, QString avatarId, QWidget* parent = nullptr);
    ~AvatarMapView() override;

    const std::optional<Avatar>& avatar() const { return avatar_; }
    // Whether a location answer came since the child was found.
    bool hasLocationAnswer() const { return location_.has_value(); }
    bool hasHeartbeatAnswer() const { return heartbeat_.has_value(); }
    bool isSubscribed() const { return locationSubscription_.has_value(); }
    const std::optional<DesktopMapMarker>& marker() const { return marker_; }
    DesktopGoogleMapView* map() const { return map_; }

private:
    void setAvatars(const std::optional<QList<Avatar>>& avatars);
    void cancelSubscriptions();
    void onLocation(const std::optional<AvatarBreadcrumb>& location);
    void buildMarker();
    void render();
    void openHistory(bool expanded);
    bool isRecent(const AvatarBreadcrumb& breadcrumb) const;
    QWidget* buildPanel(const AvatarBreadcrumb& breadcrumb);

    const MapsServices& s_;
    QString avatarId_;
    std::optional<Avatar> avatar_;
    // Outer: whether an answer came; inner: the answer, empty or one record.
    std::optional<std::optional<AvatarBreadcrumb>> location_;
    std::optional<std::optional<AppHeartbeatMetric>> heartbeat_;
    std::optional<DesktopMapMarker> marker_;
    std::optional<StreamSubscription> locationSubscription_;
    std::optional<StreamSubscription> heartbeatSubscription_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    TimerHandle refresh_;

    ScreenFrame* mapFrame_ = nullptr;
    QWidget* noLocationPage_ = nullptr;
    DesktopGoogleMapView* map_ = nullptr;
    QWidget* mapBox_ = nullptr;
    QWidget* panel_ = nullptr;
    QHBoxLayout* row_ = nullptr;
};

} // namespace zentavo
