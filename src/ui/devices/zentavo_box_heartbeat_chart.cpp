#include "ui/devices/zentavo_box_heartbeat_chart.h"

namespace zentavo {

ZentavoBoxHeartbeatChart::ZentavoBoxHeartbeatChart(
    const DevicesServices& services, QString deviceId, QWidget* parent)
    : HeartbeatChart(Variant::box, services, std::move(deviceId), parent)
{
    setObjectName(QStringLiteral("ZentavoBoxHeartbeatChart"));
}

} // namespace zentavo

#include "moc_zentavo_box_heartbeat_chart.cpp"
