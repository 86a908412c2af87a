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

    // The platform this program plays, declared once at start when it is not the one it was
    // built for: the web build runs on Linux but answers as the web. Test overrides still win.
    static void declare(std::optional<Kind> kind);

    static bool isWindows();
    static bool isMacOS();
    static bool isLinux();
    static bool isIOS();
    static bool isAndroid();
    static bool isFuchsia();
    static bool isAnyMobile();
    // Where the program plays the family PC: Windows, and Linux standing in for it.
    static bool isDesktopHost();

    // The platform the tests answer for: the override when one is active, else the declared
    // one, else the build's.
    static std::optional<Kind> current();

private:
    static std::optional<Kind> overridden_;
    static std::optional<Kind> declared_;
};

} // namespace zentavo
