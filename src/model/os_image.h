#pragma once

#include "foundation/platform_enum.h"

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

    // The picture of a PC that runs Linux (its platform value is Windows's, see Device).
    static inline const QString linuxAsset = QStringLiteral("assets/svgs/device/linux.svg");

    // The picture of a platform that has one (Android, iOS, macOS, Windows).
    static std::optional<QString> assetFor(PlatformEnum platform)
    {
        switch (platform) {
        case PlatformEnum::ANDROID:
            return QStringLiteral("assets/svgs/device/android.svg");
        case PlatformEnum::IOS:
            return QStringLiteral("assets/svgs/device/iOS.svg");
        case PlatformEnum::MACOS:
            return QStringLiteral("assets/svgs/device/darwin.svg");
        case PlatformEnum::WINDOWS:
            return QStringLiteral("assets/svgs/device/win32.svg");
        case PlatformEnum::WEB:
        case PlatformEnum::ZTBOX:
            break;
        }
        return std::nullopt;
    }
};

} // namespace zentavo
