/*
 * Puts a shim in front of SQLite's default file layer that forwards file operations and, after a
 * successful sync of a main database or write-ahead log, keeps a copy of that file's whole
 * content. SQLite calls the shim through C function tables, so the state it needs sits in globals,
 * and only one PowerCutVfs may live at a time. A sync runs from shimSync() to synced(), which
 * fills the maps that keepSynced() and syncCount() read. The object must exist before the store is
 * opened, since a connection picks its layer on opening.
 */
#include "power_cut_vfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstring>

namespace zentavo {

namespace {

// The file as SQLite sees it: our methods in front, the system layer's file behind.
struct ShimFile {
    // Must stay the first member: SQLite holds the ShimFile as a sqlite3_file pointer, and the
    // casts back rely on both having one address.
    sqlite3_file base;
    sqlite3_file* real;
    QString* path; // of a file whose syncs are remembered; null otherwise
};

sqlite3_vfs g_shim;
sqlite3_vfs* g_real = nullptr;
PowerCutVfs* g_owner = nullptr;
sqlite3_io_methods g_methods;

// The system layer casts its argument to its own struct, so a forwarder must hand on this file and
// not the shim's.
sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file)->real;
}

int shimClose(sqlite3_file* file)
{
    ShimFile* shim = reinterpret_cast<ShimFile*>(file);
    const int rc = shim->real->pMethods->xClose(shim->real);
    delete shim->path;
    shim->path = nullptr;
    return rc;
}

int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}

int shimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}

int shimSync(sqlite3_file* f, int flags)
{
    // The copy follows a successful sync only; after a failed one the earlier copy stays.
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    ShimFile* shim = reinterpret_cast<ShimFile*>(f);
    if (rc == SQLITE_OK && shim->path != nullptr && g_owner != nullptr) {
        g_owner->synced(*shim->path);
    }
    return rc;
}

int shimFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}

int shimLock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}

int shimUnlock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}

int shimCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}

int shimFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}

int shimSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}

int shimDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

int shimShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}

int shimShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}

void shimShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}

int shimShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

int shimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}

int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    ShimFile* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite allocates szOsFile bytes, and the real file takes the part after the ShimFile: with
    // three 8-byte pointers in front it begins at byte 24.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->path = nullptr;
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite calls xClose even after a failed open if the method table is set, so it must be
        // null here.
        shim->base.pMethods = nullptr;
        return rc;
    }
    if (name != nullptr && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0) {
        shim->path = new QString(QFileInfo(QString::fromUtf8(name)).absoluteFilePath());
    }
    // The copied table keeps the real iVersion, by which SQLite decides which methods it may call:
    // shared memory from version 2, memory mapping from version 3.
    g_methods = *shim->real->pMethods;
    g_methods.xClose = shimClose;
    g_methods.xRead = shimRead;
    g_methods.xWrite = shimWrite;
    g_methods.xTruncate = shimTruncate;
    g_methods.xSync = shimSync;
    g_methods.xFileSize = shimFileSize;
    g_methods.xLock = shimLock;
    g_methods.xUnlock = shimUnlock;
    g_methods.xCheckReservedLock = shimCheckReservedLock;
    g_methods.xFileControl = shimFileControl;
    g_methods.xSectorSize = shimSectorSize;
    g_methods.xDeviceCharacteristics = shimDeviceCharacteristics;
    if (g_methods.iVersion >= 2) {
        g_methods.xShmMap = shimShmMap;
        g_methods.xShmLock = shimShmLock;
        g_methods.xShmBarrier = shimShmBarrier;
        g_methods.xShmUnmap = shimShmUnmap;
    }
    if (g_methods.iVersion >= 3) {
        g_methods.xFetch = shimFetch;
        g_methods.xUnfetch = shimUnfetch;
    }
    shim->base.pMethods = &g_methods;
    return SQLITE_OK;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return g_real->xDelete(g_real, name, syncDir);
}

int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_real->xAccess(g_real, name, flags, out);
}

int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g_real->xFullPathname(g_real, name, size, out);
}

} // namespace

PowerCutVfs::PowerCutVfs()
{
    g_real = sqlite3_vfs_find(nullptr);
    // The copy keeps pAppData and the methods not replaced below, which thus run the system
    // layer's code directly.
    g_shim = *g_real;
    g_shim.zName = "zentavo-power-cut";
    g_shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
    g_shim.pNext = nullptr;
    g_shim.xOpen = shimOpen;
    g_shim.xDelete = shimDelete;
    g_shim.xAccess = shimAccess;
    g_shim.xFullPathname = shimFullPathname;
    g_owner = this;
    sqlite3_vfs_register(&g_shim, 1);
}

PowerCutVfs::~PowerCutVfs()
{
    // The system layer becomes the default again. A file still open keeps working, since the
    // tables and g_real stay in place, but its syncs are no longer recorded.
    sqlite3_vfs_unregister(&g_shim);
    sqlite3_vfs_register(g_real, 1);
    g_owner = nullptr;
}

void PowerCutVfs::synced(const QString& filePath)
{
    // A file that cannot be read keeps its earlier copy, yet the sync still counts.
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly)) {
        synced_.insert(filePath, file.readAll());
    }
    ++syncs_[filePath];
}

int PowerCutVfs::syncCount(const QString& storeFilePath) const
{
    // Keys are absolute paths, as shimOpen() makes them, so a relative path finds them too. Two
    // syncs of the store file and three of its log give 5.
    const QString absolute = QFileInfo(storeFilePath).absoluteFilePath();
    return syncs_.value(absolute) + syncs_.value(absolute + QStringLiteral("-wal"));
}

void PowerCutVfs::keepSynced(const QString& storeFilePath, const QString& folder) const
{
    const QString absolute = QFileInfo(storeFilePath).absoluteFilePath();
    for (const QString& suffix : { QString(), QStringLiteral("-wal") }) {
        const auto it = synced_.constFind(absolute + suffix);
        if (it == synced_.constEnd()) {
            continue;
        }
        // The folder must exist, as QFile does not create it.
        QFile out(QDir(folder).filePath(QFileInfo(absolute).fileName() + suffix));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(*it);
        }
    }
}

} // namespace zentavo
