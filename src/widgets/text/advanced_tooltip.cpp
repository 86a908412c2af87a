/*
 * A flat tool button that serves as the trigger of its own tooltip. The constructor sets up the
 * look, registers the hover tooltip and connects the click, which shows the same text at once in a
 * bubble below the button.
 */
#include "widgets/text/advanced_tooltip.h"

#include "widgets/layout/ui_extension.h"
#include "widgets/overlay/tool_tip_bubble.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/theme/material_icon_font.h"

namespace zentavo {

AdvancedTooltip::AdvancedTooltip(Params params, QWidget* parent)
    : QToolButton(parent)
    , params_(std::move(params))
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0px; }"));
    // The stock icon is drawn at half opacity; an icon given in the parameters is used as it
    // comes.
    QColor help = QColor::fromRgba(0xFF212537);
    help.setAlphaF(0.5f);
    setIcon(params_.icon.value_or(MaterialIconFont::icon(MaterialGlyph::helpOutline, help, helpIconSize)));
    setIconSize(QSize(helpIconSize, helpIconSize));
    UIExtension::wrapSimpleTooltip(this, params_.message);
    setToolTipDuration(params_.showDurationMs);
    connect(this, &QToolButton::clicked, this, [this] {
        // Set by the first click and not cleared when the bubble closes; hovering leaves it false.
        tooltipShown_ = true;
        ToolTipBubble::show(this, mapToGlobal(rect().bottomLeft()), toolTip(), params_.showDurationMs);
    });
    TestableWrapper::wrapTestable(this, params_.id);
}

AdvancedTooltip::AdvancedTooltip(
    const QString& message, const std::optional<QString>& id, int showDurationMs, QWidget* parent)
    : AdvancedTooltip(Params { .message = message, .id = id, .showDurationMs = showDurationMs }, parent)
{
}

} // namespace zentavo

#include "moc_advanced_tooltip.cpp"
