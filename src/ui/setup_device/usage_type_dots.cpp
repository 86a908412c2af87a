#include "ui/setup_device/usage_type_dots.h"

#include "ui/setup_device/usage_type_card.h"
#include "ui/setup_device/usage_type_carousel.h"
#include "widgets/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace zentavo {

UsageTypeDots::UsageTypeDots(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("usage_type_dots"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(pitch);
}

QSize UsageTypeDots::sizeHint() const
{
    return QSize(static_cast<int>(UsageTypeCarousel::pageTypes().size()) * pitch, pitch);
}

void UsageTypeDots::setChosen(std::optional<DeviceUsageType> type)
{
    chosen_ = type;
    update();
}

QPoint UsageTypeDots::dotCentre(DeviceUsageType type) const
{
    const QList<DeviceUsageType>& types = UsageTypeCarousel::pageTypes();
    const int row = static_cast<int>(types.size()) * pitch;
    const int left = (width() - row) / 2;
    return QPoint(left + static_cast<int>(types.indexOf(type)) * pitch + pitch / 2, height() / 2);
}

void UsageTypeDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (DeviceUsageType type : UsageTypeCarousel::pageTypes()) {
        const bool chosen = type == chosen_;
        const double radius = (chosen ? chosenSize : otherSize) / 2.0;
        p.setBrush(chosen ? UsageTypeCard::colourOf(type) : baseTheme().accents().inactive);
        p.drawEllipse(QPointF(dotCentre(type)), radius, radius);
    }
}

void UsageTypeDots::mouseReleaseEvent(QMouseEvent* event)
{
    for (DeviceUsageType type : UsageTypeCarousel::pageTypes()) {
        const QPoint centre = dotCentre(type);
        if (std::abs(event->position().x() - centre.x()) <= pitch / 2.0) {
            Q_EMIT tapped(type);
            return;
        }
    }
}

} // namespace zentavo

#include "moc_usage_type_dots.cpp"
