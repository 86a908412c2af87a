/*
 * Builds the face that the maps use as a marker, and gives the sizes that the marker must have.
 * The static size methods depend only on view type and recency, so a map view can fix the marker's
 * box before the widget exists. The constructor uses the same methods for the picture and the
 * pill, which keeps the contents in step with that box.
 */
#include "ui/maps/avatar_marker_widget.h"

#include "foundation/tz_date_time_extensions.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr double staleMarkerHeight = 80;
}

// A stale marker is wider than its picture to make room for the time: 96 against 44 in the full
// view, 68 against 32 in the compact one.
double AvatarMarkerWidget::width(FamilyMapViewType type, bool recent)
{
    if (type == FamilyMapViewType::FULL)
        return recent ? 44 : 96;
    return recent ? 32 : 68;
}

double AvatarMarkerWidget::height(FamilyMapViewType type, bool recent)
{
    if (type == FamilyMapViewType::FULL)
        return recent ? 44 : 80;
    return recent ? 32 : 80;
}

double AvatarMarkerWidget::avatarIconSize(FamilyMapViewType type)
{
    return type == FamilyMapViewType::FULL ? 44 : 32;
}

// For a stale face the type makes no difference. In the full view the picture (44) and the spacing
// (4) leave 32 of the 80 for the pill, in the compact one (32 and 2) they leave 46.
double AvatarMarkerWidget::markerHeight(FamilyMapViewType type, bool recent)
{
    return recent ? avatarIconSize(type) : staleMarkerHeight;
}

AvatarMarkerWidget::AvatarMarkerWidget(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("avatar_marker_") + params_.avatar.id());
    const bool big = params_.type == FamilyMapViewType::FULL;
    const double icon = avatarIconSize(params_.type);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(big ? 4 : 2);
    auto* picture = new AvatarImageWidgetNew(
        AvatarImageWidgetNew::Params {
            .avatar = params_.avatar,
            .size = icon,
            .borderWidth = big ? 2.0 : 1.0,
        },
        this);
    picture->setObjectName(QStringLiteral("avatar_marker_picture"));
    picture->setFixedSize(int(icon), int(icon));
    column->addWidget(picture, 0, Qt::AlignHCenter | Qt::AlignTop);
    // A fresh face ends here, so params_.time is not shown. The stretch keeps the picture at the
    // top.
    if (params_.recent) {
        column->addStretch(1);
        return;
    }
    // The effect is set on the picture alone, so the pill below stays at full strength. The
    // picture takes ownership of it.
    auto* faded = new QGraphicsOpacityEffect(picture);
    faded->setOpacity(0.62);
    picture->setGraphicsEffect(faded);

    const QColor amber = KitPalette::color(KitPalette::amber);
    auto* pill = new QWidget(this);
    pill->setObjectName(QStringLiteral("avatar_marker_time_pill"));
    PaintedGround::under(pill, KitPalette::color(KitPalette::white), 8);
    // This is the static width() with two arguments, not QWidget::width(). Passing false gives the
    // stale width, 96 or 68, so the pill spans the marker and a long time text can't widen it.
    pill->setFixedWidth(int(width(params_.type, false)));
    auto* shadow = new QGraphicsDropShadowEffect(pill);
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(4);
    shadow->setColor(QColor(0, 0, 0, 66));
    pill->setGraphicsEffect(shadow);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(big ? 6 : 4, big ? 4 : 2, big ? 6 : 4, big ? 4 : 2);
    row->setSpacing(big ? 4 : 2);
    // Together with the stretch after the text this centres icon and time in the fixed width.
    row->addStretch(1);
    row->addWidget(MaterialIconFont::label(MaterialGlyph::accessTime, amber, big ? 16 : 14, pill));
    auto* time = new PlainLabel(TZDateTimeExtensions::toFriendlyTime(params_.time), pill);
    time->setObjectName(QStringLiteral("avatar_marker_time"));
    KitTextStyle::boldFace(big ? 12 : 10, amber).applyTo(time);
    row->addWidget(time);
    row->addStretch(1);
    column->addWidget(pill, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace zentavo

#include "moc_avatar_marker_widget.cpp"
