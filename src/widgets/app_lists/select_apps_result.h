#pragma once

#include "model/app_identifier.h"
#include "model/manual_app.h"

#include <QList>
#include <QMetaType>

namespace zentavo {

// What the select-apps dialog hands back on "apply": the chosen entries, one per app, in the
// order they were chosen, and the manual apps of the platform.
struct SelectAppsResult {
    QList<AppIdentifier> apps {};
    QList<ManualApp> manualApps {};
};

} // namespace zentavo

Q_DECLARE_METATYPE(zentavo::SelectAppsResult)
