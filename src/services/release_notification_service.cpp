/*
 * Lists and changes release notifications in one Firestore collection. The live list goes through
 * RecordStream, which reads each delivery and logs what it leaves out, while the writes go through
 * ServiceWrites, which logs a failure and still returns the outcome.
 */
#include "services/release_notification_service.h"

#include "cloud/firestore_provider.h"
#include "foundation/log_service.h"
#include "services/added_document.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {

const QString releaseNotificationServiceClassName = QStringLiteral("ReleaseNotificationService");

} // namespace

const QString ReleaseNotificationService::collectionName = QStringLiteral("release_notification");

ReleaseNotificationService::ReleaseNotificationService(FirestoreProvider& provider, LogService& log)
    : log_(log)
    , releaseNotificationCollection_(provider.firestore(), collectionName)
{
}

// The final true makes RecordStream log stream errors instead of passing them on, so a listener
// gets no sign of a failed query and keeps whatever it last received. A query that could not be
// built gives a default stream.
Stream<QList<ReleaseNotification>> ReleaseNotificationService::releaseNotificationsStream() const
{
    const QString methodName = QStringLiteral("releaseNotificationsStream");
    return RecordStream::live<ReleaseNotification>(
        releaseNotificationServiceClassName + QLatin1Char('.') + methodName,
        releaseNotificationCollection_.orderBy(QStringLiteral("platformId")),
        [](const DocumentSnapshot& document) {
            // An exception thrown here costs just this one document, since RecordStream catches it
            // inside its loop.
            return ReleaseNotification::fromDocumentSnapshot(document.id(), document.data());
        },
        RecordStream::Context { &log_, releaseNotificationServiceClassName, methodName, true })
        .value_or(Stream<QList<ReleaseNotification>>());
}

// The store chooses the new document's id, but the caller learns only whether the write succeeded,
// as Outcome<void> carries no id.
QCoro::Task<Outcome<void>> ReleaseNotificationService::add(const ReleaseNotification& notification) const
{
    return ServiceWrites::logged(
        AddedDocument::outcome(releaseNotificationCollection_.add(notification.forRequest())), log_,
        releaseNotificationServiceClassName, QStringLiteral("add"));
}

// Fields not named in `fields` keep their stored values; an id without a document is a failure.
QCoro::Task<Outcome<void>> ReleaseNotificationService::update(
    const QString& id, const DocumentMap& fields) const
{
    return ServiceWrites::logged(releaseNotificationCollection_.doc(id).update(fields), log_,
        releaseNotificationServiceClassName, QStringLiteral("update"));
}

QCoro::Task<Outcome<void>> ReleaseNotificationService::remove(const QString& id) const
{
    return ServiceWrites::logged(releaseNotificationCollection_.doc(id).remove(), log_,
        releaseNotificationServiceClassName, QStringLiteral("delete"));
}

} // namespace zentavo
