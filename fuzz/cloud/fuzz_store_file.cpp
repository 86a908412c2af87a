// The store opening any file (a damaged copy, another program's database, a hostile one),
// on a copy per run: the file check and the open agree, a refusal is data-loss or
// unavailable with a message and leaves the file byte for byte, and a store that opens
// answers a query over each of its collections with documents or an error.

#include "fuzz/fuzz_target.h"

#include "cloud/principal.h"
#include "cloud/query_snapshot.h"
#include "cloud/query_spec.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/store_error.h"
#include "cloud/store_file_check.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace zentavo;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The collection paths the file names, read without the store (a read-only connection).
QStringList collectionPaths(const QString& path)
{
    QStringList paths;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, StoreFileCheck::maxValueBytes);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT path FROM collections LIMIT 16", -1, &statement, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                if (text)
                    paths.append(QString::fromUtf8(text));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return paths;
}

bool isRefusal(const Error& error)
{
    return (error.code() == QLatin1String(StoreErrorCode::dataLoss)
               || error.code() == QLatin1String(StoreErrorCode::unavailable))
        && !error.message().isEmpty();
}

} // namespace

ZENTAVO_FUZZ_TARGET(store_file)
{
    fuzz::ensureApplication();
    const QByteArray input = fuzz::bytes(data, size);
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("store.sqlite"));
    {
        QFile file(path);
        ZENTAVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
    }

    const Outcome<void> checked = StoreFileCheck::run(path);
    ZENTAVO_FUZZ_CHECK(contents(path) == input);
    if (!checked.ok())
        ZENTAVO_FUZZ_CHECK(isRefusal(checked.error()));

    const auto opened = SqliteDocumentStore::open(path);
    if (!opened.ok()) {
        ZENTAVO_FUZZ_CHECK(isRefusal(opened.error()));
        ZENTAVO_FUZZ_CHECK(contents(path) == input);
        return 0;
    }
    // A file the check refuses never opens.
    ZENTAVO_FUZZ_CHECK(checked.ok());
    const std::shared_ptr<SqliteDocumentStore>& store = opened.value();
    // Read once the file passed its check: a damaged file costs a connection without the
    // check's limits as much as its claims.
    for (const QString& collection : collectionPaths(path)) {
        const auto answer = store->runQuery(Principal::admin(), QuerySpec(collection));
        if (!answer.ok())
            ZENTAVO_FUZZ_CHECK(!answer.error().code().isEmpty());
    }
    return 0;
}
