#pragma once

#include "guard/process_table.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zentavo {

// The programs the administrator installed: the executables of the system's program folders
// and those the system's desktop entries run, each under its real path with every name it is
// installed under (its links) and the name and entry of the application that runs it. The
// folders are root's: what an account puts in its home is no installed program, so neither
// is a desktop entry of its own. Read again when a folder changes.
class ProgramCatalogue {
public:
    struct Settings {
        QStringList programFolders;
        QStringList applicationFolders;
    };

    struct Program {
        // The real path.
        QString path;
        ProcessTable::File file;
        // Its file name first, then the other names it is started by.
        QStringList names;
        // The first desktop entry that runs it (its file name) and the application's name.
        QString desktopEntry {};
        QString displayName {};
    };

    // The folders of the system's PATH and its desktop entries.
    static Settings systemSettings();

    explicit ProgramCatalogue(Settings settings = systemSettings());

    // Reads the folders again when one changed since the last look.
    void refresh();
    const QList<Program>& programs() const { return programs_; }
    // The installed program that is this very file; none for any other file.
    const Program* programOf(const ProcessTable::File& file) const;
    // The installed program this file (read through the path) is a copy of: the same build
    // id, or for a program without one the same content; none when it is no copy of any.
    const Program* originalOf(const QString& readPath, const ProcessTable::File& file);

private:
    struct FileKey {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const FileKey&) const = default;
        friend size_t qHash(const FileKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.device, key.inode, key.size, key.modifiedNs);
        }
    };
    static FileKey keyOf(const ProcessTable::File& file);

    QMap<QString, qint64> folderTimes() const;
    void rebuild();
    void indexIdentities();
    QByteArray buildIdOf(const QString& readPath, const ProcessTable::File& file);
    QByteArray digestOf(const QString& readPath, const ProcessTable::File& file);

    Settings settings_;
    QMap<QString, qint64> seenTimes_;
    bool read_ = false;
    QList<Program> programs_;
    QHash<QPair<quint64, quint64>, qsizetype> byFile_;
    // Built at the first copy looked for, and again after a change.
    bool identitiesIndexed_ = false;
    QHash<QByteArray, qsizetype> byBuildId_;
    QMultiHash<qint64, qsizetype> withoutBuildIdBySize_;
    // Of any file read once: a file is read again only when it changed.
    QHash<FileKey, QByteArray> buildIds_;
    QHash<FileKey, QByteArray> digests_;
};

} // namespace zentavo
