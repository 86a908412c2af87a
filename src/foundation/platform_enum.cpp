#include "foundation/platform_enum.h"

namespace zentavo {

QString title(PlatformEnum platform)
{
    switch (platform) {
    case PlatformEnum::ANDROID:
        return QStringLiteral("Android");
    case PlatformEnum::IOS:
        return QStringLiteral("iOS");
    case PlatformEnum::MACOS:
        return QStringLiteral("macOS");
    case PlatformEnum::WINDOWS:
        return QStringLiteral("Windows");
    case PlatformEnum::WEB:
        return QStringLiteral("Web");
    case PlatformEnum::ZTBOX:
        return QStringLiteral("Zentavo Box");
    }
    return {};
}

} // namespace zentavo
