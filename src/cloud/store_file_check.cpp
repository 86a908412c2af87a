#include "cloud/store_file_check.h"

#include "cloud/sqlite_statement.h"
#include "cloud/store_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

namespace zentavo {

namespace {

// A copy may catch a running program's commit half-way; a real fault fails every time.
constexpr int kCopyAttempts = 3;

const QStringList& companionSuffixes()
{
    static const QStringList suffixes { QStringLiteral("-wal"), QStringLiteral("-shm"),
        QStringLiteral("-journal") };
    return suffixes;
}

// What the files look like now, to tell whether a copy was taken while they changed.
QList<std::pair<qint64, qint64>> footprint(const QString& filePath)
{
    QList<std::pair<qint64, qint64>> sizes;
    for (const QString& suffix : QStringList { QString() } + companionSuffixes()) {
        const QFileInfo info(filePath + suffix);
        sizes.append({ info.exists() ? info.size() : -1,
            info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0 });
    }
    return sizes;
}

Error fileCheckRefused(const QString& filePath)
{
    QStringList left { filePath };
    for (const QString& suffix : companionSuffixes()) {
        if (QFileInfo::exists(filePath + suffix)) {
            left.append(filePath + suffix);
        }
    }
    return StoreError::make(QString::fromLatin1(StoreErrorCode::dataLoss),
        QStringLiteral("The store file failed its check; it was left as it is, with its write-ahead log and "
                       "shared-memory file if any"),
        left.join(QStringLiteral(", ")));
}

// The names of the store's tables, each with the probe of its columns, in shapeProbes()'s
// order.
const QList<std::pair<const char*, const char*>>& storeTables()
{
    static const QList<std::pair<const char*, const char*>> tables {
        { "meta", "SELECT key, value FROM meta LIMIT 0" },
        { "collections", "SELECT id, path FROM collections LIMIT 0" },
        { "fields", "SELECT id, name FROM fields LIMIT 0" },
        { "documents", "SELECT coll, id, version, data FROM documents LIMIT 0" },
        { "field_index", "SELECT coll, field, key, id FROM field_index LIMIT 0" },
        { "changes", "SELECT seq, coll, id, deleted FROM changes LIMIT 0" },
        { "indexed_fields", "SELECT coll, field FROM indexed_fields LIMIT 0" },
    };
    return tables;
}

// Whether the store's tables that the file holds have the store's columns, nothing else goes
// by their names, and the file holds no view or trigger. Tables the file lacks are made when
// the store opens it (a file of an earlier format).
bool hasStoreShape(sqlite3* db)
{
    SqliteStatement foreign(db, "SELECT count(*) FROM sqlite_master WHERE type IN ('view', 'trigger')");
    if (!foreign.isValid() || foreign.step() != SQLITE_ROW || foreign.integer(0) != 0) {
        return false;
    }
    for (const auto& [name, probe] : storeTables()) {
        SqliteStatement kinds(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE");
        if (!kinds.isValid()) {
            return false;
        }
        kinds.bindText(1, QString::fromLatin1(name));
        bool isTable = false;
        int rc = SQLITE_ROW;
        while ((rc = kinds.step()) == SQLITE_ROW) {
            if (kinds.text(0) != QLatin1String("table")) {
                return false;
            }
            isTable = true;
        }
        if (rc != SQLITE_DONE) {
            return false;
        }
        if (isTable && !SqliteStatement(db, probe).isValid()) {
            return false;
        }
    }
    return true;
}

// Lowers SQLite's hard heap limit to what it holds now and `bytes` more while it lives, and
// then puts the limits back as they were (a hard limit also lowers the soft one). The check
// runs to its end on this thread, so no other connection allocates meanwhile.
class CheckHeapBudget {
public:
    explicit CheckHeapBudget(qint64 bytes)
        : hard_(sqlite3_hard_heap_limit64(-1))
        , soft_(sqlite3_soft_heap_limit64(-1))
    {
        const qint64 budget = sqlite3_memory_used() + bytes;
        if (hard_ == 0 || budget < hard_) {
            sqlite3_hard_heap_limit64(budget);
        }
    }
    ~CheckHeapBudget()
    {
        sqlite3_hard_heap_limit64(hard_);
        sqlite3_soft_heap_limit64(soft_);
    }
    CheckHeapBudget(const CheckHeapBudget&) = delete;
    CheckHeapBudget& operator=(const CheckHeapBudget&) = delete;

private:
    const qint64 hard_;
    const qint64 soft_;
};

} // namespace

void StoreFileCheck::limitSqliteHeap()
{
    if (sqlite3_hard_heap_limit64(-1) == 0) {
        sqlite3_hard_heap_limit64(maxSqliteHeapBytes);
    }
}

const QList<const char*>& StoreFileCheck::shapeProbes()
{
    static const QList<const char*> probes = [] {
        QList<const char*> all;
        for (const auto& table : storeTables()) {
            all.append(table.second);
        }
        return all;
    }();
    return probes;
}

bool StoreFileCheck::hasCompanions(const QString& filePath)
{
    for (const QString& suffix : companionSuffixes()) {
        if (QFileInfo::exists(filePath + suffix)) {
            return true;
        }
    }
    return false;
}

bool StoreFileCheck::passes(const QString& filePath)
{
    limitSqliteHeap();
    const CheckHeapBudget budget(checkHeapBytes);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, maxValueBytes);
    sqlite3_busy_timeout(db, 10000);
    bool ok = false;
    {
        SqliteStatement check(db, "PRAGMA quick_check");
        SqliteStatement tables(db, "SELECT count(*) FROM sqlite_master");
        SqliteStatement format(
            db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'");
        ok = check.isValid() && check.step() == SQLITE_ROW && check.text(0) == QLatin1String("ok")
            && tables.isValid() && format.isValid() && tables.step() == SQLITE_ROW
            && format.step() == SQLITE_ROW && !(tables.integer(0) > 0 && format.integer(0) == 0);
    }
    ok = ok && hasStoreShape(db);
    sqlite3_close(db);
    return ok;
}

Outcome<void> StoreFileCheck::run(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists() || info.size() == 0) {
        return {};
    }
    if (!hasCompanions(filePath)) {
        // No log to copy in: a connection on the file itself writes nothing to it, and the
        // log and shared-memory files it makes are gone again when it closes.
        return passes(filePath) ? Outcome<void>() : Outcome<void>(fileCheckRefused(filePath));
    }
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
        // Beside the store file when possible: the same disk, not a memory-backed folder.
        auto folder = std::make_unique<QTemporaryDir>(
            info.absoluteDir().filePath(QStringLiteral(".store-check-XXXXXX")));
        if (!folder->isValid()) {
            folder = std::make_unique<QTemporaryDir>();
        }
        const QString copy = folder->filePath(QStringLiteral("check.sqlite"));
        const QList<std::pair<qint64, qint64>> before = footprint(filePath);
        // The shared-memory file is left out: SQLite rebuilds it from the log.
        bool copied = QFile::copy(filePath, copy);
        if (copied && QFileInfo::exists(filePath + QStringLiteral("-wal"))) {
            copied = QFile::copy(filePath + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
        }
        if (copied && QFileInfo::exists(filePath + QStringLiteral("-journal"))) {
            copied = QFile::copy(filePath + QStringLiteral("-journal"), copy + QStringLiteral("-journal"));
        }
        if (copied && passes(copy)) {
            return {};
        }
        if (copied && footprint(filePath) == before) {
            break; // the files held still while copied: the fault is theirs
        }
    }
    return fileCheckRefused(filePath);
}

} // namespace zentavo
