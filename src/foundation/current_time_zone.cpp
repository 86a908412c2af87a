#include "foundation/current_time_zone.h"

#include "foundation/clock_source.h"

namespace zentavo {

namespace {

struct ZoneState {
    QTimeZone zone = QTimeZone::utc();
    bool utc = true;
};

ZoneState& state()
{
    static ZoneState s;
    return s;
}

} // namespace

QTimeZone CurrentTimeZone::zone()
{
    return state().zone;
}

void CurrentTimeZone::setZone(const QTimeZone& zone)
{
    state().zone = zone;
    state().utc = zone == QTimeZone::utc();
}

void CurrentTimeZone::reset()
{
    setZone(QTimeZone::utc());
}

bool CurrentTimeZone::isUtc()
{
    return state().utc;
}

QDateTime CurrentTimeZone::deviceNow()
{
    return fromMilliseconds(ClockSource::instance().nowMs());
}

QDateTime CurrentTimeZone::fromMilliseconds(qint64 millisecondsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch, state().zone);
}

} // namespace zentavo
