#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/release_notification.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace zentavo {

class FirestoreProvider;
class LogService;

// The release notifications of the staff console ("release_notification"). Only staff may
// write them; the store's access rules refuse anyone else and the refusal comes back as the
// write's outcome.
class ReleaseNotificationService {
public:
    static const QString collectionName;

    ReleaseNotificationService(FirestoreProvider& provider, LogService& log);

    // All notifications by platform id. An unreadable notification is left out and logged; a
    // failed query is logged and dropped, and the stream goes on.
    Stream<QList<ReleaseNotification>> releaseNotificationsStream() const;

    // Each write's pending outcome; a failure is also logged.
    [[nodiscard]] QCoro::Task<Outcome<void>> add(const ReleaseNotification& notification) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const QString& id, const DocumentMap& fields) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QString& id) const;

private:
    LogService& log_;
    CollectionReference releaseNotificationCollection_;
};

} // namespace zentavo
