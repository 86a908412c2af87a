/*
 * Turns a newest-first heartbeat list into an evenly spaced, oldest-first series by indexing the
 * list by minute and then walking the range minute by minute.
 */
#include "ui/devices/heartbeat_slots.h"

#include <QHash>

namespace zentavo::HeartbeatSlots {

QList<AppHeartbeatMetric> build(const QList<AppHeartbeatMetric>& newestFirst, qint64 nowMs, Range range)
{
    const qint64 nowMinute = nowMs / 60000;
    const qint64 count = qint64(RangeExtension::value(range)) * 60;
    // With a range value of 1 and nowMs of 7200000, nowMinute is 120 and the slots run from 60 to
    // 119.
    const qint64 first = nowMinute - count;
    // The index of the first (newest) heartbeat of each minute in the range.
    QHash<qint64, qsizetype> newestOfMinute;
    newestOfMinute.reserve(qsizetype(count));
    // The first hit of a minute stays, which makes it the newest only because the input is sorted
    // newest first.
    for (qsizetype i = 0; i < newestFirst.size(); ++i) {
        const qint64 minute = newestFirst.at(i).minute();
        if (minute >= first && minute < nowMinute && !newestOfMinute.contains(minute))
            newestOfMinute.insert(minute, i);
    }
    QList<AppHeartbeatMetric> built;
    built.reserve(qsizetype(count));
    for (qint64 m = first; m < nowMinute; ++m) {
        const auto found = newestOfMinute.constFind(m);
        built.append(
            found == newestOfMinute.cend() ? AppHeartbeatMetric::emptyMinute(m) : newestFirst.at(*found));
    }
    return built;
}

} // namespace zentavo::HeartbeatSlots
