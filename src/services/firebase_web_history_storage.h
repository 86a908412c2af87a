#pragma once

#include "services/web_history_storage.h"

#include <memory>

namespace zentavo {

class FirebaseStorage;

// The web-history chunks in the configured bucket of the file storage.
class FirebaseWebHistoryStorage final : public WebHistoryStorage {
public:
    explicit FirebaseWebHistoryStorage(std::shared_ptr<FirebaseStorage> storage);

    QCoro::Task<Outcome<WebHistoryListPage>> list(
        QString prefix, int pageSize, std::optional<QString> pageToken) override;
    QCoro::Task<Outcome<QByteArray>> download(QString path) override;

private:
    std::shared_ptr<FirebaseStorage> storage_;
};

} // namespace zentavo
