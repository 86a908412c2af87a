#include "widgets/buttons/elevated_button_t.h"

#include "widgets/buttons/button_styles.h"
#include "widgets/state/focus_ring.h"
#include "widgets/state/testable_wrapper.h"

namespace zentavo {

ElevatedButtonT::ElevatedButtonT(const std::optional<QString>& id, const QString& text,
    std::function<void()> onPressed, std::optional<ButtonStyle> style, QWidget* parent)
    : QPushButton(text, parent)
{
    ButtonStylePair pair;
    if (style)
        static_cast<ButtonStyle&>(pair) = *style;
    else {
        pair.padding = std::nullopt;
        pair.elevation = std::nullopt;
        pair.shrinkTapTarget = false;
    }
    look_ = pair.resolved();
    setStyleSheet(pair.styleSheet());
    setMinimumSize(baseTheme().buttonDefaults().minimumSize);
    ButtonStyles::applyElevation(this, *look_.elevation);
    setCursor(Qt::PointingHandCursor);
    setOnPressed(std::move(onPressed));
    connect(this, &QPushButton::clicked, this, [this] {
        if (onPressed_)
            onPressed_();
    });
    // Rounded as the kit's buttons are (a pill at most), seen only while Tab put the focus here.
    FocusRing::attach(this, ButtonStyle {}.radius);
    TestableWrapper::wrapTestable(this, id);
}

void ElevatedButtonT::setOnPressed(std::function<void()> onPressed)
{
    onPressed_ = std::move(onPressed);
    setEnabled(static_cast<bool>(onPressed_));
}

} // namespace zentavo

#include "moc_elevated_button_t.cpp"
