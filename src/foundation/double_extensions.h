#pragma once

namespace zentavo::DoubleExtensions {

// Rounded to `places` decimals, half away from zero (2.25 -> 2.3, -2.25 -> -2.3).
double toPrecision(double value, int places);

} // namespace zentavo::DoubleExtensions
