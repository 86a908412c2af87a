#pragma once

#include <QString>

#include <memory>

namespace zentavo {

class FirebaseStorage;

// The handle to file storage that the root provider creates once and hands to the
// services that read and write files.
class FirebaseStorageProvider {
public:
    virtual ~FirebaseStorageProvider() = default;

    // The client of the default bucket ("firebase"/"storageBucket" of the settings).
    virtual std::shared_ptr<FirebaseStorage> storage() const = 0;
    // The client of a named bucket (the logs bucket, the shared-drive bucket).
    virtual std::shared_ptr<FirebaseStorage> storageFor(const QString& bucket) const = 0;
};

} // namespace zentavo
