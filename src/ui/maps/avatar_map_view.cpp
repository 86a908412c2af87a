/*
 * Shows one avatar's last breadcrumb on a map, with a details panel beside it. The constructor
 * builds the widgets and then listens to the avatar list; once avatarId_ turns up there,
 * setAvatars() subscribes to that avatar's location and heartbeat streams. Answers are stored in
 * members and end in render(), which picks the loading, no-location or map page from avatar_ and
 * location_ and rebuilds the panel. A periodic timer runs buildMarker(), so that recency is judged
 * anew without new data. The destructor ends the listener, the subscriptions and the timer.
 */
#include "ui/maps/avatar_map_view.h"
#include "ui/maps/family_map_text.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/avatar_location_service.h"
#include "services/heartbeat_metrics_service.h"
#include "ui/maps/avatar_marker_widget.h"
#include "ui/maps/map_location_details.h"
#include "ui/maps/map_no_location_panel.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/maps/desktop_google_map_view.h"
#include "widgets/maps/map_tile_source.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// The history link: blue bold text that opens the expanded history.
class HistoryLink : public PlainLabel {
public:
    // onTap is later called without a check, so it must not be empty: calling an empty
    // std::function throws.
    HistoryLink(std::function<void()> onTap, QWidget* parent)
        : PlainLabel(familyMapText("view_history"), parent)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("view_history"));
        setCursor(Qt::PointingHandCursor);
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::accentBlue)).applyTo(this);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            onTap_();
    }

private:
    std::function<void()> onTap_;
};
} // namespace

// services is kept as a reference, not a copy, so it must outlive the view.
AvatarMapView::AvatarMapView(const MapsServices& services, QString avatarId, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("AvatarMapView"));
    setMinimumHeight(220);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(16);
    mapBox_ = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24, this);
    mapBox_->setObjectName(QStringLiteral("avatar_map_area"));
    mapFrame_ = ScreenFrame::filling(mapBox_);
    mapFrame_->spinner()->setObjectName(QStringLiteral("spinner"));
    noLocationPage_ = new MapNoLocationPanel(familyMapText("location_unavailable_map_description"), mapBox_);
    mapFrame_->addContent(noLocationPage_);
    row_->addWidget(mapBox_, 1);

    // Listening starts only after row_ and mapFrame_ are built, because setAvatars() calls
    // render(), which uses both without a null check.
    avatarsListener_ = s_.hub.streams().listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setAvatars(avatars); });
    refresh_ = ClockSource::periodic(refreshMs, this, [this] { buildMarker(); });
    render();
}

// The callbacks capture this. The two avatar streams were given no context object to tie them to
// the view, so cancelling here is what keeps them from calling into a destroyed one.
AvatarMapView::~AvatarMapView()
{
    s_.hub.streams().listOfAvatars.removeListener(avatarsListener_);
    cancelSubscriptions();
    refresh_.cancel();
}

void AvatarMapView::cancelSubscriptions()
{
    if (locationSubscription_)
        locationSubscription_->cancel();
    if (heartbeatSubscription_)
        heartbeatSubscription_->cancel();
    // Emptied as well as cancelled, since isSubscribed() looks only at whether the optional holds
    // a value.
    locationSubscription_.reset();
    heartbeatSubscription_.reset();
}

void AvatarMapView::setAvatars(const std::optional<QList<Avatar>>& avatars)
{
    // No list yet is different from a list without the avatar: here the current state stays, below
    // it is cleared.
    if (!avatars)
        return;
    const auto found = std::find_if(
        avatars->begin(), avatars->end(), [this](const Avatar& avatar) { return avatar.id() == avatarId_; });
    // Clearing avatar_ brings the loading page back, and it also makes a later return of the
    // avatar count as changed, which subscribes again.
    if (found == avatars->end()) {
        cancelSubscriptions();
        avatar_.reset();
        location_.reset();
        heartbeat_.reset();
        marker_.reset();
        render();
        return;
    }
    // avatarId_ stays the same for the life of the view, so this is true only when avatar_ was
    // empty. A further list with the same avatar just stores the new record and renders; its
    // streams go on undisturbed.
    const bool changed = !avatar_ || avatar_->id() != found->id();
    avatar_ = *found;
    render();
    if (!changed)
        return;
    cancelSubscriptions();
    location_.reset();
    heartbeat_.reset();
    marker_.reset();
    // Errors on these streams are left to the program's error handler; the view keeps its
    // last values.
    if (auto stream = s_.locations.lastAvatarBreadcrumb(avatarId_))
        locationSubscription_ = stream->listen(
            [this](const std::optional<AvatarBreadcrumb>& location) { onLocation(location); });
    if (auto stream = s_.heartbeats.lastAvatarHeartbeat(avatarId_))
        heartbeatSubscription_ = stream->listen([this](const std::optional<AppHeartbeatMetric>& heartbeat) {
            heartbeat_ = heartbeat;
            render();
        });
}

