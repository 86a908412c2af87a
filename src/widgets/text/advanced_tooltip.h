#pragma once

#include <QIcon>
#include <QString>
#include <QToolButton>

#include <optional>

namespace zentavo {

// A help icon (or the given icon) whose tooltip shows `message` for `showDurationMs`, opened by
// hovering or by a tap (the icon is the trigger).
class AdvancedTooltip : public QToolButton {
    Q_OBJECT
public:
    static constexpr int helpIconSize = 20;

    struct Params {
        QString message {};
        std::optional<QString> id {};
        std::optional<QIcon> icon {};
        int showDurationMs = 3000;
    };

    explicit AdvancedTooltip(Params params, QWidget* parent = nullptr);
    AdvancedTooltip(const QString& message, const std::optional<QString>& id = std::nullopt,
        int showDurationMs = 3000, QWidget* parent = nullptr);

    const QString& message() const { return params_.message; }
    // Whether a tap opened the tooltip.
    bool tooltipShown() const { return tooltipShown_; }

private:
    Params params_;
    bool tooltipShown_ = false;
};

} // namespace zentavo
