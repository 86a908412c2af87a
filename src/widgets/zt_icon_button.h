#pragma once

#include <QIcon>
#include <QToolButton>
#include <functional>
#include <optional>

namespace zentavo {

// The icon button with an optional tooltip. With the tooltip opening on tap and no action, a
// tap only shows the tooltip; with neither action nor such a tooltip the button is disabled.
class ZtIconButton : public QToolButton {
    Q_OBJECT

public:
    enum class Variant { standard, filled, outlined };
    enum class TriggerMode { standard, tap, manual };

    struct Params {
        Variant variant = Variant::standard;
        QIcon icon {};
        std::function<void()> onPressed {};
        std::optional<QString> tooltip {};
        int iconSize = 24;
        TriggerMode triggerMode = TriggerMode::standard;
        std::optional<QString> id {};
    };

    explicit ZtIconButton(Params params, QWidget* parent = nullptr);

    bool showsTooltipOnTap() const;
    // Whether the last press showed the tooltip.
    bool tooltipShown() const { return tooltipShown_; }

private:
    void handlePressed();

    Params params_;
    bool tooltipShown_ = false;
};

} // namespace zentavo
