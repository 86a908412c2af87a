#pragma once

#include "widgets/buttons/button_styles.h"

#include <QIcon>
#include <QMargins>
#include <QSize>
#include <QToolButton>
#include <functional>
#include <optional>

namespace zentavo {

// The icon button with an optional tooltip. With the tooltip opening on tap and no action, a
// tap only shows the tooltip; with neither action nor such a tooltip the button is disabled.
// Three looks: `standard` (the icon alone, a round highlight under the pointer), `filled` (on
// a disc of the theme's primary colour) and `outlined` (in a thin round outline). `style`
// replaces the look's fill, border, corners and padding where it sets them; `color` tints the
// icon. Tab reaches it and the kit's focus ring shows while the keyboard is on it.
class ZtIconButton : public QToolButton {
    Q_OBJECT

public:
    enum class Variant { standard, filled, outlined };
    enum class TriggerMode { standard, tap, manual };

    // The smallest and largest size the button takes.
    struct Constraints {
        QSize minimum {};
        QSize maximum { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX };
    };

    static constexpr int defaultPadding = 8;

    struct Params {
        Variant variant = Variant::standard;
        QIcon icon {};
        std::function<void()> onPressed {};
        std::optional<QString> tooltip {};
        int iconSize = 24;
        TriggerMode triggerMode = TriggerMode::standard;
        std::optional<QString> id {};
        // Tints the icon; without it the icon keeps its own colours.
        std::optional<QColor> color {};
        // The highlight's radius under the pointer; by default it covers the button.
        std::optional<double> splashRadius {};
        // Around the icon; 8 on every side by default.
        std::optional<QMargins> padding {};
        std::optional<Constraints> constraints {};
        std::optional<ButtonStyle> style {};
        // What assistive tools read for the icon; the tooltip when not given.
        std::optional<QString> accessibleName {};
    };

    explicit ZtIconButton(Params params, QWidget* parent = nullptr);

    bool showsTooltipOnTap() const;
    // Whether the last press showed the tooltip.
    bool tooltipShown() const { return tooltipShown_; }
    Variant variant() const { return params_.variant; }

    // The look in effect: the fill (transparent for none), the outline, the corner radius,
    // the padding, the colour the icon is drawn in (invalid: its own colours) and the
    // highlight's radius.
    QColor fillColour() const;
    std::optional<QColor> borderColour() const;
    double cornerRadius() const;
    QMargins padding() const;
    QColor iconColour() const;
    double splashRadius() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void handlePressed();

    Params params_;
    bool tooltipShown_ = false;
};

} // namespace zentavo
