#pragma once

#include "cloud/storage_metadata.h"
#include "cloud/storage_object_metadata.h"
#include "cloud/storage_reference.h"
#include "foundation/outcome.h"
#include "services/fire_file.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class FileChooser;
class FirebaseStorage;

// The staff console's work on one bucket of the file storage as a tree of folders and files:
// listings, folders made with a placeholder object, uploads from disk, content types, deletions
// of files and of whole folders, and the public form of a download address. Folders exist only
// as the shared prefix of the objects below them.
class FirebaseFileService {
public:
    // The content type of a lower-cased file name, or none: the kit's table of extensions.
    using ContentTypeOf = std::function<std::optional<QString>(const QString& fileName)>;
    using Report = std::function<void(const QString&)>;

    // The object a new folder holds, and what it says.
    static inline const QString placeholderName = QStringLiteral("readme.txt");
    static inline const QString placeholderText = QStringLiteral("Hello");
    // What an upload without a picked file reports.
    static inline const QString notUploadedText = QStringLiteral("File was not uploaded");

    FirebaseFileService(
        std::shared_ptr<FirebaseStorage> storage, FileChooser& chooser, ContentTypeOf contentTypeOf);

    // The direct children of the path (none: the root): the folders, then the files, each in
    // the storage's order; none protected.
    [[nodiscard]] QCoro::Task<Outcome<QList<FireFile>>> listAll(std::optional<QString> path);
    // The browser's view of a folder (none: the root): below the root a protected ".." entry
    // for its parent first.
    [[nodiscard]] QCoro::Task<Outcome<QList<FireFile>>> listFolder(std::optional<FireFile> folder);
    // The folder's reference, or the bucket's root for none (or the root's own entry).
    StorageReference getReference(const std::optional<FireFile>& folder) const;
    // Writes "Hello" as "<name>/readme.txt" under the folder (none: the root), as raw text with
    // no content type; a name holding "/" makes nested folders.
    [[nodiscard]] QCoro::Task<Outcome<void>> createFolder(std::optional<FireFile> folder, QString name);
    // Asks for one file of any kind and stores it, named as it is, in the folder (none: the
    // root). No file picked: onError with notUploadedText. Otherwise onStart with the file's
    // name, the upload, then onDone with the name, or onError with the storage's message.
    [[nodiscard]] QCoro::Task<Outcome<void>> uploadToFolder(
        std::optional<FireFile> folder, Report onError, Report onStart, Report onDone);
    // The upload metadata for a lower-cased file name: its content type from the table, none
    // when the table knows no type for it.
    std::optional<StorageMetadata> getMetadata(const QString& fileName) const;
    // Nothing for a protected entry.
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(FireFile file);
    // Unless protected: every child of the folder, one after the other, each awaited (a
    // sub-folder in the same way, a protected child skipped); the first failure ends it.
    [[nodiscard]] QCoro::Task<Outcome<void>> deleteFolder(FireFile folder);
    [[nodiscard]] QCoro::Task<Outcome<StorageObjectMetadata>> readMetadata(FireFile file);
    [[nodiscard]] QCoro::Task<Outcome<StorageObjectMetadata>> setContentType(
        FireFile file, QString contentType);

    // A download address of this storage as the address of the same object under a host named
    // like its bucket: without the storage's download host and "/v0/b/", the first "/o/" as
    // "/", and nothing from "?alt=" on (the query and its token).
    QString googleUrlToZentavo(const QString& url) const;
    // Where the storage serves its download addresses: the configured endpoint without its
    // scheme and trailing "/".
    QString downloadHost() const;

private:
    std::shared_ptr<FirebaseStorage> storage_;
    FileChooser& chooser_;
    ContentTypeOf contentTypeOf_;
};

} // namespace zentavo
