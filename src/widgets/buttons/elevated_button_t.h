#pragma once

#include "widgets/buttons/button_styles.h"

#include <QPushButton>
#include <functional>
#include <optional>

namespace zentavo {

// A filled button under a test id: `style` (typically ButtonStyles::<NAME>().first()), else the
// kit's default button. Without an action it is disabled.
class ElevatedButtonT : public QPushButton {
    Q_OBJECT

public:
    ElevatedButtonT(const std::optional<QString>& id, const QString& text, std::function<void()> onPressed,
        std::optional<ButtonStyle> style = std::nullopt, QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    // The look in effect, every unset part resolved.
    const ButtonStylePair& look() const { return look_; }

private:
    std::function<void()> onPressed_ {};
    ButtonStylePair look_;
};

} // namespace zentavo
