#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>

namespace zentavo {

class DocumentDatabase;
class Outbox;
class TokenService;

// Delivers the requests of "notifications" the way this machine can: as mails in the
// outbox. A request for "account" goes to the account's managers, with one-off
// links to silence further notifications; one for a phone goes to "push:" and its
// token or topic. A request older than its ttlSeconds is dropped unsent. Either way
// the request is taken out of the collection in a store transaction before it is
// mailed, so no request is delivered twice (a crash between the two loses it).
class NotificationDelivery {
public:
    struct Context {
        std::shared_ptr<DocumentDatabase> store;
        Outbox& outbox;
        const TokenService& tokens;
        QUrl webBase;
    };

    static inline const QString collection = QStringLiteral("notifications");
    static inline const QString pushPrefix = QStringLiteral("push:");

    NotificationDelivery() = delete;

    // True when the request was mailed.
    [[nodiscard]] static QCoro::Task<Outcome<bool>> deliver(Context context, QString notificationId);
};

} // namespace zentavo
