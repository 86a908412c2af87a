#pragma once

#include "cloud/principal.h"
#include "cloud/storage_list_options.h"
#include "cloud/storage_metadata.h"
#include "cloud/storage_object_metadata.h"
#include "cloud/storage_reference.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>

namespace zentavo {

class StorageFolder;
class StorageFaultInjector;
class StorageServerClient;
class StorageUploadTask;
struct StorageBuckets;
struct StorageListResult;

// The file storage client of one bucket, working on the storage folder of this
// machine, or on a family's server when the context names one. Every operation checks
// its path and the principal of the signed-in user against the storage's access rules
// (on a server, the server checks them again and decides).
class FirebaseStorage : public std::enable_shared_from_this<FirebaseStorage> {
public:
    // The principal the program's store handle currently carries.
    using PrincipalSource = std::function<Principal()>;
    // Bytes read from the source and reported as progress per step.
    static constexpr qint64 uploadStepBytes = 256 * 1024;

    struct Context {
        std::shared_ptr<StorageFolder> folder;
        std::shared_ptr<const StorageBuckets> buckets;
        // Where download addresses point: endpoint + "/v0/b/" + bucket + "/o/" + …
        QUrl endpoint;
        PrincipalSource principal;
        std::shared_ptr<StorageFaultInjector> faults;
        // The family's server that holds the objects; none: `folder` holds them.
        std::shared_ptr<StorageServerClient> server = {};
    };

    FirebaseStorage(Context context, QString bucket);
    ~FirebaseStorage();

    const QString& bucket() const { return bucket_; }
    const Context& context() const { return context_; }
    StorageFaultInjector& faults() const { return *context_.faults; }

    // A place in this bucket; "" is the root.
    StorageReference ref(const QString& path = {});

    // The address of an object made from its path alone, with no token; it serves
    // only the public picture folders of the default bucket.
    QString publicDownloadUrl(const QString& path) const;
    // The address of an object with its download token.
    QString downloadUrl(const QString& path, const QString& token) const;

    // The operations of StorageReference.
    std::shared_ptr<StorageUploadTask> putData(
        const QString& path, QByteArray bytes, StorageMetadata metadata);
    std::shared_ptr<StorageUploadTask> putFile(
        const QString& path, QString localFilePath, StorageMetadata metadata);
    [[nodiscard]] QCoro::Task<Outcome<QByteArray>> getData(QString path, qint64 maxBytes);
    [[nodiscard]] QCoro::Task<Outcome<StorageListResult>> list(QString path, StorageListOptions options);
    [[nodiscard]] QCoro::Task<Outcome<StorageListResult>> listAll(QString path);
    [[nodiscard]] QCoro::Task<Outcome<StorageObjectMetadata>> getMetadata(QString path);
    [[nodiscard]] QCoro::Task<Outcome<StorageObjectMetadata>> updateMetadata(
        QString path, StorageMetadata changes);
    [[nodiscard]] QCoro::Task<Outcome<QString>> getDownloadURL(QString path);
    [[nodiscard]] QCoro::Task<Outcome<void>> deleteObject(QString path);

private:
    enum class Access { Read, Write };

    // The checked path, or the refusal ("invalid-argument", "unauthorized").
    [[nodiscard]] Outcome<QString> allowed(const QString& path, Access access) const;
    QCoro::Task<void> runUpload(std::shared_ptr<StorageUploadTask> task, QString path,
        std::function<Outcome<QByteArray>()> source, StorageMetadata metadata);
    Principal principal() const;

    Context context_;
    QString bucket_;
};

} // namespace zentavo
