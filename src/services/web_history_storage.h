#pragma once

#include "foundation/outcome.h"
#include "services/web_history_list_page.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace zentavo {

// Where the web-history chunks are read from: the file storage's bucket in the program, an
// in-memory folder in tests and benchmarks.
class WebHistoryStorage {
public:
    // The largest chunk file, compressed.
    static constexpr qint64 maxChunkBytes = 1'048'576;

    virtual ~WebHistoryStorage() = default;

    // One page of the objects directly in `prefix` (a folder path ending in "/").
    [[nodiscard]] virtual QCoro::Task<Outcome<WebHistoryListPage>> list(
        QString prefix, int pageSize, std::optional<QString> pageToken)
        = 0;
    // The object's bytes; a failure when it is missing or holds more than maxChunkBytes.
    [[nodiscard]] virtual QCoro::Task<Outcome<QByteArray>> download(QString path) = 0;
};

} // namespace zentavo
