/*
 * Appends each published value to the list of its kind, without merging repeats or dropping empty
 * values. Order is kept within a list; nothing records how calls of different kinds were
 * interleaved.
 */
#pragma once

#include "services/selected_ids_writer.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// Keeps what sign-in and device registration publish, in order, for tests to read back.
class RecordingIdsWriter final : public SelectedIdsWriter {
public:
    void publishAuthUid(std::optional<QString> uid) override { authUids.append(uid); }
    void publishAccountId(std::optional<QString> id) override { accountIds.append(id); }
    void publishLoggedAccountId(std::optional<QString> id) override { loggedAccountIds.append(id); }
    void publishSuspendedAccountId(std::optional<QString> id) override { suspendedAccountIds.append(id); }
    void publishIsSuperAdmin(bool isSuperAdmin) override { superAdminFlags.append(isSuperAdmin); }
    void publishDeviceId(std::optional<QString> id) override { deviceIds.append(id); }

    // An entry without a value means that the id was published as absent, while an empty list
    // means that nothing was published at all.
    QList<std::optional<QString>> authUids;
    QList<std::optional<QString>> accountIds;
    QList<std::optional<QString>> loggedAccountIds;
    QList<std::optional<QString>> suspendedAccountIds;
    QList<bool> superAdminFlags;
    QList<std::optional<QString>> deviceIds;
};

} // namespace zentavo
