/*
 * Sorts a window into a screen class by its size and height-to-width ratio, and scales a chosen
 * fraction to its width.
 */
#include "foundation/mixins.h"

#include <QString>

namespace zentavo {

bool Mixins::isMobileScreen(const QSizeF& window)
{
    return window.width() <= 540 || window.height() <= 540;
}

Mixins::ScreenClass Mixins::screenClass(const QSizeF& window)
{
    // This test comes first, so the division below has a width above 540 and never zero.
    if (isMobileScreen(window))
        return ScreenClass::Mobile;
    // The ratio is compared as written with two decimals, so 1366/1024 counts as 1.33.
    const double ratio = QString::number(window.height() / window.width(), 'f', 2).toDouble();
    if (ratio == 0.8 || ratio == 0.75 || ratio == 0.69)
        return ScreenClass::TabletLandscape;
    if (ratio == 1.25 || ratio == 1.33 || ratio == 1.44)
        return ScreenClass::TabletPortrait;
    return ScreenClass::Other;
}

std::optional<double> Mixins::adaptSizePct(
    const QSizeF& window, std::optional<double> defaultValue, const Choices<double>& choices)
{
    const std::optional<double> fraction = adaptSize(window, defaultValue, choices);
    if (!fraction)
        return std::nullopt;
    // The default counts as a fraction too: 0.5 in a window 1024 wide gives 512.
    return *fraction * window.width();
}

} // namespace zentavo
