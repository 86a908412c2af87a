#include "cloud/store_connection.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace zentavo;

namespace {

// The bytes of cached pages the connection holds.
int cacheUsed(sqlite3* db)
{
    int used = 0;
    int highest = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
}

// Reads every document of the store, so that its pages fill the connection's cache.
qint64 readAll(StoreConnection& connection)
{
    SqliteStatement& all = connection.statement("SELECT count(*), sum(length(data)) FROM documents");
    StoreConnection::Use use(all);
    StoreConnection::check(all.step(), SQLITE_ROW);
    return all.integer(1);
}

} // namespace

class TestStoreConnection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The pages a store's reads left in the caches are given back, from every open connection,
    // and what they held is read again from the file.
    void cachedPagesAreGivenBack()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        StoreConnection first(folder.filePath(QStringLiteral("store.db")));
        QVERIFY(first.open().ok());
        QVERIFY(first.exec("BEGIN;"
                           "INSERT INTO collections(id, path) VALUES(1, 'families');"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                           " INSERT INTO documents(coll, id, version, data)"
                           " SELECT 1, printf('doc-%d', i), 1, zeroblob(1000) FROM n;"
                           "COMMIT;"));
        StoreConnection second(folder.filePath(QStringLiteral("store.db")));
        QVERIFY(second.open().ok());
        QCOMPARE(readAll(first), 400'000);
        QCOMPARE(readAll(second), 400'000);
        const int held = cacheUsed(first.handle()) + cacheUsed(second.handle());
        QVERIFY2(held > 400'000, qPrintable(QString::number(held)));

        const qint64 given = StoreConnection::releaseCachedPages();
        QVERIFY2(given > 400'000, qPrintable(QString::number(given)));
        QCOMPARE(cacheUsed(first.handle()) + cacheUsed(second.handle()), held - given);
        QVERIFY(cacheUsed(first.handle()) < 100'000);
        QVERIFY(cacheUsed(second.handle()) < 100'000);
        QCOMPARE(readAll(first), 400'000);
        QCOMPARE(readAll(second), 400'000);
    }
};

QTEST_GUILESS_MAIN(TestStoreConnection)
#include "test_store_connection.moc"
