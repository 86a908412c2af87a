/*
 * Draws a tool button entirely by itself from a Params value that is set once, in the constructor.
 * Each paint asks the look methods for the fill, border, corners, padding and tint, and these
 * settle which source wins: for the fill and border the style comes before the variant, while for
 * the padding and icon colour the caller's own value comes before the style. Sizes follow the same
 * path, since sizeHint() builds on padding() and the highlight builds on sizeHint(). A click goes
 * through handlePressed(), which opens the tooltip bubble first where that applies and then runs
 * the caller's action.
 */
#include "widgets/buttons/zt_icon_button.h"

#include <QEvent>

#include "widgets/overlay/tool_tip_bubble.h"
#include "widgets/state/focus_ring.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zentavo {

ZtIconButton::ZtIconButton(Params params, QWidget* parent)
    : QToolButton(parent)
    , params_(std::move(params))
{
    setIcon(params_.icon);
    setIconSize(QSize(params_.iconSize, params_.iconSize));
    setAutoRaise(true);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // With the tooltip opening on tap the hover tooltip is left unset, so the same text does not
    // come up in two ways.
    if (params_.tooltip && !params_.tooltip->isEmpty() && !showsTooltipOnTap())
        setToolTip(*params_.tooltip);
    // A tap trigger with an empty tooltip does not count, so such a button without an action is
    // disabled.
    setEnabled(params_.onPressed || showsTooltipOnTap());
    // An icon says nothing to a screen reader; its name comes from the caller or the tooltip.
    if (params_.accessibleName && !params_.accessibleName->isEmpty())
        setAccessibleName(*params_.accessibleName);
    else if (params_.tooltip && !params_.tooltip->isEmpty())
        setAccessibleName(*params_.tooltip);
    setFocusPolicy(Qt::TabFocus);
    // cornerRadius() reads params_, which the initialiser list has already filled. The ring gets
    // the radius before the clamp that paintEvent applies.
    FocusRing::attach(this, cornerRadius());
    if (params_.constraints) {
        setMinimumSize(params_.constraints->minimum);
        setMaximumSize(params_.constraints->maximum);
    }
    connect(this, &QToolButton::clicked, this, &ZtIconButton::handlePressed);
    TestableWrapper::wrapTestable(this, params_.id);
}

bool ZtIconButton::showsTooltipOnTap() const
{
    return params_.triggerMode == TriggerMode::tap && params_.tooltip && !params_.tooltip->isEmpty();
}

QColor ZtIconButton::fillColour() const
{
    if (params_.style && params_.style->fill.isValid())
        return params_.style->fill;
    if (params_.variant == Variant::filled)
        return baseTheme().colorScheme().primary;
    return QColor(Qt::transparent);
}

std::optional<QColor> ZtIconButton::borderColour() const
{
    if (params_.style && params_.style->border)
        return params_.style->border;
    if (params_.variant == Variant::outlined) {
        QColor outline = baseTheme().colorScheme().onSurface;
        outline.setAlphaF(0.2f);
        return outline;
    }
    return std::nullopt;
}

double ZtIconButton::cornerRadius() const
{
    // 100 stands for "fully round": paintEvent cuts it to half the shorter side. A 40 by 40 button
    // has a 39 by 39 box and so a radius of 19.5, a circle.
    return params_.style ? params_.style->radius : 100;
}

QMargins ZtIconButton::padding() const
{
    // The caller's padding wins even when it is zero. A style's all-zero margins count as unset
    // and fall through to the default.
    if (params_.padding)
        return *params_.padding;
    if (params_.style && params_.style->padding && !params_.style->padding->isNull())
        return *params_.style->padding;
    return QMargins(defaultPadding, defaultPadding, defaultPadding, defaultPadding);
}

QColor ZtIconButton::iconColour() const
{
    if (params_.color)
        return *params_.color;
    if (params_.style && params_.style->foreground.isValid())
        return params_.style->foreground;
    // An invalid colour is the signal to paint the icon untinted.
    return QColor();
}

