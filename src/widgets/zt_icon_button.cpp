/*
 * Builds a tool button from its parameters and answers clicks. A click first shows the tooltip, if
 * it is set to open on tap, and then runs the action if there is one, so both can happen in one
 * click.
 */
#include "widgets/zt_icon_button.h"

#include "widgets/testable_wrapper.h"

#include <QToolTip>

namespace zentavo {

ZtIconButton::ZtIconButton(Params params, QWidget* parent)
    : QToolButton(parent)
    , params_(std::move(params))
{
    setIcon(params_.icon);
    setIconSize(QSize(params_.iconSize, params_.iconSize));
    setAutoRaise(params_.variant == Variant::standard);
    setCursor(Qt::PointingHandCursor);
    if (params_.variant == Variant::standard)
        setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 4px; }"));
    // A tooltip that opens on tap is not also set as the hover tooltip.
    if (params_.tooltip && !params_.tooltip->isEmpty() && !showsTooltipOnTap())
        setToolTip(*params_.tooltip);
    setEnabled(params_.onPressed || showsTooltipOnTap());
    connect(this, &QToolButton::clicked, this, &ZtIconButton::handlePressed);
    TestableWrapper::wrapTestable(this, params_.id);
}

bool ZtIconButton::showsTooltipOnTap() const
{
    return params_.triggerMode == TriggerMode::tap && params_.tooltip && !params_.tooltip->isEmpty();
}

void ZtIconButton::handlePressed()
{
    if (showsTooltipOnTap()) {
        tooltipShown_ = true;
        QToolTip::showText(mapToGlobal(rect().bottomLeft()), *params_.tooltip, this);
    }
    // The button may be enabled for its tooltip alone, and calling an empty std::function throws.
    if (params_.onPressed)
        params_.onPressed();
}

} // namespace zentavo
