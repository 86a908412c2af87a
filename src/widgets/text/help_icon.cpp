/*
 * Makes an AdvancedTooltip button and swaps its stock look for the kit's help icon.
 */
#include "widgets/text/help_icon.h"

#include "widgets/text/advanced_tooltip.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"

namespace zentavo {

AdvancedTooltip* makeHelpIcon(const QString& message, QWidget* parent)
{
    auto* help = new AdvancedTooltip(message, std::nullopt, 3000, parent);
    help->setObjectName(QStringLiteral("help_icon"));
    help->setText(QString());
    help->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The constructor has already set an icon, an icon size and a style sheet, so these calls must
    // follow it to take effect.
    help->setIcon(KitIcons::icon(KitIcons::Kind::Help, KitPalette::color(KitPalette::accentBlue), 20));
    help->setIconSize(QSize(20, 20));
    help->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    return help;
}

} // namespace zentavo
