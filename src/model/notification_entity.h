#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"
#include "model/notification_notify_as.h"
#include "model/notification_status.h"

#include <QString>

namespace zentavo {

// A request for a remote notification, added as a new document to "notifications"; the
// backend delivers it. Written only.
class NotificationEntity {
public:
    struct Fields {
        QString deviceId {};
        NotificationNotifyAs notifyAs = NotificationNotifyAs::ACCOUNT;
        // An account id for ACCOUNT; a device's push token, or its topic, for the phones.
        QString destination {};
        QString message {};
        bool silentNotify = false;
        Timestamp sentAt {};
        NotificationStatus status = NotificationStatus::PENDING;
        qint64 ttlSeconds = 60;
    };

    explicit NotificationEntity(Fields fields);

    // The document, enumerations as their lower-case names.
    DocumentMap toMap() const;

    const Fields& fields() const { return fields_; }

private:
    Fields fields_;
};

} // namespace zentavo
