#pragma once

#include <QString>

#include <chrono>

namespace zentavo::DurationExtensions {

// The largest whole unit, not localised: "2 days", "1 hour", "5 minutes", "45 seconds";
// "-" below one second (negative durations included).
QString toFriendlyFormat(std::chrono::milliseconds duration);

} // namespace zentavo::DurationExtensions
