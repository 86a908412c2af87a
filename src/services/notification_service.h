#pragma once

#include "cloud/collection_reference.h"
#include "foundation/outcome.h"
#include "model/notification_notify_as.h"
#include "model/notification_status.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace zentavo {

class FirestoreProvider;
class LogService;
class SelectedIdsSource;
class TimeService;

// Asks the backend to push a message to a family's parents or to one phone by adding a request
// to "notifications"; delivering it is the backend's work. The program never reads these
// documents back.
class NotificationService {
public:
    static const QString collectionName;
    static const QString noDeviceIdMessage;
    static const QString noDestinationMessage;

    NotificationService(
        SelectedIdsSource& ids, FirestoreProvider& provider, TimeService& time, LogService& log);

    struct Request {
        // Without one, the selected account.
        std::optional<QString> destination {};
        NotificationNotifyAs notifyAs = NotificationNotifyAs::ACCOUNT;
        NotificationStatus status = NotificationStatus::PENDING;
        qint64 ttlSeconds = 60;
    };

    // The pending outcome of the request's write, handed back at once. Without a device id, or
    // without a destination and a selected account, nothing is written and the outcome is the
    // refusal, whose message is noDeviceIdMessage or noDestinationMessage. A failed write is
    // logged and is the outcome.
    [[nodiscard]] QCoro::Task<Outcome<void>> sendNotification(
        const std::optional<QString>& deviceId, const QString& message, const Request& request);
    [[nodiscard]] QCoro::Task<Outcome<void>> sendNotification(
        const std::optional<QString>& deviceId, const QString& message)
    {
        return sendNotification(deviceId, message, Request {});
    }

private:
    SelectedIdsSource& ids_;
    TimeService& time_;
    LogService& log_;
    CollectionReference collection_;
};

} // namespace zentavo
