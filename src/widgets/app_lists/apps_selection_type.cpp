#include "widgets/app_lists/apps_selection_type.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "widgets/theme/kit_palette.h"

namespace zentavo::AppsSelection {

QString title(AppsSelectionType type, PlatformEnum platform)
{
    return title(type, zentavo::title(platform));
}

QString title(AppsSelectionType type, const QString& platformName)
{
    const QString key = type == AppsSelectionType::RESTRICT_APPS
        ? QStringLiteral("select_restricted_apps_dialog_title")
        : QStringLiteral("select_allowed_apps_dialog_title");
    return StringExtensions::inject(LocKey(QStringLiteral("mode_apps"), key).text(), platformName);
}

QColor colour(AppsSelectionType type)
{
    return KitPalette::color(
        type == AppsSelectionType::RESTRICT_APPS ? KitPalette::errorRed : KitPalette::accentBlue);
}

} // namespace zentavo::AppsSelection
