#pragma once

#include "cloud/firebase_storage.h"
#include "cloud/firebase_storage_provider.h"

#include <QHash>

namespace zentavo {

// Gives one storage client per bucket, all on the same storage folder, principal
// and fault plan. Start-up builds it from the settings (the embedded default).
class FirebaseStorageProviderImpl : public FirebaseStorageProvider {
public:
    // The default bucket is the context's buckets.defaultBucket.
    explicit FirebaseStorageProviderImpl(FirebaseStorage::Context context);

    std::shared_ptr<FirebaseStorage> storage() const override;
    std::shared_ptr<FirebaseStorage> storageFor(const QString& bucket) const override;

    StorageFaultInjector& faults() const { return *context_.faults; }

private:
    FirebaseStorage::Context context_;
    mutable QHash<QString, std::shared_ptr<FirebaseStorage>> clients_;
};

} // namespace zentavo
