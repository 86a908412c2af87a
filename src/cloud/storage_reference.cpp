#include "cloud/storage_reference.h"

#include "cloud/firebase_storage.h"
#include "cloud/storage_list_result.h"
#include "cloud/storage_path.h"
#include "cloud/storage_upload_task.h"

namespace zentavo {

StorageReference::StorageReference(std::shared_ptr<FirebaseStorage> storage, QString fullPath)
    : storage_(std::move(storage))
    , fullPath_(std::move(fullPath))
{
    while (fullPath_.endsWith(QLatin1Char('/'))) {
        fullPath_.chop(1);
    }
}

QString StorageReference::bucket() const
{
    return storage_->bucket();
}

QString StorageReference::name() const
{
    return storage_path::name(fullPath_);
}

std::optional<StorageReference> StorageReference::parent() const
{
    const std::optional<QString> path = storage_path::parent(fullPath_);
    if (!path) {
        return std::nullopt;
    }
    return StorageReference(storage_, *path);
}

StorageReference StorageReference::root() const
{
    return StorageReference(storage_, QString());
}

StorageReference StorageReference::child(const QString& path) const
{
    return StorageReference(storage_, storage_path::join(fullPath_, path));
}

std::shared_ptr<StorageUploadTask> StorageReference::putData(QByteArray bytes, StorageMetadata metadata) const
{
    return storage_->putData(fullPath_, std::move(bytes), std::move(metadata));
}

std::shared_ptr<StorageUploadTask> StorageReference::putString(
    const QString& text, StorageMetadata metadata) const
{
    return storage_->putData(fullPath_, text.toUtf8(), std::move(metadata));
}

std::shared_ptr<StorageUploadTask> StorageReference::putFile(
    QString localFilePath, StorageMetadata metadata) const
{
    return storage_->putFile(fullPath_, std::move(localFilePath), std::move(metadata));
}

QCoro::Task<Outcome<QByteArray>> StorageReference::getData(qint64 maxBytes) const
{
    return storage_->getData(fullPath_, maxBytes);
}

QCoro::Task<Outcome<StorageListResult>> StorageReference::list(StorageListOptions options) const
{
    return storage_->list(fullPath_, std::move(options));
}

QCoro::Task<Outcome<StorageListResult>> StorageReference::listAll() const
{
    return storage_->listAll(fullPath_);
}

QCoro::Task<Outcome<StorageObjectMetadata>> StorageReference::getMetadata() const
{
    return storage_->getMetadata(fullPath_);
}

QCoro::Task<Outcome<StorageObjectMetadata>> StorageReference::updateMetadata(StorageMetadata changes) const
{
    return storage_->updateMetadata(fullPath_, std::move(changes));
}

QCoro::Task<Outcome<QString>> StorageReference::getDownloadURL() const
{
    return storage_->getDownloadURL(fullPath_);
}

QCoro::Task<Outcome<void>> StorageReference::deleteObject() const
{
    return storage_->deleteObject(fullPath_);
}

bool StorageReference::operator==(const StorageReference& other) const
{
    return fullPath_ == other.fullPath_ && bucket() == other.bucket();
}

} // namespace zentavo
