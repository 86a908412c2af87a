#pragma once

#include <optional>

namespace zentavo {

// The platform tests every platform-dependent branch goes through. The program's own
// role is the desktop host's: Windows, and Linux playing the same part.
class SecurePlatform {
public:
    enum class Kind { Windows, MacOS, Linux, IOS, Android, Fuchsia, Web };

    // While alive, every test answers as if the program ran on `kind`; scopes nest and
    // the previous answer comes back when a scope ends. For tests.
    class ScopedOverride {
    public:
        explicit ScopedOverride(Kind kind);
        ~ScopedOverride();
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        std::optional<Kind> previous_;
    };

    static bool isWindows();
    static bool isMacOS();
    static bool isLinux();
    static bool isIOS();
    static bool isAndroid();
    static bool isFuchsia();
    static bool isAnyMobile();
    // Where the program plays the family PC: Windows, and Linux standing in for it.
    static bool isDesktopHost();

    // The platform the tests answer for: the override when one is active, else the build's.
    static std::optional<Kind> current();

private:
    static std::optional<Kind> overridden_;
};

} // namespace zentavo
