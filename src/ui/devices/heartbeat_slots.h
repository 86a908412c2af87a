#pragma once

#include "foundation/range.h"
#include "model/app_heartbeat_metric.h"

#include <QList>

namespace zentavo::HeartbeatSlots {

// One sample per whole minute of the range before the current minute, oldest first: the
// newest heartbeat of that minute in `newestFirst`, else an empty minute (state 0). The
// current minute has no slot until it has passed.
QList<AppHeartbeatMetric> build(const QList<AppHeartbeatMetric>& newestFirst, qint64 nowMs, Range range);

} // namespace zentavo::HeartbeatSlots