double ZtIconButton::splashRadius() const
{
    if (params_.splashRadius)
        return *params_.splashRadius;
    // Taken from the hint, not the actual size: a 24 icon with 8 on each side gives 40 by 40 and a
    // radius of 20.
    const QSize size = sizeHint();
    return std::min(size.width(), size.height()) / 2.0;
}

QSize ZtIconButton::sizeHint() const
{
    const QMargins pad = padding();
    QSize size(params_.iconSize + pad.left() + pad.right(), params_.iconSize + pad.top() + pad.bottom());
    // The maximum is applied last, so it wins if the two limits conflict.
    if (params_.constraints)
        size = size.expandedTo(params_.constraints->minimum).boundedTo(params_.constraints->maximum);
    return size;
}

QSize ZtIconButton::minimumSizeHint() const
{
    // The same as the preferred size, so a layout short of room does not squeeze the padding away.
    return sizeHint();
}

bool ZtIconButton::event(QEvent* event)
{
    // A tooltip set after construction names the button too, unless the caller named it.
    if (event->type() == QEvent::ToolTipChange
        && !(params_.accessibleName && !params_.accessibleName->isEmpty()))
        setAccessibleName(toolTip());
    // The base class still has to see the event after the name is updated.
    return QToolButton::event(event);
}

void ZtIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side keeps the one-pixel outline inside the widget, where it
    // would otherwise be cut at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(cornerRadius(), std::min(box.width(), box.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    QColor fill = fillColour();
    // A disabled button keeps 40% of its fill's opacity; a transparent fill has nothing to fade.
    if (!isEnabled() && fill.alpha() > 0)
        fill.setAlphaF(fill.alphaF() * 0.4f);
    painter.fillPath(shape, fill);
    // No brush is set yet at this point, so drawPath strokes the outline without filling over the
    // shape.
    if (const std::optional<QColor> border = borderColour()) {
        painter.setPen(QPen(*border, 1));
        painter.drawPath(shape);
    }
    // The highlight under the pointer and while pressed, in the icon's colour.
    if (isEnabled() && (underMouse() || isDown())) {
        QColor overlay = iconColour().isValid() ? iconColour() : baseTheme().colorScheme().onSurface;
        // Pressed wins over hovered, as the pointer is usually over the button in both cases.
        overlay.setAlphaF(isDown() ? 0.12f : 0.08f);
        const double splash = splashRadius();
        painter.setPen(Qt::NoPen);
        painter.setBrush(overlay);
        painter.drawEllipse(QRectF(rect()).center(), splash, splash);
    }
    const QMargins pad = padding();
    const QRect inner = rect().marginsRemoved(pad);
    // The icon shrinks when the button is smaller than its hint: at 32 by 32 with padding 8 only
    // 16 remains for a 24 icon.
    const int side = std::min({ params_.iconSize, inner.width(), inner.height() });
    // The button's icon as set now (an owner may swap it: play and stop).
    QPixmap pixmap = icon().pixmap(QSize(side, side), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (pixmap.isNull())
        return;
    if (const QColor colour = iconColour(); colour.isValid()) {
        QPainter tint(&pixmap);
        // SourceIn keeps the pixmap's transparency and replaces its colours, so the glyph's shape
        // survives. Only this local pixmap changes, not the button's icon.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), colour);
    }
    // The pixmap's size is in device pixels: 48 at a ratio of 2 is drawn 24 wide, and centring
    // needs that second figure.
    const QSizeF shown = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    const QPointF centre = QRectF(inner).center();
    painter.drawPixmap(QPointF(centre.x() - shown.width() / 2, centre.y() - shown.height() / 2), pixmap);
}

void ZtIconButton::handlePressed()
{
    if (showsTooltipOnTap()) {
        tooltipShown_ = true;
        ToolTipBubble::show(this, mapToGlobal(rect().bottomLeft()), *params_.tooltip);
    }
    // The action comes last, so nothing here touches the button after the caller's code has run.
    if (params_.onPressed)
        params_.onPressed();
}

} // namespace zentavo

#include "moc_zt_icon_button.cpp"
