#include "foundation/double_extensions.h"

#include <cmath>

namespace zentavo::DoubleExtensions {

double toPrecision(double value, int places)
{
    const double factor = std::pow(10.0, places);
    return std::round(value * factor) / factor;
}

} // namespace zentavo::DoubleExtensions
