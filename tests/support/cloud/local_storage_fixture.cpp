/*
 * Builds the storage provider over a temporary folder with admin rights, and offers short ways to
 * make an upload file and to look up a stored object.
 */
#include "support/cloud/local_storage_fixture.h"

#include "cloud/storage_buckets.h"
#include "cloud/storage_folder.h"
#include "support/foundation/finish_task.h"

#include <QFile>

namespace zentavo {

LocalStorageFixture::LocalStorageFixture()
{
    FirebaseStorage::Context context;
    context.folder = std::make_shared<StorageFolder>(dir.filePath(QStringLiteral("storage")));
    context.buckets = std::make_shared<StorageBuckets>(
        StorageBuckets { QStringLiteral("main"), QStringLiteral("logs"), QStringLiteral("share") });
    context.endpoint = QUrl(QStringLiteral("http://127.0.0.1:8780/storage"));
    context.principal = [] { return Principal::admin(); };
    // The same injector the test holds, so faults set on it later reach this provider.
    context.faults = faults;
    provider = std::make_unique<FirebaseStorageProviderImpl>(context);
}

QString LocalStorageFixture::file(const QString& name, const QByteArray& bytes) const
{
    const QString path = dir.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write the test file");
    out.write(bytes);
    // The file is closed as the function returns, so its bytes are written out before the caller
    // uses the path.
    return path;
}

std::optional<StorageObjectMetadata> LocalStorageFixture::stored(const QString& path) const
{
    const Outcome<StorageObjectMetadata> metadata = finish(storage()->ref(path).getMetadata());
    // Any error gives no value, and its reason is dropped.
    if (!metadata.ok())
        return std::nullopt;
    return metadata.value();
}

} // namespace zentavo
