/*
 * Answers which platform the program acts as, from three sources tried in order: a test override,
 * a declared role, then the build's own macros. The isX() tests go through runsOn() to current(),
 * so a change to either static shows at the next call.
 */
#include "foundation/secure_platform.h"

#include <QtGlobal>

namespace zentavo {

std::optional<SecurePlatform::Kind> SecurePlatform::overridden_;
std::optional<SecurePlatform::Kind> SecurePlatform::declared_;

namespace {

std::optional<SecurePlatform::Kind> builtFor()
{
#if defined(Q_OS_WIN)
    return SecurePlatform::Kind::Windows;
#elif defined(Q_OS_MACOS)
    return SecurePlatform::Kind::MacOS;
#elif defined(Q_OS_IOS)
    return SecurePlatform::Kind::IOS;
#elif defined(Q_OS_ANDROID)
    // Must come before the Linux branch: Qt defines Q_OS_LINUX for Android builds too.
    return SecurePlatform::Kind::Android;
#elif defined(Q_OS_LINUX)
    return SecurePlatform::Kind::Linux;
#elif defined(Q_OS_WASM)
    return SecurePlatform::Kind::Web;
#else
    return std::nullopt;
#endif
}

bool runsOn(SecurePlatform::Kind kind)
{
    // An empty current() equals no kind, so on an unrecognised build each test answers false.
    return SecurePlatform::current() == kind;
}

} // namespace

// Scopes must end in reverse order: Linux inside Windows restores Windows, then whatever preceded
// it.
SecurePlatform::ScopedOverride::ScopedOverride(Kind kind)
    : previous_(overridden_)
{
    overridden_ = kind;
}

SecurePlatform::ScopedOverride::~ScopedOverride()
{
    overridden_ = previous_;
}

void SecurePlatform::declare(std::optional<Kind> kind)
{
    // An empty kind withdraws the declaration.
    declared_ = kind;
}

std::optional<SecurePlatform::Kind> SecurePlatform::current()
{
    if (overridden_)
        return overridden_;
    if (declared_)
        return declared_;
    return builtFor();
}

bool SecurePlatform::isWindows()
{
    return runsOn(Kind::Windows);
}
bool SecurePlatform::isMacOS()
{
    return runsOn(Kind::MacOS);
}
bool SecurePlatform::isLinux()
{
    return runsOn(Kind::Linux);
}
bool SecurePlatform::isIOS()
{
    return runsOn(Kind::IOS);
}
bool SecurePlatform::isAndroid()
{
    return runsOn(Kind::Android);
}
bool SecurePlatform::isFuchsia()
{
    return runsOn(Kind::Fuchsia);
}
bool SecurePlatform::isAnyMobile()
{
    return isIOS() || isAndroid() || isFuchsia();
}
bool SecurePlatform::isDesktopHost()
{
    return isWindows() || isLinux();
}

} // namespace zentavo
