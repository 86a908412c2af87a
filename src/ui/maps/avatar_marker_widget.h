#pragma once

#include "model/avatar.h"
#include "ui/maps/family_map_view_type.h"

#include <QDateTime>
#include <QWidget>

namespace zentavo {

// A child's face on the children's maps: the round picture alone while the position is fresh;
// faded, with the amber time of the last update in a pill below it, once it is stale.
class AvatarMarkerWidget : public QWidget {
    Q_OBJECT

public:
    struct Params {
        FamilyMapViewType type = FamilyMapViewType::COMPACT;
        bool recent = true;
        Avatar avatar;
        // The position's last-recorded time, local.
        QDateTime time;
    };

    explicit AvatarMarkerWidget(Params params, QWidget* parent = nullptr);

    static double width(FamilyMapViewType type, bool recent);
    static double height(FamilyMapViewType type, bool recent);
    static double avatarIconSize(FamilyMapViewType type);
    // The height of the marker a map gives the face: the icon while fresh, else 80.
    static double markerHeight(FamilyMapViewType type, bool recent);

    const Params& params() const { return params_; }

private:
    Params params_;
};

} // namespace zentavo