void AvatarMapView::onLocation(const std::optional<AvatarBreadcrumb>& location)
{
    // From here on the outer optional is set even if the answer is empty. That is how render()
    // tells "no position known" from "still waiting".
    location_ = location;
    if (!location) {
        marker_.reset();
        render();
        return;
    }
    buildMarker();
    render();
}

bool AvatarMapView::isRecent(const AvatarBreadcrumb& breadcrumb) const
{
    return TimestampExtensions::isRecent(breadcrumb.lastRecordedAt(), s_.time.now());
}

// Needs both an avatar and a non-empty answer, so a timer tick before the first position does
// nothing. Otherwise the marker is made afresh, because its size and look depend on recency: a
// compact one grows from 32 x 32 to 68 x 80 when it turns stale. The render() at the end also
// refreshes the panel.
void AvatarMapView::buildMarker()
{
    if (!avatar_ || !location_ || !*location_)
        return;
    const AvatarBreadcrumb& crumb = **location_;
    const bool recent = isRecent(crumb);
    const MapLatLng position = crumb.latLng();
    const AvatarMarkerWidget::Params face {
        .type = FamilyMapViewType::COMPACT,
        .recent = recent,
        .avatar = *avatar_,
        .time = TimestampExtensions::toDateTime(crumb.lastRecordedAt()),
    };
    // The view callback holds its own copy of face, since the map may call it after this method
    // has returned.
    marker_ = DesktopMapMarker {
        .id = avatar_->id(),
        .latitude = position.latitude,
        .longitude = position.longitude,
        .view = [face](QWidget* parent) -> QWidget* { return new AvatarMarkerWidget(face, parent); },
        .width = AvatarMarkerWidget::width(FamilyMapViewType::COMPACT, recent),
        .height = AvatarMarkerWidget::markerHeight(FamilyMapViewType::COMPACT, recent),
        .alignment = Qt::AlignCenter,
        .onTap = [this] { openHistory(false); },
    };
    render();
}

void AvatarMapView::openHistory(bool expanded)
{
    ScreenOpeners::shared().openAvatarHistoryMapView(this, avatarId_, expanded).then([] {});
}

void AvatarMapView::render()
{
    const std::optional<AvatarBreadcrumb> crumb = location_ ? *location_ : std::nullopt;
    if (!avatar_ || !location_) {
        mapFrame_->showLoading();
    } else if (!crumb) {
        mapFrame_->showContent(noLocationPage_);
    } else {
        // The map is created at the first position and then kept. Its centre is therefore that
        // first position; later answers only replace the marker.
        if (!map_) {
            map_ = new DesktopGoogleMapView(
                DesktopGoogleMapView::Params {
                    .center = crumb->latLng(),
                    .zoom = initialZoom,
                    .tileSource = s_.tileSource ? s_.tileSource() : nullptr,
                },
                mapBox_);
            connect(map_, &DesktopGoogleMapView::tapped, this, [this] { openHistory(false); });
        }
        map_->setMarkers(marker_ ? QList<DesktopMapMarker> { *marker_ } : QList<DesktopMapMarker> {});
        mapFrame_->showContent(map_);
    }
    // The panel is replaced at each render. It is unparented at once, so the old one no longer
    // counts as a child of the view, but deleted only from the event loop, as one of its own event
    // handlers could still be running.
    if (panel_) {
        row_->removeWidget(panel_);
        panel_->hide();
        panel_->setParent(nullptr);
        panel_->deleteLater();
        panel_ = nullptr;
    }
    if (avatar_ && crumb) {
        panel_ = buildPanel(*crumb);
        row_->addWidget(panel_, 1);
    }
}

QWidget* AvatarMapView::buildPanel(const AvatarBreadcrumb& crumb)
{
    std::optional<Device> device;
    // An empty id or one that isn't in the current device list leaves device empty. The list is
    // read, not listened to, so a change in it shows at the next render.
    const QString deviceId = crumb.fields().deviceId;
    if (!deviceId.isEmpty()) {
        for (const Device& candidate :
            s_.hub.streams().listOfDevices.currentValue().value_or(QList<Device> {}))
            if (candidate.id() == deviceId) {
                device = candidate;
                break;
            }
    }
    auto* panel = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24, this);
    panel->setObjectName(QStringLiteral("avatar_map_panel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addWidget(new MapLocationDetails(s_.geocoding, s_.time,
        MapLocationDetails::Params { .breadcrumb = crumb, .device = device, .recent = isRecent(crumb) },
        panel));
    column->addSpacing(16);
    column->addWidget(new HistoryLink([this] { openHistory(true); }, panel), 0, Qt::AlignLeft);
    column->addStretch(1);
    return panel;
}

} // namespace zentavo

#include "moc_avatar_map_view.cpp"
