#include "foundation/app_constants.h"

#include "foundation/loc_key.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

} // namespace

QStringList AppConstants::DAYS_FULL_MODES()
{
    return { _loc(QStringLiteral("monday")).text(), _loc(QStringLiteral("tuesday")).text(),
        _loc(QStringLiteral("wednesday")).text(), _loc(QStringLiteral("thursday")).text(),
        _loc(QStringLiteral("friday")).text(), _loc(QStringLiteral("saturday")).text(),
        _loc(QStringLiteral("sunday")).text() };
}

double AppConstants::MAX_DESKTOP_POPUP_CONTENT_HEIGHT(double windowHeight, bool isNavBar)
{
    return windowHeight * (isNavBar ? 0.57 : 0.7);
}

} // namespace zentavo
