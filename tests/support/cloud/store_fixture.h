#pragma once

#include "cloud/document_database.h"
#include "cloud/sqlite_document_store.h"
#include "support/foundation/wait_until.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace zentavo {

// A document store on a file in a temporary folder, with an admin handle, for tests.
class StoreFixture {
public:
    StoreFixture();

    QString filePath() const;
    // Closes the engine and opens the file again (what a restart sees).
    void reopen();
    std::shared_ptr<DocumentDatabase> handle(const Principal& principal);

    // The document collection/id as the admin reads it; none when missing or unreadable.
    std::optional<DocumentMap> read(const QString& collection, const QString& id) const;
    // The documents of a collection in id order, as the admin reads them; none on a failure.
    QList<DocumentSnapshot> readAll(const QString& collection) const;

    // Runs the event loop until the task completes and gives its result (the results of
    // the store are not default-constructible, which QCoro::waitFor needs).
    template <class T> static T await(QCoro::Task<T> task)
    {
        std::optional<T> result;
        auto continuation = task.then([&result](T value) { result.emplace(std::move(value)); });
        (void)waitUntil([&result] { return result.has_value(); }, -1);
        return std::move(*result);
    }

    QTemporaryDir folder;
    std::shared_ptr<SqliteDocumentStore> store;
    std::shared_ptr<DocumentDatabase> admin;
};

} // namespace zentavo
