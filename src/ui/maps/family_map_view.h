#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/avatar_breadcrumb.h"
#include "ui/maps/family_map_view_type.h"
#include "ui/maps/maps_services.h"
#include "widgets/maps/desktop_map_marker.h"

#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

class DesktopGoogleMapView;

// Every member of the family at their newest position on one map, with a strip of those not
// on it. The compact card opens the full view (a dialog) from a tap on its map; a tap on a face
// opens that member's history. One live query per member, restarted only when the ids (or
// their order) change; a query that fails or cannot be set up counts as "no location".
class FamilyMapView : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 refreshMs = 30'000;
    static constexpr int compactMapHeight = 192;
    static constexpr int stripMaxPictures = 20;
    static constexpr int stripStep = 18;
    static constexpr int stripPicture = 32;
    // Where the map starts before it frames the faces.
    static constexpr MapLatLng fixedCenter { -37.814, 144.963 };

    FamilyMapView(const MapsServices& services, FamilyMapViewType type, QWidget* parent = nullptr);
    ~FamilyMapView() override;

    FamilyMapViewType type() const { return type_; }
    const std::optional<QList<Avatar>>& avatars() const { return avatars_; }
    int subscriptionCount() const { return int(subscriptions_.size()); }
    // How many times the members' queries were (re)started.
    int subscriptionRounds() const { return rounds_; }
    const QList<DesktopMapMarker>& markers() const { return markers_; }
    // The members without a marker, in list order.
    QList<Avatar> withoutLocation() const;
    DesktopGoogleMapView* map() const { return map_; }
    // The width of the strip's overlapping pictures for that many pictures.
    static int stripWidth(int pictures);

private:
    void setListOfAvatars(const std::optional<QList<Avatar>>& avatars);
    void onBreadcrumb(const QString& avatarId, const std::optional<AvatarBreadcrumb>& answer);
    void buildMarker(const QString& avatarId);
    void refresh();
    void render();
    void renderStrip();
    void openFullView();
    QWidget* buildStrip();

    const MapsServices& s_;
    FamilyMapViewType type_;
    std::optional<QList<Avatar>> avatars_;
    std::vector<StreamSubscription> subscriptions_;
    // Insertion-ordered answers: ids in arrival order, answers by id.
    QStringList answerOrder_;
    QHash<QString, std::optional<AvatarBreadcrumb>> answers_;
    // Insertion-ordered: a member keeps the place of its first marker.
    QList<DesktopMapMarker> markers_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    TimerHandle refresh_;
    int rounds_ = 0;

    ScreenFrame* mapFrame_ = nullptr;
    QWidget* noLocationPage_ = nullptr;
    QWidget* mapBox_ = nullptr;
    DesktopGoogleMapView* map_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* strip_ = nullptr;
};

} // namespace zentavo
