#pragma once

#include <QHash>
#include <QString>

namespace zentavo {

// SQLite's file layer for a test, installed as the default while the object lives: it passes
// everything to the system's layer and remembers each file's content as of its last sync, so
// the test can see what a power cut would leave on the disk.
class PowerCutVfs {
public:
    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // Writes what survives a power cut of the store file and its write-ahead log into the
    // folder, under the same names: their synced content, nothing for a file never synced.
    // The shared-memory file never survives one.
    void keepSynced(const QString& storeFilePath, const QString& folder) const;

    // How often the store file and its write-ahead log were synced, together.
    int syncCount(const QString& storeFilePath) const;

    // Called by the file layer.
    void synced(const QString& filePath);

private:
    QHash<QString, QByteArray> synced_;
    QHash<QString, int> syncs_;
};

} // namespace zentavo
