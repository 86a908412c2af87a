#pragma once

#include <QString>
#include <QToolButton>

#include <optional>

namespace zentavo {

// A small icon whose tooltip shows `message` for `showDurationMs`, opened by hovering or by
// a tap (the icon is the trigger).
class AdvancedTooltip : public QToolButton {
    Q_OBJECT
public:
    AdvancedTooltip(const QString& message, const std::optional<QString>& id = std::nullopt,
        int showDurationMs = 3000, QWidget* parent = nullptr);

private:
    QString message_;
    int showDurationMs_;
};

} // namespace zentavo
