#pragma once

#include "cloud/storage_metadata.h"
#include "cloud/storage_object_metadata.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

namespace zentavo {

// The objects of every bucket as files below one folder of this machine, shared
// by the program's storage client and the backend that serves download addresses.
//
// Each bucket is a sub-folder; a path segment is a folder "<segment>.d" when it
// holds more, and an object is one file "<segment>.o": a line of JSON metadata,
// then the bytes. The suffixes keep an object "a" apart from a folder "a/". Objects
// are written to a temporary file and renamed, so a reader never sees half of one.
// Nothing outside the bucket's folder is reachable: paths are checked (see
// storage_path::checked) and no symbolic link below a bucket's folder is followed.
//
// Failures carry storage_error codes.
class StorageFolder {
public:
    struct Page {
        // Full paths of the sub-folders and of the objects, each in name order.
        QStringList prefixes;
        QStringList items;
        std::optional<QString> nextPageToken;
    };
    static constexpr int maxPageSize = 1000;

    explicit StorageFolder(QString rootPath);

    const QString& rootPath() const { return rootPath_; }

    // Work on the folder that may wait (what a first start publishes, put off until the program
    // has shown its first frame), done once: by runPendingWork(), or before the next call of any
    // other method, so no one finds the folder without it. The work's own calls find the folder
    // as it is. A second call replaces work not yet done.
    void setPendingWork(std::function<void()> work);
    void runPendingWork() const;

    [[nodiscard]] Outcome<StorageObjectMetadata> metadata(const QString& bucket, const QString& path) const;
    // "too-large" when the object holds more than maxBytes (0 takes any size).
    [[nodiscard]] Outcome<QByteArray> read(const QString& bucket, const QString& path, qint64 maxBytes) const;
    // Replaces the object. Its creation time and download token stay unless the
    // metadata gives a token; a new object gets a new token.
    [[nodiscard]] Outcome<StorageObjectMetadata> write(
        const QString& bucket, const QString& path, const QByteArray& bytes, const StorageMetadata& metadata);
    // Changes what `changes` sets of an existing object's metadata: its content type when
    // given, and the custom entries it names (added or replaced). The bytes, the creation time
    // and the download token stay.
    [[nodiscard]] Outcome<StorageObjectMetadata> updateMetadata(
        const QString& bucket, const QString& path, const StorageMetadata& changes);
    [[nodiscard]] Outcome<void> remove(const QString& bucket, const QString& path);
    // One page of the folder at path (one level): entries in name order, a
    // sub-folder sorting as its name followed by "/".
    [[nodiscard]] Outcome<Page> list(const QString& bucket, const QString& path, int maxResults,
        const std::optional<QString>& pageToken) const;

private:
    enum class Target { Object, Folder };

    // The file or folder for path, after the checks; "" for the bucket's folder.
    [[nodiscard]] Outcome<QString> locate(const QString& bucket, const QString& path, Target target) const;
    [[nodiscard]] Outcome<void> makeFolders(const QString& bucket, const QString& path) const;
    [[nodiscard]] Outcome<std::pair<StorageObjectMetadata, qint64>> readHeader(
        const QString& file, const QString& bucket, const QString& path) const;
    void pruneEmptyFolders(const QString& bucket, QString path) const;

    QString rootPath_;
    mutable std::function<void()> pendingWork_;
};

} // namespace zentavo
