#include "ui/maps/map_stay_marker_widget.h"

#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QMouseEvent>
#include <QPainter>

namespace zentavo {

MapStayMarkerWidget::MapStayMarkerWidget(GoogleGeocodingService& geocoding, SelectedDependenciesService& hub,
    LocationTooltip::Params place, QWidget* parent)
    : QWidget(parent)
    , geocoding_(geocoding)
    , hub_(hub)
    , place_(std::move(place))
{
    setObjectName(QStringLiteral("map_stay_marker"));
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

QString MapStayMarkerWidget::label() const
{
    return place_.indices.size() == 1 ? QString::number(place_.indices.first()) : QString();
}

void MapStayMarkerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor navy = KitPalette::color(KitPalette::stayNavy);
    painter.setPen(QPen(navy, 4));
    painter.setBrush(KitPalette::color(KitPalette::white));
    painter.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    const QString number = label();
    if (number.isEmpty()) {
        MaterialIconFont::paint(painter, QRectF(rect()), MaterialGlyph::moreVert, navy, 14);
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(navy);
    painter.drawText(rect(), Qt::AlignCenter, number);
}

// Taken, so that the release comes here and not to the map under the marker.
void MapStayMarkerWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void MapStayMarkerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    LocationTooltip::popUp(this, new LocationTooltip(geocoding_, hub_, place_));
}

} // namespace zentavo

#include "moc_map_stay_marker_widget.cpp"
