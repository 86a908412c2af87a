#include "ui/maps/location_tooltip.h"

#include "foundation/duration_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/record_names.h"
#include "ui/maps/map_address_label.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int boxWidth = 320;
}

QString LocationTooltip::visitRange(const AvatarBreadcrumb& breadcrumb)
{
    const auto timing = breadcrumb.getTiming();
    const QDateTime& start = timing.first();
    const QDateTime& end = timing.second();
    if (!start.isValid() || !end.isValid())
        return QStringLiteral("—");
    QString text;
    if (TZDateTimeExtensions::toFriendlyDate(start) == TZDateTimeExtensions::toFriendlyDate(end))
        text = TZDateTimeExtensions::toFriendlyTime(start) + QStringLiteral(" — ")
            + TZDateTimeExtensions::toFriendlyTime(end);
    else
        text = TZDateTimeExtensions::toFriendlyDateTime(start) + QStringLiteral(" — ")
            + TZDateTimeExtensions::toFriendlyDateTime(end);
    const QString duration = DurationExtensions::toFriendlyFormat(timing.third());
    if (duration != QStringLiteral("-"))
        text += QStringLiteral(" (") + duration + QLatin1Char(')');
    return text;
}

LocationTooltip::LocationTooltip(
    GoogleGeocodingService& geocoding, SelectedDependenciesService& hub, Params params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LocationTooltip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QColor white = KitPalette::color(KitPalette::white);
    column->addWidget(new MapAddressLabel(geocoding,
        MapAddressLabel::Params {
            .latitude = params.position.latitude, .longitude = params.position.longitude, .spinnerSize = 10 },
        KitTextStyle::regular(12, white), this));
    const QList<Device> devices = hub.streams().listOfDevices.currentValue().value_or(QList<Device> {});
    // An empty id names no device, even one not stored yet.
    const auto deviceName = [&devices](const QString& id) {
        return RecordNames::of(devices, id.isEmpty() ? std::nullopt : std::optional<QString>(id), QString());
    };
    QColor faded = white;
    faded.setAlphaF(0.7);
    const bool several = params.breadcrumbs.size() > 1;
    // Oldest first.
    for (qsizetype i = params.breadcrumbs.size() - 1; i >= 0; --i) {
        const AvatarBreadcrumb& stay = params.breadcrumbs.at(i);
        QString line = visitRange(stay) + QLatin1Char(' ') + deviceName(stay.fields().deviceId);
        if (several)
            line = QString::number(params.indices.value(i)) + QStringLiteral(". ") + line;
        lines_.append(line);
        auto* label = new PlainLabel(line, this);
        label->setObjectName(QStringLiteral("location_tooltip_line"));
        label->setWordWrap(true);
        KitTextStyle::regular(12, faded).applyTo(label);
        column->addWidget(label);
    }
}

QWidget* LocationTooltip::popUp(QWidget* anchor, LocationTooltip* tooltip)
{
    auto* box = new QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint);
    box->setObjectName(QStringLiteral("location_tooltip_box"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QColor ground = KitPalette::color(KitPalette::navy);
    ground.setAlphaF(0.92);
    PaintedGround::under(box, ground, 8);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    tooltip->setParent(box);
    column->addWidget(tooltip);
    box->setFixedWidth(boxWidth);
    box->adjustSize();
    const QPoint top = anchor->mapToGlobal(QPoint(anchor->width() / 2, 0));
    box->move(top.x() - boxWidth / 2, top.y() - box->height() - 8);
    box->show();
    return box;
}

} // namespace zentavo

#include "moc_location_tooltip.cpp"
