#pragma once

#include "foundation/document_map.h"

#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class DocumentDatabase;
class TimeService;

// The start-up side of the stay recorder. Recording runs on phones only; the desktop only
// checks the recorder's persisted anchor, the stay document it would go on extending.
class AvatarBreadcrumbService {
public:
    static constexpr qint64 anchorLifetimeMs = 86'400'000;

    AvatarBreadcrumbService(
        std::shared_ptr<DocumentDatabase> database, AppSharedPreferences& preferences, TimeService& time);

    // "accounts"/{accountId}/"avatar_location_breadcrumbs"/{docId} of a valid anchor.
    const std::optional<QString>& anchorDocumentPath() const { return anchorPath_; }

    // Valid when the selected avatar, device and account ids are all set and match the anchor,
    // the anchor holds "lat", "lon", "docId" and "confirmedAtMs", and it was confirmed at most
    // 24 hours before now.
    static bool isAnchorValid(const DocumentMap& anchor, const std::optional<QString>& avatarId,
        const std::optional<QString>& deviceId, const std::optional<QString>& accountId, qint64 nowMs);

private:
    std::shared_ptr<DocumentDatabase> database_;
    std::optional<QString> anchorPath_;
};

} // namespace zentavo
