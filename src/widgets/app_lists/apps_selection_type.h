#pragma once

#include "foundation/platform_enum.h"

#include <QColor>
#include <QString>

namespace zentavo {

// Whether a mode's app list blocks or allows the apps in it; decides the picker's title and
// accent colour.
enum class AppsSelectionType { RESTRICT_APPS, ALLOW_APPS };

namespace AppsSelection {
// The picker's title with the platform's name filled in.
QString title(AppsSelectionType type, PlatformEnum platform);
// The same with the name given (the family's PCs may run Linux under the Windows platform).
QString title(AppsSelectionType type, const QString& platformName);
QColor colour(AppsSelectionType type);
} // namespace AppsSelection

} // namespace zentavo
