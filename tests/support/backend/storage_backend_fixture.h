/*
 * Opens a local backend over a temporary folder and sets two ways to its files side by side: a
 * storage object that works directly on the backend's storage folder, and a fetch that sends an
 * address through the backend's route and waits for the reply. Both rest on the same bucket names
 * and endpoint. The constructor either completes this setup or ends the program.
 */
#pragma once

#include "backend/local_backend.h"
#include "backend/local_backend_route.h"
#include "cloud/firebase_storage.h"
#include "cloud/storage_buckets.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace zentavo {

// A local backend in a temporary folder with the storage of each bucket, reached the way the
// program reaches it: by download addresses through the backend's route.
class StorageBackendFixture {
public:
    // Settings with the storage endpoint and the three buckets; callers add their own keys.
    static DocumentMap settings()
    {
        // The constructor writes this endpoint out again for the backend and the storage context,
        // so the two texts must change together.
        return DocumentMap { { QStringLiteral("storageEndpoint"),
                                 QStringLiteral("http://127.0.0.1:8780/storage") },
            { QStringLiteral("firebase"),
                DocumentMap { { QStringLiteral("storageBucket"), QStringLiteral("pictures") },
                    { QStringLiteral("storageBucketLogs"), QStringLiteral("logs") },
                    { QStringLiteral("storageBucketShareDrive"), QStringLiteral("share") } } } };
    }

    StorageBackendFixture()
        : clock(1'767'358'245'000)
    {
        const StorageBuckets buckets = StorageBuckets::fromSettings(settings());
        const QUrl storage(QStringLiteral("http://127.0.0.1:8780/storage"));
        auto opened = LocalBackend::open(
            { dir.filePath("backend"), QUrl(QStringLiteral("http://127.0.0.1:8780/functions")),
                QUrl(QStringLiteral("http://127.0.0.1:8780/web")),
                QUrl(QStringLiteral("http://127.0.0.1:8780/auth")), storage, buckets });
        if (!opened.ok()) {
            qFatal("The local backend cannot be opened: %s", qPrintable(opened.error().toString()));
        }
        backend = opened.takeValue();
        route = std::make_unique<LocalBackendRoute>(*backend);
        FirebaseStorage::Context context;
        // Shares the backend's own storage folder, so what shareDrive stores is in the place the
        // backend serves from.
        context.folder = backend->storageFolder();
        context.buckets = std::make_shared<StorageBuckets>(buckets);
        context.endpoint = storage;
        shareDrive = std::make_shared<FirebaseStorage>(context, buckets.shareDrive);
    }

    Outcome<HttpReply> fetch(const QUrl& url) { return finish(route->get(url)); }

    // Destruction runs from the bottom up: the route goes before the backend it refers to, and the
    // backend before its folder is deleted.
    FakeClock clock;
    QTemporaryDir dir;
    std::unique_ptr<LocalBackend> backend;
    std::unique_ptr<LocalBackendRoute> route;
    std::shared_ptr<FirebaseStorage> shareDrive;
};

} // namespace zentavo
