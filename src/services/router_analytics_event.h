#pragma once

#include "foundation/ga_events.h"

#include <QString>

#include <optional>

namespace zentavo {

// An analytics event the web router hands over: the event and its optional text parameter.
// The app shell's routers publish them; the analytics service only records that they came.
struct RouterAnalyticsEvent {
    GaEvents event;
    std::optional<QString> parameter;

    bool operator==(const RouterAnalyticsEvent&) const = default;
};

} // namespace zentavo
