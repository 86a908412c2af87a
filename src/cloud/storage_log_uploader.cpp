#include "cloud/storage_log_uploader.h"

#include "cloud/firebase_storage.h"
#include "cloud/firebase_storage_provider.h"
#include "cloud/storage_metadata.h"
#include "cloud/storage_upload_task.h"

namespace zentavo {

StorageLogUploader::StorageLogUploader(std::shared_ptr<const FirebaseStorageProvider> storage)
    : storage_(std::move(storage))
{
}

QCoro::Task<Outcome<void>> StorageLogUploader::putBytes(
    QString bucket, QString path, QByteArray bytes, QString contentType)
{
    const std::shared_ptr<FirebaseStorage> storage = storage_->storageFor(bucket);
    StorageMetadata metadata;
    metadata.contentType = contentType;
    const std::shared_ptr<StorageUploadTask> upload = storage->putData(path, std::move(bytes), metadata);
    const Outcome<StorageTaskSnapshot> stored = co_await upload->result();
    if (!stored)
        co_return stored.error();
    co_return Outcome<void>::success();
}

} // namespace zentavo
