#pragma once

#include "foundation/range.h"
#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/avatar_breadcrumb.h"
#include "model/device.h"
#include "services/breadcrumb_device_group.h"
#include "ui/maps/maps_services.h"
#include "widgets/maps/desktop_map_marker.h"
#include "widgets/maps/desktop_map_polyline.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;
class QHBoxLayout;

namespace zentavo {

class ScreenFrame;

class BasicDialogHeadlessNew;
class DesktopGoogleMapView;
class SwappingExpandablePanel;

// Where a child has been during the last 1 to 48 hours, in a popup: the newest position as a
// pin, the places of stays of 3 minutes or more as numbered rings, the path between the stays
// as dashed lines, one track per reporting device (a selector switches tracks); below the map
// the current place and time and, expanded, every stay. Faces turn stale every 30 s without a
// new query; another range queries again.
class AvatarHistoryMapView : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 refreshMs = 30'000;
    static constexpr int mapHeight = 330;
    // A gap longer than this between two stays starts a new line.
    static constexpr qint64 pathGapMs = 120'000;
    static constexpr double stayMarkerSize = 22;

    AvatarHistoryMapView(
        const MapsServices& services, QString avatarId, bool isExpanded, QWidget* parent = nullptr);
    ~AvatarHistoryMapView() override;

    Range range() const { return range_; }
    void selectRange(Range range);
    void selectTrack(int index);
    const std::optional<QList<BreadcrumbDeviceGroup>>& groups() const { return groups_; }
    std::optional<QString> selectedDeviceId() const;
    const QList<DesktopMapMarker>& markers() const { return markers_; }
    const QList<DesktopMapPolyline>& lines() const { return lines_; }
    DesktopGoogleMapView* map() const { return map_; }
    bool isSubscribed() const { return subscription_.has_value(); }
    // How many times the stays were asked for.
    int subscriptionRounds() const { return rounds_; }
    // The label of a track in the selector.
    QString trackLabel(int index) const;

    // An answer of the stays query: the tracks split, the chosen one kept, its faces and lines
    // built (the view's own subscription delivers them here).
    void onBreadcrumbs(const QList<AvatarBreadcrumb>& breadcrumbs);

    // The path's lines over a track's stays (newest first): split at a change of device or a
    // gap of more than 2 minutes, each run of two or more points smoothed.
    static QList<DesktopMapPolyline> pathLines(const QList<AvatarBreadcrumb>& newestFirst);

private:
    void setAvatars(const std::optional<QList<Avatar>>& avatars);
    void subscribe();
    void buildMarkers();
    void render();
    void renderSelectors();
    void renderPanel();
    const BreadcrumbDeviceGroup* selectedGroup() const;
    std::optional<Device> deviceFor(const QString& deviceId) const;
    QWidget* collapsedContent(const AvatarBreadcrumb& newest);
    QWidget* expandedContent(const QList<AvatarBreadcrumb>& shown);

    const MapsServices& s_;
    QString avatarId_;
    bool isExpanded_;
    std::optional<Avatar> avatar_;
    std::optional<StreamSubscription> subscription_;
    Range range_ = Range::HOURS_12;
    std::optional<QList<BreadcrumbDeviceGroup>> groups_;
    std::optional<QString> selectedDevice_;
    QList<DesktopMapMarker> markers_;
    QList<DesktopMapPolyline> lines_;
    bool building_ = false;
    int rounds_ = 0;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    TimerHandle refresh_;

    BasicDialogHeadlessNew* frame_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    ScreenFrame* mapFrame_ = nullptr;
    QWidget* mapBox_ = nullptr;
    QWidget* noLocationPage_ = nullptr;
    DesktopGoogleMapView* map_ = nullptr;
    QString mapKey_;
    QWidget* selectors_ = nullptr;
    QWidget* panel_ = nullptr;
    QVBoxLayout* panelSlot_ = nullptr;
};

} // namespace zentavo
