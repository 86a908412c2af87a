#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace zentavo {

// What a start after repeated early ends may clear. The store on this machine is the
// family's only copy of its documents, so clearing empties only what can be fetched or built
// again (the cache folder: downloaded texts and pictures) and then checks the store file's
// integrity; a damaged file is reported, never replaced.
class StartupCaches {
public:
    StartupCaches() = delete;

    [[nodiscard]] static QCoro::Task<Outcome<void>> clear(QString cacheFolder, QString storeFile);
    // The cloud options the program needs: "apiKey", "appId", "messagingSenderId" and a
    // non-empty "projectId" in the settings' "firebase" map; without them no root is run.
    [[nodiscard]] static Outcome<void> checkCloudOptions(const DocumentMap& environment);
};

} // namespace zentavo
