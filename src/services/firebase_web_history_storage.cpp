#include "services/firebase_web_history_storage.h"

#include "cloud/firebase_storage.h"
#include "cloud/storage_list_result.h"

namespace zentavo {

FirebaseWebHistoryStorage::FirebaseWebHistoryStorage(std::shared_ptr<FirebaseStorage> storage)
    : storage_(std::move(storage))
{
}

QCoro::Task<Outcome<WebHistoryListPage>> FirebaseWebHistoryStorage::list(
    QString prefix, int pageSize, std::optional<QString> pageToken)
{
    const StorageReference folder = storage_->ref(prefix);
    const StorageListOptions options { .maxResults = pageSize, .pageToken = std::move(pageToken) };
    QCoro::Task<Outcome<StorageListResult>> listing = folder.list(options);
    Outcome<StorageListResult> listed = co_await std::move(listing);
    if (!listed.ok())
        co_return listed.error();
    WebHistoryListPage page;
    page.nextPageToken = listed.value().nextPageToken;
    for (const StorageReference& item : listed.value().items)
        page.paths.append(item.fullPath());
    co_return page;
}

QCoro::Task<Outcome<QByteArray>> FirebaseWebHistoryStorage::download(QString path)
{
    const StorageReference object = storage_->ref(path);
    co_return co_await object.getData(maxChunkBytes);
}

} // namespace zentavo
