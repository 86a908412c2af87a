#pragma once

#include <QString>
#include <optional>

namespace zentavo {

// A device's platform picture as a description the widgets render: a vector asset shown
// through the image helpers with an optional colour and height, or the toolkit's rounded
// device-hub icon at a fixed size and colour.
struct OsImage {
    std::optional<QString> assetPath;
    bool hubIcon = false;
    std::optional<quint32> color;
    std::optional<double> height;

    bool operator==(const OsImage&) const = default;
};

} // namespace zentavo
