/*
 * Stores and reads the application records of devices and looks up the facts of Android packages.
 * Device paths go through deviceApplications, and when it gives none the caller picks the answer:
 * an error for the upload, an empty list for a single read, an ended stream for the live list. The
 * package lookups share androidCache_, the only state that changes after construction; the single
 * lookup is a batch lookup of one id.
 */
#include "services/application_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider.h"
#include "foundation/log_service.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

#include <exception>
#include <vector>

namespace zentavo {

namespace {

const QString applicationServiceClassName = QStringLiteral("ApplicationService");

// An id becomes one segment of a document path, so an empty id, or one with a slash such as "a/b",
// would point somewhere else in the store.
bool isUsableId(const QString& id)
{
    return !id.isEmpty() && !id.contains(QLatin1Char('/'));
}

} // namespace

// The collection is taken from database_, so that member has to stay declared ahead of
// deviceCollection_.
ApplicationService::ApplicationService(FirestoreProvider& provider, LogService& log)
    : database_(provider.firestore())
    , log_(log)
    , deviceCollection_(database_->collection(QStringLiteral("devices")))
{
}

std::optional<CollectionReference> ApplicationService::deviceApplications(
    const QString& deviceId, const QString& name) const
{
    if (!isUsableId(deviceId)) {
        return std::nullopt;
    }
    return deviceCollection_.doc(deviceId).collection(name);
}

QCoro::Task<Outcome<void>> ApplicationService::uploadDesktopApplicationsNew(
    QList<DesktopApplication> applications, QString deviceId)
{
    const QString methodName = QStringLiteral("uploadDesktopApplicationsNew");
    const std::optional<CollectionReference> target
        = deviceApplications(deviceId, QStringLiteral("applications"));
    if (!target) {
        // An unusable device id is an error here, unlike in readOnce: an empty success would look
        // like a finished upload.
        const Error error = StoreError::make(
            QString::fromLatin1(StoreErrorCode::invalidArgument), QStringLiteral("No device id"), deviceId);
        log_.error(error.message(), ServiceWrites::logInfo(applicationServiceClassName, methodName));
        co_return error;
    }
    // QCoro tasks start running when they are created, so each commit is under way as soon as it
    // is in this list.
    std::vector<QCoro::Task<Outcome<void>>> commits;
    WriteBatch batch = database_->batch();
    for (const DesktopApplication& application : applications) {
        batch.set(target->doc(application.id()), application.toMapNew());
        // A full batch is committed and replaced at once. 1000 applications give two batches of
        // 490 here and leave 20 for the check after the loop; 980 leave nothing, so no empty batch
        // is sent.
        if (batch.size() == batchSize) {
            commits.push_back(
                ServiceWrites::logged(batch.commit(), log_, applicationServiceClassName, methodName));
            batch = database_->batch();
        }
    }
    if (batch.size() > 0) {
        commits.push_back(
            ServiceWrites::logged(batch.commit(), log_, applicationServiceClassName, methodName));
    }
    Outcome<void> result;
    // Every commit is awaited, even after a failure, so the method does not return with writes
    // still open. The failure kept is the first in batch order, not necessarily the first in time.
    for (QCoro::Task<Outcome<void>>& commit : commits) {
        const Outcome<void> committed = co_await std::move(commit);
        if (result.ok() && !committed.ok()) {
            result = committed;
        }
    }
    co_return result;
}

Stream<QList<DesktopApplication>> ApplicationService::desktopApplicationsStream(const QString& deviceId) const
{
    const std::optional<CollectionReference> source
        = deviceApplications(deviceId, QStringLiteral("applications"));
    // An unusable device id goes in as an absent query. Where live gives no stream the caller
    // still gets one, already ended.
    return RecordStream::live<DesktopApplication>(
        QStringLiteral("ApplicationService.desktopApplicationsStream"),
        source ? std::optional<Query>(*source) : std::nullopt,
        [](const DocumentSnapshot& document) { return DesktopApplication::fromJson(document.data()); },
        { &log_, applicationServiceClassName, QStringLiteral("desktopApplicationsStream"), false })
        .value_or(Stream<QList<DesktopApplication>>::closed());
}

// The body behind both single reads; they differ in the collection name and the read function. The
// parameters are taken by value because the coroutine goes on after the calling method has
// returned.
template <class T, class Read>
QCoro::Task<Outcome<QList<T>>> ApplicationService::readOnce(
    QString deviceId, QString name, QString methodName, Read read)
{
    const RecordStream::Context context { &log_, applicationServiceClassName, methodName, false };
    const std::optional<CollectionReference> source = deviceApplications(deviceId, name);
    if (!source) {
        log_.error(
            QStringLiteral("No device id"), ServiceWrites::logInfo(applicationServiceClassName, methodName));
        co_return QList<T>();
    }
    const Outcome<QuerySnapshot> snapshot = co_await FirestoreListenerTracker::trackFuture(
        applicationServiceClassName + QLatin1Char('.') + methodName, source->get());
    if (!snapshot.ok()) {
        co_return snapshot.error();
    }
    co_return RecordStream::records<T>(snapshot.value(), read, context);
}

QCoro::Task<Outcome<QList<Application>>> ApplicationService::desktopApplicationsFuture(QString deviceId)
{
    // The lambda holds its own copy of the device id, since it runs only once the documents have
    // arrived.
    return readOnce<Application>(deviceId, QStringLiteral("applications"),
        QStringLiteral("desktopApplicationsFuture"), [deviceId](const DocumentSnapshot& document) {
            return Application::fromDocumentSnapshot(document.id(), document.data(), deviceId);
        });
}

QCoro::Task<Outcome<QList<MobileApplication>>> ApplicationService::mobileApplicationsFuture(QString deviceId)
{
    return readOnce<MobileApplication>(deviceId, QStringLiteral("mobile_applications"),
        QStringLiteral("mobileApplicationsFuture"), [deviceId](const DocumentSnapshot& document) {
            return MobileApplication::fromJson(document.data(), deviceId);
        });
}

QCoro::Task<QHash<QString, AndroidAppInfo>> ApplicationService::androidAppsInfoFuture(QStringList packageIds)
{
    const QString methodName = QStringLiteral("androidAppsInfoFuture");
    QHash<QString, AndroidAppInfo> result;
    DocumentList missing;
    packageIds.removeDuplicates();
    // Splits the ids into those answered from the cache and those to ask for. An id that is
    // neither cached nor usable is dropped without a log entry and is simply absent from the
    // result.
    for (const QString& id : packageIds) {
        const auto cached = androidCache_.constFind(id);
        if (cached != androidCache_.constEnd()) {
            result.insert(id, *cached);
        } else if (isUsableId(id)) {
            missing.append(id);
        }
    }
    if (missing.isEmpty()) {
        co_return result;
    }
    const CollectionReference catalogue = database_->collection(QStringLiteral("android_apps"));
    // Every slice is asked at once, then the answers are taken in slice order.
    std::vector<QCoro::Task<Outcome<QuerySnapshot>>> reads;
    // 65 missing ids give slices of 30, 30 and 5; mid cuts the last one short at the end of the
    // list.
    for (qsizetype start = 0; start < missing.size(); start += catalogueSliceSize) {
        reads.push_back(
            FirestoreListenerTracker::trackFuture(applicationServiceClassName + QLatin1Char('.') + methodName,
                catalogue
                    .whereDocumentId(QueryOperator::In, DocumentValue(missing.mid(start, catalogueSliceSize)))
                    .get()));
    }
    for (QCoro::Task<Outcome<QuerySnapshot>>& read : reads) {
        const Outcome<QuerySnapshot> snapshot = co_await std::move(read);
        // Only this slice is lost; the packages of the other slices still reach the caller.
        if (!snapshot.ok()) {
            log_.error(
                snapshot.error().message(), ServiceWrites::logInfo(applicationServiceClassName, methodName));
            continue;
        }
        for (const DocumentSnapshot& document : snapshot.value().documents()) {
            // Caught per document, so one unreadable record does not cost the rest of its slice.
            // Only records that were read enter the cache, so an id the catalogue did not return
            // is asked for again on the next call.
            try {
                const AndroidAppInfo info = AndroidAppInfo::fromJson(document.id(), document.data());
                androidCache_.insert(document.id(), info);
                result.insert(document.id(), info);
            } catch (const std::exception& e) {
                log_.error(QString::fromUtf8(e.what()),
                    ServiceWrites::logInfo(applicationServiceClassName, methodName));
            }
        }
    }
    co_return result;
}

QCoro::Task<std::optional<AndroidAppInfo>> ApplicationService::androidAppInfoFuture(QString packageId)
{
    QStringList ids;
    ids.append(packageId);
    const QHash<QString, AndroidAppInfo> found = co_await androidAppsInfoFuture(std::move(ids));
    const auto entry = found.constFind(packageId);
    if (entry == found.constEnd()) {
        // Covers an unknown package and a failed read alike; the caller cannot tell them apart.
        co_return std::nullopt;
    }
    co_return *entry;
}

} // namespace zentavo
