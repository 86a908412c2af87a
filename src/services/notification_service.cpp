#include "services/notification_service.h"

#include "cloud/firestore_provider.h"
#include "cloud/store_error.h"
#include "foundation/time_service.h"
#include "model/notification_entity.h"
#include "services/added_document.h"
#include "services/selected_ids_source.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {

const QString notificationServiceClassName = QStringLiteral("NotificationService");

} // namespace

const QString NotificationService::collectionName = QStringLiteral("notifications");
const QString NotificationService::noDeviceIdMessage
    = QStringLiteral("Error: unable to send notifications when device id is null");
const QString NotificationService::noDestinationMessage = QStringLiteral("Destination was not defined");

NotificationService::NotificationService(
    SelectedIdsSource& ids, FirestoreProvider& provider, TimeService& time, LogService& log)
    : ids_(ids)
    , time_(time)
    , log_(log)
    , collection_(provider.firestore(), collectionName)
{
}

QCoro::Task<Outcome<void>> NotificationService::sendNotification(
    const std::optional<QString>& deviceId, const QString& message, const Request& request)
{
    const QString failedPrecondition = QString::fromLatin1(StoreErrorCode::failedPrecondition);
    if (!deviceId)
        return ServiceWrites::ready(Error(failedPrecondition, noDeviceIdMessage));
    const std::optional<QString> destination
        = request.destination ? request.destination : ids_.accountId().currentValue();
    if (!destination)
        return ServiceWrites::ready(Error(failedPrecondition, noDestinationMessage));
    const NotificationEntity entity(NotificationEntity::Fields {
        .deviceId = *deviceId,
        .notifyAs = request.notifyAs,
        .destination = *destination,
        .message = message,
        .silentNotify = false,
        .sentAt = time_.now(),
        .status = request.status,
        .ttlSeconds = request.ttlSeconds,
    });
    return ServiceWrites::logged(AddedDocument::outcome(collection_.add(entity.toMap())), log_,
        notificationServiceClassName, QStringLiteral("sendNotification"));
}

} // namespace zentavo
