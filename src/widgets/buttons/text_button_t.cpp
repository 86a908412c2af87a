/*
 * A flat text button around one replaceable action, enabled only while that action is set.
 */
#include "widgets/buttons/text_button_t.h"

#include "widgets/buttons/button_styles.h"
#include "widgets/state/focus_ring.h"
#include "widgets/state/testable_wrapper.h"

namespace zentavo {

TextButtonT::TextButtonT(const QString& id, const QString& text, std::function<void()> onPressed,
    const ButtonStylePair* style, QWidget* parent)
    : QPushButton(text, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // The style is read here and its pointer not kept; null selects the built-in sheet.
    setStyleSheet(style
            ? style->styleSheet()
            : QStringLiteral("QPushButton { border: none; border-radius: 40px; padding: 8px 12px; "
                             "color: #008CEA; font-weight: bold; }"
                             "QPushButton:disabled { color: #9CA3AF; }"));
    setOnPressed(std::move(onPressed));
    // The handler reads onPressed_ at each click, so setOnPressed() can swap the action without a
    // new connection.
    connect(this, &QPushButton::clicked, this, [this] {
        if (onPressed_)
            onPressed_();
    });
    // Rounded as the kit's buttons are (a pill at most), seen only while Tab put the focus here.
    FocusRing::attach(this, ButtonStyle {}.radius);
    TestableWrapper::wrapTestable(this, id);
}

void TextButtonT::setOnPressed(std::function<void()> onPressed)
{
    onPressed_ = std::move(onPressed);
    // An empty function disables the button, which also brings in the built-in sheet's disabled
    // colour.
    setEnabled(static_cast<bool>(onPressed_));
}

} // namespace zentavo

#include "moc_text_button_t.cpp"
