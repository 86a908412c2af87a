/*
 * Carries out uploads, downloads, listings and metadata work for one bucket, on the server client
 * when the context has one and otherwise on the local folder. Each operation first passes
 * allowed(), and the checked path it returns, not the caller's text, goes to the backend. Uploads,
 * downloads and listings then ask the fault injector for a planned error. putData() and putFile()
 * return a task at once, and runUpload() reports into it from later turns of the event loop. The
 * object must be owned by a std::shared_ptr, because ref() and runUpload() call
 * shared_from_this().
 */
#include "cloud/firebase_storage.h"

#include "cloud/clock_delay.h"
#include "cloud/storage_access_rules.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_error_codes.h"
#include "cloud/storage_fault_injector.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_list_result.h"
#include "cloud/storage_path.h"
#include "cloud/storage_server_client.h"
#include "cloud/storage_upload_task.h"

#include <QCoreApplication>
#include <QFile>

#include <coroutine>

namespace zentavo {

namespace {

// Resumes on a later turn of the event loop, so a caller can attach to a task
// before it reports anything and a long upload never holds the loop.
struct NextEventLoopTurn {
    // Never ready, so that each co_await really suspends and goes through the queue.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        // The coroutine goes on in the thread of the application object, which must exist when
        // this is awaited.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle]() { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept { }
};

Error canceledError()
{
    return Error(storage_error::canceled, QStringLiteral("The upload was cancelled"));
}

} // namespace

FirebaseStorage::FirebaseStorage(Context context, QString bucket)
    : context_(std::move(context))
    , bucket_(std::move(bucket))
{
    // faults and buckets are dereferenced without a check later on, so null ones are replaced
    // here. folder gets no default: a context without a server has to bring one.
    if (!context_.faults) {
        context_.faults = std::make_shared<StorageFaultInjector>();
    }
    if (!context_.buckets) {
        context_.buckets = std::make_shared<StorageBuckets>();
    }
}

FirebaseStorage::~FirebaseStorage() = default;

StorageReference FirebaseStorage::ref(const QString& path)
{
    return StorageReference(shared_from_this(), path);
}

QString FirebaseStorage::publicDownloadUrl(const QString& path) const
{
    QString base = context_.endpoint.toString(QUrl::FullyEncoded);
    // Without this an endpoint ending in "/" would give "//v0/b/" in the address.
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base + QStringLiteral("/v0/b/") + bucket_ + QStringLiteral("/o/")
        + storage_path::encodeComponent(path) + QStringLiteral("?alt=media");
}

QString FirebaseStorage::downloadUrl(const QString& path, const QString& token) const
{
    // Joined with "&" because the public address already ends in a query. The token is
    // percent-encoded so that its characters cannot split the query: "a+b" becomes "a%2Bb".
    return publicDownloadUrl(path) + QStringLiteral("&token=")
        + QString::fromLatin1(QUrl::toPercentEncoding(token));
}

Principal FirebaseStorage::principal() const
{
    // Asked anew for each operation, so a sign-in or sign-out counts from the next one on. Without
    // a source everybody is treated as signed out.
    return context_.principal ? context_.principal() : Principal::signedOut();
}

Outcome<QString> FirebaseStorage::allowed(const QString& path, Access access) const
{
    // The path and the bucket name are validated before the rules see them, so a malformed path
    // gives "invalid-argument" whoever asks, and the rules judge the same checked form that the
    // backend receives.
    const std::optional<QString> checked = storage_path::checked(path);
    if (!checked || !storage_path::isBucketName(bucket_)) {
        return Error(storage_error::invalidArgument, QStringLiteral("Refused storage path"), path);
    }
    const StorageAccessRules rules(*context_.buckets);
    const Principal who = principal();
    const bool ok = access == Access::Read ? rules.mayRead(who, bucket_, *checked)
                                           : rules.mayWrite(who, bucket_, *checked);
    if (!ok) {
        return Error(
            storage_error::unauthorized, QStringLiteral("Not allowed to use this storage path"), path);
    }
    return *checked;
}

std::shared_ptr<StorageUploadTask> FirebaseStorage::putData(
    const QString& path, QByteArray bytes, StorageMetadata metadata)
{
    auto task = std::make_shared<StorageUploadTask>();
    // A QCoro task starts at once and runs on after its handle is dropped. runUpload() suspends
    // before it reports anything, so the caller has the task in hand before the first progress or
    // result.
    runUpload(
        task, path, [bytes = std::move(bytes)]() -> Outcome<QByteArray> { return bytes; },
        std::move(metadata));
    return task;
}

std::shared_ptr<StorageUploadTask> FirebaseStorage::putFile(
    const QString& path, QString localFilePath, StorageMetadata metadata)
{
    auto task = std::make_shared<StorageUploadTask>();
    runUpload(
        task, path,
        [localFilePath = std::move(localFilePath)]() -> Outcome<QByteArray> {
            // Runs when runUpload() calls the source, not inside putFile(). The file must
            // therefore still exist on that later turn, and one that cannot be opened fails the
            // task and not the call.
            QFile file(localFilePath);
            if (!file.open(QIODevice::ReadOnly)) {
                return Error(storage_error::unknown, QStringLiteral("File to upload cannot be read"),
                    file.errorString());
            }
            return file.readAll();
        },
        std::move(metadata));
    return task;
}

QCoro::Task<void> FirebaseStorage::runUpload(std::shared_ptr<StorageUploadTask> task, QString path,
    std::function<Outcome<QByteArray>()> source, StorageMetadata metadata)
{
    // Keeps this object alive across the waits below, even if the caller lets go of its last
    // reference during the upload.
    const std::shared_ptr<FirebaseStorage> self = shared_from_this();
    co_await NextEventLoopTurn {};
    const auto fail = [&task](Error error) { task->finish(std::move(error)); };

    if (task->isCancelRequested()) {
        co_return fail(canceledError());
    }
    // Access is judged on this later turn, with the principal of that moment and not the one at
    // the time of the call.
    const Outcome<QString> checked = allowed(path, Access::Write);
    if (!checked.ok()) {
        co_return fail(checked.error());
    }
    // Taken only after the access check, so a refused upload does not use up a planned fault.
    if (std::optional<Error> fault = context_.faults->take(StorageFaultInjector::Operation::Upload)) {
        co_return fail(*fault);
    }
    Outcome<QByteArray> bytes = source();
    if (!bytes.ok()) {
        co_return fail(bytes.error());
    }
    const qint64 total = bytes.value().size();
    // The bytes are already in memory and nothing is stored yet; the loop only reports progress
    // and gives cancelling a chance. For 600000 bytes it reports 262144, 524288 and 600000. An
    // empty upload skips the loop, reports no progress and is still stored.
    for (qint64 done = 0; done < total;) {
        done = std::min(total, done + uploadStepBytes);
        task->reportProgress(done, total);
        if (const qint64 delay = context_.faults->uploadStepDelay(); delay > 0) {
            co_await ClockDelay { delay };
        } else {
            co_await NextEventLoopTurn {};
        }
        // The check after the last step is the final one. Once storing has begun, a cancel request
        // is not looked at again, and before that a cancelled upload has written nothing.
        if (task->isCancelRequested()) {
            co_return fail(canceledError());
        }
    }
    // A starting value that both branches overwrite.
    Outcome<StorageObjectMetadata> stored = Error(storage_error::unknown, QStringLiteral("Not stored"));
    if (context_.server) {
        // Gives the bytes away, which is why the final snapshot uses the total worked out earlier.
        stored = co_await context_.server->upload(
            bucket_, checked.value(), bytes.takeValue(), std::move(metadata));
    } else {
        stored = context_.folder->write(bucket_, checked.value(), bytes.value(), metadata);
    }
    if (!stored.ok()) {
        co_return fail(stored.error());
    }
    task->finish(
        StorageTaskSnapshot { StorageTaskSnapshot::State::Success, total, total, stored.takeValue() });
}

QCoro::Task<Outcome<QByteArray>> FirebaseStorage::getData(QString path, qint64 maxBytes)
{
    const Outcome<QString> checked = allowed(path, Access::Read);
    if (!checked.ok()) {
        co_return checked.error();
    }
    if (std::optional<Error> fault = context_.faults->take(StorageFaultInjector::Operation::Download)) {
        co_return *fault;
    }
    // Zero is refused as well as negative caps, and only after the access check and the planned
    // fault, so those errors come first.
    if (maxBytes <= 0) {
        co_return Error(storage_error::invalidArgument, QStringLiteral("The download cap must be positive"));
    }
    if (context_.server) {
        co_return co_await context_.server->download(bucket_, checked.value(), maxBytes);
    }
    co_return context_.folder->read(bucket_, checked.value(), maxBytes);
}

QCoro::Task<Outcome<StorageListResult>> FirebaseStorage::list(QString path, StorageListOptions options)
{
    const Outcome<QString> checked = allowed(path, Access::Read);
    if (!checked.ok()) {
        co_return checked.error();
    }
    if (std::optional<Error> fault = context_.faults->take(StorageFaultInjector::Operation::List)) {
        co_return *fault;
    }
    Outcome<StorageFolder::Page> page = Error(storage_error::unknown, QStringLiteral("Not listed"));
    if (context_.server) {
        page
            = co_await context_.server->list(bucket_, checked.value(), options.maxResults, options.pageToken);
    } else {
        page = context_.folder->list(bucket_, checked.value(), options.maxResults, options.pageToken);
    }
    if (!page.ok()) {
        co_return page.error();
    }
    StorageListResult result;
    // The backend returns plain paths; ref() turns them into references that share ownership of
    // this object.
    for (const QString& prefix : page.value().prefixes) {
        result.prefixes << ref(prefix);
    }
    for (const QString& item : page.value().items) {
        result.items << ref(item);
    }
    result.nextPageToken = page.value().nextPageToken;
    co_return result;
}

QCoro::Task<Outcome<StorageListResult>> FirebaseStorage::listAll(QString path)
{
    // Follows the page tokens until a page comes without one. Each page goes through list(), so
    // access and planned faults are checked again every time, and an error on a later page
    // discards what was gathered before it.
    StorageListResult all;
    StorageListOptions options { StorageFolder::maxPageSize, std::nullopt };
    do {
        Outcome<StorageListResult> page = co_await list(path, options);
        if (!page.ok()) {
            co_return page.error();
        }
        all.prefixes += page.value().prefixes;
        all.items += page.value().items;
        options.pageToken = page.value().nextPageToken;
    } while (options.pageToken);
    co_return all;
}

QCoro::Task<Outcome<StorageObjectMetadata>> FirebaseStorage::getMetadata(QString path)
{
    // Unlike getData() and list(), this does not ask the fault injector; nor do the methods below.
    const Outcome<QString> checked = allowed(path, Access::Read);
    if (!checked.ok()) {
        co_return checked.error();
    }
    if (context_.server) {
        co_return co_await context_.server->metadata(bucket_, checked.value());
    }
    co_return context_.folder->metadata(bucket_, checked.value());
}

QCoro::Task<Outcome<StorageObjectMetadata>> FirebaseStorage::updateMetadata(
    QString path, StorageMetadata changes)
{
    // Changing metadata needs write access, while reading it needs only read access.
    const Outcome<QString> checked = allowed(path, Access::Write);
    if (!checked.ok()) {
        co_return checked.error();
    }
    if (context_.server) {
        co_return co_await context_.server->updateMetadata(bucket_, checked.value(), std::move(changes));
    }
    co_return context_.folder->updateMetadata(bucket_, checked.value(), changes);
}

QCoro::Task<Outcome<QString>> FirebaseStorage::getDownloadURL(QString path)
{
    const Outcome<QString> checked = allowed(path, Access::Read);
    if (!checked.ok()) {
        co_return checked.error();
    }
    // The address needs the object's download token, which is part of its metadata, so a failed
    // metadata read is returned in place of an address.
    Outcome<StorageObjectMetadata> metadata = Error(storage_error::unknown, QStringLiteral("Not read"));
    if (context_.server) {
        metadata = co_await context_.server->metadata(bucket_, checked.value());
    } else {
        metadata = context_.folder->metadata(bucket_, checked.value());
    }
    if (!metadata.ok()) {
        co_return metadata.error();
    }
    co_return downloadUrl(checked.value(), metadata.value().downloadToken);
}

QCoro::Task<Outcome<void>> FirebaseStorage::deleteObject(QString path)
{
    // Deleting is judged by the same write rule as uploading.
    const Outcome<QString> checked = allowed(path, Access::Write);
    if (!checked.ok()) {
        co_return checked.error();
    }
    if (context_.server) {
        co_return co_await context_.server->remove(bucket_, checked.value());
    }
    co_return context_.folder->remove(bucket_, checked.value());
}

} // namespace zentavo
