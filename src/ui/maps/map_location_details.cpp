#include "ui/maps/map_location_details.h"
#include "ui/maps/family_map_text.h"

#include "foundation/clock_source.h"
#include "foundation/duration_extensions.h"
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/relative_time.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "ui/maps/map_address_label.h"
#include "widgets/images/os_image_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

bool MapLocationDetails::isTracked(const Device& device)
{
    const std::optional<bool> tracking = device.fields().enableTimeTracking;
    return tracking ? *tracking : device.fields().childDevice;
}

MapLocationDetails::MapLocationDetails(
    GoogleGeocodingService& geocoding, const TimeService& time, Params params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("map_location_details"));
    const QColor grey = KitPalette::color(KitPalette::greyText);
    const QColor dark = KitPalette::color(KitPalette::darkText);
    const QColor amber = KitPalette::color(KitPalette::amber);
    const QColor tone = params.recent ? dark : amber;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The device that reported.
    auto* deviceRow = new QHBoxLayout;
    deviceRow->setSpacing(8);
    if (params.device)
        deviceRow->addWidget(
            OsImageLabel::make(params.device->getOsImage(grey.rgba(), 20), this), 0, Qt::AlignTop);
    else
        deviceRow->addWidget(
            MaterialIconFont::label(MaterialGlyph::phoneAndroid, grey, 20, this), 0, Qt::AlignTop);
    auto* deviceColumn = new QVBoxLayout;
    deviceColumn->setSpacing(0);
    auto* name
        = new PlainLabel(params.device ? params.device->name() : familyMapText("unknown_device"), this);
    name->setObjectName(QStringLiteral("map_device_name"));
    KitTextStyle::boldFace(14, dark).applyTo(name);
    deviceColumn->addWidget(name);
    if (params.device && !isTracked(*params.device)) {
        auto* untracked = new PlainLabel(
            LocKey(QStringLiteral("device_health"), QStringLiteral("UNTRACKED")).text(), this);
        untracked->setObjectName(QStringLiteral("map_device_untracked"));
        KitTextStyle::regular(12, grey).applyTo(untracked);
        deviceColumn->addWidget(untracked);
    }
    deviceRow->addLayout(deviceColumn, 1);
    column->addLayout(deviceRow);

    // The place.
    const AvatarBreadcrumb& crumb = params.breadcrumb;
    const MapLatLng position = crumb.latLng();
    auto* placeRow = new QHBoxLayout;
    placeRow->setSpacing(8);
    placeRow->addWidget(MaterialIconFont::label(MaterialGlyph::locationOn, grey, 20, this), 0, Qt::AlignTop);
    auto* placeColumn = new QVBoxLayout;
    placeColumn->setSpacing(2);
    const QString label = familyMapText(params.recent ? "now_label" : "last_known_label");
    address_ = new MapAddressLabel(geocoding,
        MapAddressLabel::Params {
            .latitude = position.latitude,
            .longitude = position.longitude,
            .pattern = label + QStringLiteral(" {}"),
        },
        KitTextStyle::boldFace(14, dark), this);
    placeColumn->addWidget(address_);
    if (params.withSince) {
        const auto timing = crumb.getTiming();
        QString since = StringExtensions::inject(
            familyMapText("since"), TZDateTimeExtensions::toFriendlyTime(timing.first()));
        since = StringExtensions::inject(since, DurationExtensions::toFriendlyFormat(timing.third()));
        auto* sinceLine = new PlainLabel(since, this);
        sinceLine->setObjectName(QStringLiteral("map_since"));
        KitTextStyle::regular(14, grey).applyTo(sinceLine);
        placeColumn->addWidget(sinceLine);
    }
    placeRow->addLayout(placeColumn, 1);
    column->addLayout(placeRow);

    // The last update.
    auto* updateRow = new QHBoxLayout;
    updateRow->setSpacing(0);
    updateRow->addWidget(
        MaterialIconFont::label(MaterialGlyph::accessTime, params.recent ? grey : amber, 20, this), 0,
        Qt::AlignTop);
    updateRow->addSpacing(8);
    auto* updateLabel = new PlainLabel(familyMapText("last_update_label"), this);
    KitTextStyle::boldFace(14, tone).applyTo(updateLabel);
    updateRow->addWidget(updateLabel, 0, Qt::AlignTop);
    updateRow->addSpacing(4);
    const Timestamp& last = crumb.lastRecordedAt();
    QString update = StringExtensions::inject(QStringLiteral("{}, {}"),
        TZDateTimeExtensions::toFriendlyTime(TimestampExtensions::toDateTime(last)));
    update = StringExtensions::inject(update,
        RelativeTime::phrase(last.toMillisecondsSinceEpoch(), time.now().toMillisecondsSinceEpoch(),
            LanguageState::localeCode()));
    auto* updateText = new PlainLabel(update, this);
    updateText->setObjectName(QStringLiteral("map_last_update"));
    updateText->setWordWrap(true);
    KitTextStyle::regular(14, tone).applyTo(updateText);
    updateRow->addWidget(updateText, 1, Qt::AlignTop);
    column->addLayout(updateRow);
}

} // namespace zentavo

#include "moc_map_location_details.cpp"
