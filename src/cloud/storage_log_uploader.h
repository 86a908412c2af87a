#pragma once

#include "foundation/log_uploader.h"

#include <memory>

namespace zentavo {

class FirebaseStorageProvider;

// Puts an uploaded log into its bucket through the file storage client.
class StorageLogUploader : public LogUploader {
public:
    explicit StorageLogUploader(std::shared_ptr<const FirebaseStorageProvider> storage);

    // Completes once the object is stored, or with the storage's failure.
    [[nodiscard]] QCoro::Task<Outcome<void>> putBytes(
        QString bucket, QString path, QByteArray bytes, QString contentType) override;

private:
    std::shared_ptr<const FirebaseStorageProvider> storage_;
};

} // namespace zentavo
