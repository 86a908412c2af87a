/*
 * Holds one zone for the whole process and shows epoch milliseconds as date-times in it; every
 * change goes through setZone(), which keeps the cached UTC flag in step.
 */
#include "foundation/current_time_zone.h"

#include "foundation/clock_source.h"

namespace zentavo {

namespace {

struct ZoneState {
    QTimeZone zone = QTimeZone::utc();
    bool utc = true;
};

ZoneState& currentTimeZoneState()
{
    static ZoneState s;
    return s;
}

} // namespace

QTimeZone CurrentTimeZone::zone()
{
    return currentTimeZoneState().zone;
}

void CurrentTimeZone::setZone(const QTimeZone& zone)
{
    currentTimeZoneState().zone = zone;
    // isUtc() reads just this flag, so it has to be renewed with the zone.
    currentTimeZoneState().utc = zone == QTimeZone::utc();
}

void CurrentTimeZone::reset()
{
    setZone(QTimeZone::utc());
}

bool CurrentTimeZone::isUtc()
{
    return currentTimeZoneState().utc;
}

QDateTime CurrentTimeZone::deviceNow()
{
    return fromMilliseconds(ClockSource::instance().nowMs());
}

QDateTime CurrentTimeZone::fromMilliseconds(qint64 millisecondsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch, currentTimeZoneState().zone);
}

} // namespace zentavo
