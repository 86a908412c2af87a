#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace zentavo {

// A picture a marker shows (one of the program's assets or a cached network picture) that
// must have loaded before the marker is drawn, so a marker never shows a missing picture.
struct MarkerImageDependency {
    // Names the picture in failures.
    QString source;
    // Completes once the picture is ready, or with the error it failed with.
    std::function<QCoro::Task<Outcome<void>>()> load;
};

} // namespace zentavo
