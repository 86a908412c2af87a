#pragma once

#include <QColor>
#include <QMargins>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zentavo::UIExtension {

// Padding: `padding` when given; else each side is the first given of its own value, `all`,
// then `horizontal` or `vertical`, then 0.
struct PaddingArgs {
    std::optional<int> all {};
    std::optional<int> horizontal {};
    std::optional<int> vertical {};
    std::optional<int> left {};
    std::optional<int> top {};
    std::optional<int> right {};
    std::optional<int> bottom {};
    std::optional<QMargins> padding {};
};
QMargins paddingOf(const PaddingArgs& args);
QWidget* addPadding(QWidget* element, const PaddingArgs& args, bool wrap = true);

// A box of `width` else `size`, and `height` else `size`; -1 for an unconstrained side.
QSize sizedBoxOf(std::optional<int> width, std::optional<int> height, std::optional<int> size);
QWidget* wrapSizedBox(QWidget* element, std::optional<int> width, std::optional<int> height,
    std::optional<int> size, bool wrap = true);

// When `flag` is set: the element gets no pointer input and a tap inside its bounds runs `action`.
QWidget* wrapBlockedTap(QWidget* element, std::function<void()> action, bool flag);
// The same, through an ink area (the greyed-out parts of the balance forms).
QWidget* wrapInterceptTap(QWidget* element, std::function<void()> action, bool flag);
// When `flag` is set: the element drawn in luminance grey.
QWidget* makeItGrey(QWidget* element, bool flag);
// When `flag` is set: a diagonal stroke of `colour` behind the element.
QWidget* wrapCrossed(QWidget* element, const QColor& colour, bool flag);
// A tappable area around the element, with a test id only when one is given.
QWidget* wrapInkWell(QWidget* element, std::function<void()> onTap,
    const std::optional<QString>& id = std::nullopt, bool wrap = true);
// The same with the area's corner radius and the tint it takes under the pointer.
struct InkWellOptions {
    double borderRadius = 0;
    std::optional<QColor> hoverColor {};
    std::optional<QString> id {};
    bool wrap = true;
};
QWidget* wrapInkWell(QWidget* element, std::function<void()> onTap, const InkWellOptions& options);
// When `flag` is set: a hover highlight under the element.
QWidget* highlightOnHover(
    QWidget* element, bool flag, std::optional<QColor> colour = std::nullopt, double radius = 0);

// The element over the program's gradient background (GradientBackground); `wrap` false
// gives the element itself.
QWidget* wrapGradientNew(QWidget* element, bool wrap = true);
// Whether a tooltip message needs markdown: it holds one of * # ! [ ] ) _ ( = >.
bool tooltipIsMarkdown(const QString& message);
// Gives the element a tooltip of at most 260 wide: plain text, or the message rendered as
// markdown when it needs it.
QWidget* wrapSimpleTooltip(QWidget* element, const std::optional<QString>& message, bool wrap = true);
// Whether a widget's tooltip was made by wrapSimpleTooltip, so is rich text; every other
// tooltip is shown as plain text.
bool isSimpleTooltip(const QString& tooltip);

} // namespace zentavo::UIExtension

namespace zentavo::LetExtension {
// Nothing for nothing, else `f` of the value.
template <class T, class F> auto let(const std::optional<T>& value, F f) -> std::optional<decltype(f(*value))>
{
    if (!value)
        return std::nullopt;
    return f(*value);
}
} // namespace zentavo::LetExtension
