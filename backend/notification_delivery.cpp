/*
 * Turns one stored notification request into mails. The request is first taken out of the store in
 * a transaction, and everything after that works from the copy the transaction returned: a stale
 * request is dropped, the addresses are picked, and the outbox gets one mail per address. The
 * result is true once a mail was accepted, false when there was nothing to send, and an error when
 * the store or the outbox failed.
 */
#include "backend/notification_delivery.h"

#include "backend/account_managers.h"
#include "backend/email_action_function_handler.h"
#include "backend/outbox.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "foundation/clock_source.h"
#include "model/record_reading.h"

namespace zentavo {

QCoro::Task<Outcome<bool>> NotificationDelivery::deliver(Context context, QString notificationId)
{
    const std::shared_ptr<DocumentDatabase> store = context.store;
    const DocumentReference request = store->collection(collection).doc(notificationId);
    // Read and removal share one transaction, so of two calls for the same id one gets the data
    // and the other finds no document. The snapshot was read before the removal and still holds
    // the fields.
    const std::function<QCoro::Task<Outcome<DocumentMap>>(Transaction&)> body
        = [request](Transaction& tx) -> QCoro::Task<Outcome<DocumentMap>> {
        const Outcome<DocumentSnapshot> snapshot = co_await tx.get(request);
        if (!snapshot.ok()) {
            co_return snapshot.error();
        }
        if (snapshot.value().exists()) {
            tx.remove(request);
        }
        co_return snapshot.value().data();
    };
    QCoro::Task<Outcome<DocumentMap>> run = store->runTransaction<DocumentMap>(body);
    const Outcome<DocumentMap> taken = co_await std::move(run);
    if (!taken.ok()) {
        co_return taken.error();
    }
    const DocumentMap& data = taken.value();
    // An empty map stands for a request that is gone or has no fields; neither counts as an error.
    if (data.isEmpty()) {
        co_return false;
    }
    const qint64 now = ClockSource::instance().nowMs();
    const DocumentValue sentAt = data.value(QStringLiteral("sentAt"));
    const DocumentValue ttl = data.value(QStringLiteral("ttlSeconds"));
    // The lifetime falls back to 60 seconds when ttlSeconds is not a number. A value of 300 gives
    // 300,000 ms; a fraction of a second is cut off.
    const qint64 ttlMs = (ttl.isNumber() ? static_cast<qint64>(ttl.toNumber()) : 60) * 1000;
    // A request exactly at its limit still goes out, and one without a timestamp in sentAt does
    // not expire.
    if (sentAt.isTimestamp() && now - sentAt.toTimestamp().toMillisecondsSinceEpoch() > ttlMs) {
        co_return false;
    }
    const QString notifyAs = RecordReading::textOrEmpty(data, QStringLiteral("notifyAs"));
    const QString destination = RecordReading::textOrEmpty(data, QStringLiteral("destination"));
    const QString deviceId = RecordReading::textOrEmpty(data, QStringLiteral("deviceId"));
    const QString message = RecordReading::textOrEmpty(data, QStringLiteral("message"));
    const bool urgent = RecordReading::textOrEmpty(data, QStringLiteral("status")) == QLatin1String("asap");

    QStringList addresses;
    if (notifyAs == QLatin1String("account")) {
        addresses = co_await AccountManagers::managerEmails(store, destination);
    } else if (!destination.isEmpty()) {
        addresses = { pushPrefix + destination };
    }
    bool sent = false;
    for (const QString& address : addresses) {
        Outbox::Mail mail;
        mail.to = address;
        mail.subject = urgent ? QStringLiteral("Zentavo: urgent") : QStringLiteral("Zentavo");
        mail.text = message;
        // A push address gets the bare message. For a mail address the order of the two actions
        // matters, because first() is offered as the hour and last() as the five hours.
        if (!address.startsWith(pushPrefix)) {
            for (const QString& action : { QStringLiteral("snooze1"), QStringLiteral("snooze2") }) {
                mail.links.append(EmailActionFunctionHandler::link(
                    context.tokens, context.webBase, action, address, deviceId, now));
            }
            mail.text += QStringLiteral("\n\nNo more notifications for an hour: ") + mail.links.first()
                + QStringLiteral("\nFor five hours: ") + mail.links.last();
        }
        const Outcome<void> mailed = context.outbox.send(mail);
        if (!mailed.ok()) {
            co_return mailed.error();
        }
        sent = true;
    }
    co_return sent;
}

} // namespace zentavo
