// The store's change watch (SqliteDocumentStore::checkForExternalChanges, StoreChangeWatch):
// what it reads of the rows and documents another program writes into the shared store file
// while this one has it open, and tells its listeners. Each run opens a fresh store with two
// documents and listeners on them; then another connection writes the rows the input names,
// one per line, fields split by "|":
//   c|<seq>|<collection path>|<id>|<deleted>     a change-log row ("-" for the next seq)
//   d|<collection>|<id>|<version>|<bytes…>        a document row of any data
//   D|<id>|<position>|<byte>                      a copy of document "a" with one byte changed
//   k|<collection>|<path>                         a collection row
//   f|<field>|<name>                              a field-name row
//   m|<key>|<value>                               a meta row
// and the store looks for what changed.
//
// What must hold: the look ends without a crash or an exception; every listener gets
// snapshots or one error with a code; afterwards the store answers queries and reads with
// documents or an error with a code, and a commit of its own is made or refused with one.

#include "fuzz/fuzz_target.h"

#include "cloud/principal.h"
#include "cloud/query_snapshot.h"
#include "cloud/query_spec.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/write_operation.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace zentavo;

namespace {

struct Heard {
    int snapshots = 0;
    int errors = 0;
};

ListenerCallbacks callbacksOf(Heard& heard)
{
    return { [&heard](const DocumentSnapshot&) { ++heard.snapshots; },
        [&heard](const QuerySnapshot&) { ++heard.snapshots; },
        [&heard](const Error& error) {
            ZENTAVO_FUZZ_CHECK(!error.code().isEmpty());
            ZENTAVO_FUZZ_CHECK(heard.errors == 0);
            ++heard.errors;
        } };
}

void settle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Runs one statement with the fields bound as texts (numbers where they read as numbers, the
// last as a blob when asked); a statement SQLite refuses is skipped, as another program's
// failed write would be.
void run(sqlite3* db, const char* sql, const QList<QByteArray>& fields, bool lastIsBlob)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return;
    for (int i = 0; i < fields.size(); ++i) {
        const QByteArray& field = fields.at(i);
        bool number = false;
        const qint64 value = field.toLongLong(&number);
        if (lastIsBlob && i + 1 == fields.size())
            sqlite3_bind_blob(statement, i + 1, field.constData(), int(field.size()), SQLITE_TRANSIENT);
        else if (number)
            sqlite3_bind_int64(statement, i + 1, value);
        else
            sqlite3_bind_text(statement, i + 1, field.constData(), int(field.size()), SQLITE_TRANSIENT);
    }
    (void)sqlite3_step(statement);
    sqlite3_finalize(statement);
}

void writeAsAnotherProgram(const QString& path, const QByteArray& input)
{
    sqlite3* db = nullptr;
    ZENTAVO_FUZZ_CHECK(
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
    sqlite3_busy_timeout(db, 200);
    qint64 nextSeq = 1'000;
    int lines = 0;
    for (const QByteArray& line : input.split('\n')) {
        if (++lines > 64)
            break;
        if (line.size() < 2 || line.at(1) != '|')
            continue;
        const QList<QByteArray> fields = line.mid(2).split('|');
        switch (line.at(0)) {
        case 'c':
            if (fields.size() >= 4) {
                QList<QByteArray> row = fields.mid(0, 4);
                if (row.first() == "-")
                    row.first() = QByteArray::number(nextSeq++);
                run(db, "INSERT OR REPLACE INTO changes(seq, coll, id, deleted) VALUES(?1, ?2, ?3, ?4)", row,
                    false);
            }
            break;
        case 'd':
            if (fields.size() >= 4) {
                QList<QByteArray> row = fields.mid(0, 3);
                row.append(line.mid(2 + fields.at(0).size() + fields.at(1).size() + fields.at(2).size() + 3));
                run(db, "INSERT OR REPLACE INTO documents(coll, id, version, data) VALUES(?1, ?2, ?3, ?4)",
                    row, true);
            }
            break;
        case 'D':
            if (fields.size() >= 3)
                run(db,
                    "INSERT OR REPLACE INTO documents(coll, id, version, data) SELECT coll, ?1, version + 1,"
                    " substr(data, 1, ?2) || char(?3) || substr(data, ?2 + 2) FROM documents WHERE id = 'a'",
                    fields.mid(0, 3), false);
            break;
        case 'k':
            if (fields.size() >= 2)
                run(db, "INSERT OR REPLACE INTO collections(id, path) VALUES(?1, ?2)", fields.mid(0, 2),
                    false);
            break;
        case 'f':
            if (fields.size() >= 2)
                run(db, "INSERT OR REPLACE INTO fields(id, name) VALUES(?1, ?2)", fields.mid(0, 2), true);
            break;
        case 'm':
            if (fields.size() >= 2)
                run(db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)", fields.mid(0, 2), false);
            break;
        default:
            break;
        }
    }
    sqlite3_close(db);
}

} // namespace

ZENTAVO_FUZZ_TARGET(store_change_watch)
{
    fuzz::ensureApplication();
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("store.sqlite"));
    auto opened = SqliteDocumentStore::open(path);
    ZENTAVO_FUZZ_CHECK(opened.ok());
    const std::shared_ptr<SqliteDocumentStore> store = opened.value();
    const Principal admin = Principal::admin();
    const QList<WriteOperation> first {
        { WriteOperation::Kind::Set, QStringLiteral("kids"), QStringLiteral("a"),
            DocumentMap { { QStringLiteral("name"), QStringLiteral("Ada") }, { QStringLiteral("age"), 9 },
                { QStringLiteral("tags"), DocumentList { QStringLiteral("x"), 2.5 } } },
            {} },
        { WriteOperation::Kind::Set, QStringLiteral("kids/a/days"), QStringLiteral("d1"),
            DocumentMap { { QStringLiteral("minutes"), 30 } }, {} },
    };
    ZENTAVO_FUZZ_CHECK(store->commit(admin, first).ok());

    Heard query;
    Heard document;
    Heard nested;
    store->listenQuery(1, admin, QuerySpec(QStringLiteral("kids")), callbacksOf(query));
    store->listenDocument(1, admin, QStringLiteral("kids"), QStringLiteral("a"), callbacksOf(document));
    store->listenQuery(1, admin, QuerySpec(QStringLiteral("kids/a/days")), callbacksOf(nested));
    settle();

    writeAsAnotherProgram(path, fuzz::bytes(data, size));
    try {
        store->checkForExternalChanges();
        settle();
        store->checkForExternalChanges();
        settle();
    } catch (const std::exception&) {
        ZENTAVO_FUZZ_CHECK(!"the change watch let an exception out");
    }
    for (const QString& collection : { QStringLiteral("kids"), QStringLiteral("kids/a/days") }) {
        const auto answer = store->runQuery(admin, QuerySpec(collection));
        if (!answer.ok())
            ZENTAVO_FUZZ_CHECK(!answer.error().code().isEmpty());
    }
    const auto read = store->getDocument(admin, QStringLiteral("kids"), QStringLiteral("a"));
    if (!read.ok())
        ZENTAVO_FUZZ_CHECK(!read.error().code().isEmpty());
    const auto own = store->commit(admin,
        { { WriteOperation::Kind::Set, QStringLiteral("kids"), QStringLiteral("b"),
            DocumentMap { { QStringLiteral("name"), QStringLiteral("Bo") } }, {} } });
    if (!own.ok())
        ZENTAVO_FUZZ_CHECK(!own.error().code().isEmpty());
    settle();
    return 0;
}
