#pragma once

#include "cloud/firebase_storage.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/storage_fault_injector.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace zentavo {

// The program's file storage over a folder in a temporary directory, signed in as the
// backend, with a fault injector; files to upload are written beside it.
struct LocalStorageFixture {
    LocalStorageFixture();

    std::shared_ptr<FirebaseStorage> storage() const { return provider->storage(); }
    // Writes a file in the temporary directory and gives its path.
    QString file(const QString& name, const QByteArray& bytes) const;
    // The stored object's metadata, or none when there is no such object.
    std::optional<StorageObjectMetadata> stored(const QString& path) const;

    QTemporaryDir dir;
    std::shared_ptr<StorageFaultInjector> faults = std::make_shared<StorageFaultInjector>();
    std::unique_ptr<FirebaseStorageProviderImpl> provider;
};

} // namespace zentavo
