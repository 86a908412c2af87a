#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class Query;

// What a device's document says of its last session ("lastSessionInfo": finished, illegally,
// updatedAt) and of who used it last ("lastSignedAvatarId", "lastSignedUserId"), kept from the
// newest session written for the device (by its last update). The devices screens read them;
// the programs themselves only write sessions.
//
// A running session is written every tick, so the summary is not: it is written when something
// a device shows would change (the session finished or not, allowed or not, another session or
// child), and a running session's last update only once it is refreshMs newer than the stored
// one, which keeps the device "in use" while it ticks, or once the session went quiet, so the
// time shown since then is exact. A manual session names no user: it is the device's last
// session, but leaves who signed in last as it was.
class DeviceSessionSummary {
public:
    static constexpr qint64 refreshMs = 60'000;

    DeviceSessionSummary() = delete;

    // The newest session of a device in one family.
    static Query newestSessionOf(
        const std::shared_ptr<DocumentDatabase>& store, const QString& accountId, const QString& deviceId);
    // The fields to update on a device's document (`device`, its data) for its newest session
    // (`session`, its data), or nothing when nothing shown would change or the session cannot be
    // read.
    static std::optional<DocumentMap> changes(
        const DocumentMap& device, const DocumentMap& session, qint64 nowMs);
    // Brings the device's summary in line with its newest session in any of its families, in
    // one transaction; a device without sessions keeps what it holds. True when written.
    [[nodiscard]] static QCoro::Task<Outcome<bool>> keep(
        std::shared_ptr<DocumentDatabase> store, QString deviceId);
};

} // namespace zentavo
