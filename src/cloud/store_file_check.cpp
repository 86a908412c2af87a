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

} // namespace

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
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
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
