#include "ui/maps/map_current_marker_widget.h"

#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zentavo {

bool MapCurrentMarkerWidget::isRecentLocation(const TimeService& time, const AvatarBreadcrumb& newest)
{
    return TimestampExtensions::isRecent(newest.lastRecordedAt(), time.now());
}

MapCurrentMarkerWidget::MapCurrentMarkerWidget(GoogleGeocodingService& geocoding,
    SelectedDependenciesService& hub, const TimeService& time, Avatar avatar, LocationTooltip::Params place,
    QWidget* parent)
    : QWidget(parent)
    , geocoding_(geocoding)
    , hub_(hub)
    , place_(std::move(place))
{
    setObjectName(QStringLiteral("map_current_marker"));
    setCursor(Qt::PointingHandCursor);
    const AvatarBreadcrumb& newest = place_.breadcrumbs.first();
    const bool recent = isRecentLocation(time, newest);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!recent) {
        const QColor amber = KitPalette::color(KitPalette::amber);
        auto* pill = new QWidget(this);
        pill->setObjectName(QStringLiteral("map_current_time_pill"));
        PaintedGround::under(pill, KitPalette::color(KitPalette::white), 10);
        auto* shadow = new QGraphicsDropShadowEffect(pill);
        shadow->setOffset(0, 2);
        shadow->setBlurRadius(4);
        shadow->setColor(QColor(0, 0, 0, 66));
        pill->setGraphicsEffect(shadow);
        auto* row = new QHBoxLayout(pill);
        row->setContentsMargins(6, 2, 6, 2);
        row->setSpacing(4);
        row->addWidget(MaterialIconFont::label(MaterialGlyph::accessTime, amber, 16, pill));
        auto* text = new PlainLabel(
            TZDateTimeExtensions::toFriendlyTime(TimestampExtensions::toDateTime(newest.lastRecordedAt())),
            pill);
        text->setObjectName(QStringLiteral("map_current_time"));
        KitTextStyle::boldFace(12, amber).applyTo(text);
        row->addWidget(text);
        column->addWidget(pill, 0, Qt::AlignHCenter);
    }
    // The pin: the icon drawn larger than its box, the picture inside its head.
    auto* pin = new QWidget(this);
    pin->setObjectName(QStringLiteral("map_current_pin"));
    pin->setFixedSize(44, 63);
    auto* icon = MaterialIconFont::label(
        MaterialGlyph::locationOn, KitPalette::color(KitPalette::badgeBlue), 75, pin);
    icon->move(-16, -6);
    auto* picture
        = new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 31 }, pin);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setFixedSize(31, 31);
    picture->move(6, 6);
    column->addWidget(pin, 0, Qt::AlignHCenter | Qt::AlignBottom);
}

// Taken, so that the release comes here and not to the map under the marker.
void MapCurrentMarkerWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void MapCurrentMarkerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    LocationTooltip::popUp(this, new LocationTooltip(geocoding_, hub_, place_));
}

} // namespace zentavo

#include "moc_map_current_marker_widget.cpp"
