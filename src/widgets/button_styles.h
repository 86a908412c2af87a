#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace zentavo {

// One button look: the button's shape and colours and its label's text style.
struct ButtonStylePair {
    QColor fill {};
    QColor disabledFill {};
    std::optional<QColor> border {}; // 1 px
    double radius = 100;
    QColor labelColour {};
    double labelSize = 14;
    QString labelFont = QStringLiteral("NunitoBold");

    // A style sheet for a QAbstractButton subclass.
    QString styleSheet() const;
    bool operator==(const ButtonStylePair&) const = default;
};

// The named button looks. Each named pair is made once and shared; CUSTOM_OUTLINED makes a
// new one on each call.
class ButtonStyles {
public:
    ButtonStyles() = delete;
    static const ButtonStylePair& PRIMARY();
    static const ButtonStylePair& PRIMARY_DEFAULT();
    static const ButtonStylePair& PRIMARY_WHITE();
    static const ButtonStylePair& PRIMARY_GREEN();
    static const ButtonStylePair& PRIMARY_OUTLINED();
    static const ButtonStylePair& SECONDARY();
    // The amber call to action.
    static const ButtonStylePair& TERTIARY();
    static const ButtonStylePair& PINK();
    static const ButtonStylePair& WARNING();
    static const ButtonStylePair& DANGER();
    static const ButtonStylePair& DANGER_OUTLINED();
    static const ButtonStylePair& GREEN();
    static const ButtonStylePair& SYSTEM_ERROR();
    static ButtonStylePair CUSTOM_OUTLINED(const QColor& colour);
};

} // namespace zentavo
