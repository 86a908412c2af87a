#pragma once

#include <QSizeF>

#include <optional>

namespace zentavo {

// Size choices by screen class. The "screen" is the window: every function takes the
// window's logical size.
class Mixins {
public:
    // The values adaptSize picks from; each may be absent and is then given back absent.
    template <class T> struct Choices {
        std::optional<T> iPadLand {};
        std::optional<T> iPadPort {};
        std::optional<T> mobile {};
    };

    enum class ScreenClass { Mobile, TabletLandscape, TabletPortrait, Other };

    // True when the window is at most 540 wide or at most 540 high.
    static bool isMobileScreen(const QSizeF& window);

    static ScreenClass screenClass(const QSizeF& window);

    template <class T>
    static std::optional<T> adaptSize(
        const QSizeF& window, std::optional<T> defaultValue, const Choices<T>& choices)
    {
        switch (screenClass(window)) {
        case ScreenClass::Mobile:
            return choices.mobile;
        case ScreenClass::TabletLandscape:
            return choices.iPadLand;
        case ScreenClass::TabletPortrait:
            return choices.iPadPort;
        case ScreenClass::Other:
            break;
        }
        return defaultValue;
    }

    template <class T> static std::optional<T> adaptSize(const QSizeF& window, std::optional<T> defaultValue)
    {
        return adaptSize(window, std::move(defaultValue), Choices<T> {});
    }

    // adaptSize's choice read as a fraction of the window's width.
    static std::optional<double> adaptSizePct(
        const QSizeF& window, std::optional<double> defaultValue, const Choices<double>& choices);
};

} // namespace zentavo
