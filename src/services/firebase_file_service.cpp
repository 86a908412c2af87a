#include "services/firebase_file_service.h"

#include "cloud/firebase_storage.h"
#include "cloud/storage_upload_task.h"
#include "foundation/file_chooser.h"

#include <QFileInfo>

namespace zentavo {

FirebaseFileService::FirebaseFileService(
    std::shared_ptr<FirebaseStorage> storage, FileChooser& chooser, ContentTypeOf contentTypeOf)
    : storage_(std::move(storage))
    , chooser_(chooser)
    , contentTypeOf_(std::move(contentTypeOf))
{
}

QCoro::Task<Outcome<QList<FireFile>>> FirebaseFileService::listAll(std::optional<QString> path)
{
    Outcome<QList<FireFile>> listed = co_await FireFile::listFolder(storage_->ref(path.value_or(QString())));
    if (!listed)
        co_return listed;
    QList<FireFile> children = listed.takeValue();
    // The browser's way up is not a child.
    children.removeIf([](const FireFile& entry) { return entry.proteced(); });
    co_return children;
}

QCoro::Task<Outcome<QList<FireFile>>> FirebaseFileService::listFolder(std::optional<FireFile> folder)
{
    co_return co_await FireFile::listFolder(getReference(folder));
}

StorageReference FirebaseFileService::getReference(const std::optional<FireFile>& folder) const
{
    return folder ? folder->reference() : storage_->ref();
}

QCoro::Task<Outcome<void>> FirebaseFileService::createFolder(std::optional<FireFile> folder, QString name)
{
    const StorageReference placeholder
        = getReference(folder).child(name + QLatin1Char('/') + placeholderName);
    const Outcome<StorageTaskSnapshot> written = co_await placeholder.putString(placeholderText)->result();
    if (!written)
        co_return written.error();
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> FirebaseFileService::uploadToFolder(
    std::optional<FireFile> folder, Report onError, Report onStart, Report onDone)
{
    const std::optional<QString> picked = co_await chooser_.openFile(QString(), QString());
    if (!picked) {
        if (onError)
            onError(notUploadedText);
        co_return Error(QStringLiteral("cancelled"), notUploadedText);
    }
    const QString name = QFileInfo(*picked).fileName();
    if (onStart)
        onStart(name);
    const StorageReference target = getReference(folder).child(name);
    const Outcome<StorageTaskSnapshot> stored
        = co_await target.putFile(*picked, getMetadata(name.toLower()).value_or(StorageMetadata {}))
              ->result();
    if (!stored) {
        if (onError)
            onError(stored.error().message());
        co_return stored.error();
    }
    if (onDone)
        onDone(name);
    co_return Outcome<void>::success();
}

std::optional<StorageMetadata> FirebaseFileService::getMetadata(const QString& fileName) const
{
    const std::optional<QString> type = contentTypeOf_ ? contentTypeOf_(fileName) : std::nullopt;
    if (!type)
        return std::nullopt;
    StorageMetadata metadata;
    metadata.contentType = *type;
    return metadata;
}

QCoro::Task<Outcome<void>> FirebaseFileService::remove(FireFile file)
{
    if (file.proteced())
        co_return Outcome<void>::success();
    co_return co_await file.reference().deleteObject();
}

QCoro::Task<Outcome<void>> FirebaseFileService::deleteFolder(FireFile folder)
{
    if (folder.proteced())
        co_return Outcome<void>::success();
    const Outcome<QList<FireFile>> children = co_await listAll(folder.fullPath());
    if (!children)
        co_return children.error();
    for (const FireFile& child : children.value()) {
        if (child.proteced())
            continue;
        // Each removal its own statement: GCC 12 mishandles a co_await inside a conditional.
        Outcome<void> removed;
        if (child.isFolder())
            removed = co_await deleteFolder(child);
        else
            removed = co_await remove(child);
        if (!removed)
            co_return removed;
    }
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<StorageObjectMetadata>> FirebaseFileService::readMetadata(FireFile file)
{
    co_return co_await file.reference().getMetadata();
}

QCoro::Task<Outcome<StorageObjectMetadata>> FirebaseFileService::setContentType(
    FireFile file, QString contentType)
{
    StorageMetadata changes;
    changes.contentType = contentType;
    co_return co_await file.reference().updateMetadata(changes);
}

QString FirebaseFileService::downloadHost() const
{
    QString host = storage_->context().endpoint.toString(QUrl::FullyEncoded | QUrl::RemoveScheme);
    while (host.startsWith(QLatin1Char('/')))
        host.remove(0, 1);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString FirebaseFileService::googleUrlToZentavo(const QString& url) const
{
    QString result = url;
    const QString prefix = downloadHost() + QStringLiteral("/v0/b/");
    if (const qsizetype at = result.indexOf(prefix); at >= 0)
        result.remove(at, prefix.size());
    if (const qsizetype at = result.indexOf(QStringLiteral("/o/")); at >= 0)
        result.replace(at, 3, QStringLiteral("/"));
    if (const qsizetype at = result.indexOf(QStringLiteral("?alt=")); at >= 0)
        result.truncate(at);
    return result;
}

} // namespace zentavo
