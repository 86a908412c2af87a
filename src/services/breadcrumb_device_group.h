#pragma once

#include "model/avatar_breadcrumb.h"

#include <QList>
#include <QString>

namespace zentavo {

// One device's track of a child's stays, newest first.
struct BreadcrumbDeviceGroup {
    // Older stays shorter than this many whole minutes are not drawn.
    static constexpr qint64 minimumDisplayMinutes = 3;

    QString deviceId;
    QList<AvatarBreadcrumb> breadcrumbs;

    // The newest stay always, then every stay that lasted 3 whole minutes or more.
    QList<AvatarBreadcrumb> displayBreadcrumbs() const;

    bool operator==(const BreadcrumbDeviceGroup&) const = default;
};

} // namespace zentavo
