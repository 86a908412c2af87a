#include "ui/devices/general_heartbeat_chart.h"

namespace zentavo {

GeneralHeartbeatChart::GeneralHeartbeatChart(
    const DevicesServices& services, QString deviceId, QWidget* parent)
    : HeartbeatChart(Variant::general, services, std::move(deviceId), parent)
{
    setObjectName(QStringLiteral("GeneralHeartbeatChart"));
}

} // namespace zentavo

#include "moc_general_heartbeat_chart.cpp"
