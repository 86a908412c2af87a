#pragma once

#include "foundation/stream.h"
#include "model/avatar_breadcrumb.h"
#include "services/breadcrumb_device_group.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class LogService;
class SelectedIdsSource;
class Timestamp;

// The children's stays for the parent's maps ("accounts"/{account}/"avatar_location_breadcrumbs"),
// and their split into one track per device.
class AvatarLocationService {
public:
    AvatarLocationService(
        std::shared_ptr<DocumentDatabase> database, SelectedIdsSource& ids, LogService& log);

    // The avatar's stays ending at or after the moment, newest end first; errors are logged and
    // passed on. None without an account.
    std::optional<Stream<QList<AvatarBreadcrumb>>> avatarBreadcrumbs(
        const QString& avatarId, const Timestamp& since);
    // The avatar's latest stay by start, or none; errors passed on unlogged. None without an
    // account.
    std::optional<Stream<std::optional<AvatarBreadcrumb>>> lastAvatarBreadcrumb(const QString& avatarId);

    // One track per device: the device whose track covers the longest distance first, with
    // the other devices' stays that fit into it; then the others' leftovers.
    static QList<BreadcrumbDeviceGroup> splitBreadcrumbsByDevice(const QList<AvatarBreadcrumb>& breadcrumbs);

private:
    std::shared_ptr<DocumentDatabase> database_;
    SelectedIdsSource& ids_;
    LogService& log_;
};

} // namespace zentavo
