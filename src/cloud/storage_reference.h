#pragma once

#include "cloud/storage_list_options.h"
#include "cloud/storage_metadata.h"
#include "cloud/storage_object_metadata.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class FirebaseStorage;
class StorageUploadTask;
struct StorageListResult;

// A place in one bucket: an object or a folder. A cheap value; it is checked
// only when used, and a refused path fails every operation with
// "invalid-argument".
class StorageReference {
public:
    static constexpr qint64 defaultMaxDownloadBytes = 10LL * 1024 * 1024;

    StorageReference(std::shared_ptr<FirebaseStorage> storage, QString fullPath);

    QString bucket() const;
    // The path from the bucket's root, without leading or trailing "/"; "" at the root.
    const QString& fullPath() const { return fullPath_; }
    // The last segment; "" at the root.
    QString name() const;
    // The folder holding this place; none at the root.
    std::optional<StorageReference> parent() const;
    StorageReference root() const;
    // path relative to this place ("a/b" goes two levels down).
    StorageReference child(const QString& path) const;
    const std::shared_ptr<FirebaseStorage>& storage() const { return storage_; }

    // Uploads; the task reports progress and ends with the stored object's metadata.
    std::shared_ptr<StorageUploadTask> putData(QByteArray bytes, StorageMetadata metadata = {}) const;
    // The text as UTF-8.
    std::shared_ptr<StorageUploadTask> putString(const QString& text, StorageMetadata metadata = {}) const;
    // The local file's bytes; a file that cannot be read fails the task with "unknown".
    std::shared_ptr<StorageUploadTask> putFile(QString localFilePath, StorageMetadata metadata = {}) const;

    // The object's bytes; "too-large" when it holds more than maxBytes.
    [[nodiscard]] QCoro::Task<Outcome<QByteArray>> getData(qint64 maxBytes = defaultMaxDownloadBytes) const;
    // One page of this folder.
    [[nodiscard]] QCoro::Task<Outcome<StorageListResult>> list(StorageListOptions options = {}) const;
    // Every sub-folder and object of this folder (one level).
    [[nodiscard]] QCoro::Task<Outcome<StorageListResult>> listAll() const;
    [[nodiscard]] QCoro::Task<Outcome<StorageObjectMetadata>> getMetadata() const;
    // Sets the object's content type (when `changes` gives one) and the custom entries it
    // names; the object's bytes, creation time and download token stay. "object-not-found" for
    // no such object. The new metadata.
    [[nodiscard]] QCoro::Task<Outcome<StorageObjectMetadata>> updateMetadata(StorageMetadata changes) const;
    // An http address that serves the object to anyone holding it.
    [[nodiscard]] QCoro::Task<Outcome<QString>> getDownloadURL() const;
    [[nodiscard]] QCoro::Task<Outcome<void>> deleteObject() const;

    bool operator==(const StorageReference& other) const;

private:
    std::shared_ptr<FirebaseStorage> storage_;
    QString fullPath_;
};

} // namespace zentavo
