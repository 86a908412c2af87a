#pragma once

#include <QPushButton>
#include <functional>
#include <optional>

namespace zentavo {

struct ButtonStylePair;

// A flat text button under a test id. Without a style it has only a rounded shape.
class TextButtonT : public QPushButton {
    Q_OBJECT

public:
    TextButtonT(const QString& id, const QString& text, std::function<void()> onPressed,
        const ButtonStylePair* style = nullptr, QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);

private:
    std::function<void()> onPressed_ {};
};

} // namespace zentavo
