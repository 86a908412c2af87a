#pragma once

#include "cloud/storage_reference.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// One entry of the staff console's file browser: an object or a folder of the file storage.
class FireFile {
public:
    static const QString parentEntryName; // ".."

    // `name` defaults to the reference's last segment; the full path and the parent come from
    // the reference.
    static FireFile from(const StorageReference& reference, bool isFolder,
        std::optional<QString> name = std::nullopt, bool proteced = false);

    // The browser's view of a folder: below the root a protected ".." entry for the parent
    // folder first, then the sub-folders, then the files. The storage's refusal passes on.
    [[nodiscard]] static QCoro::Task<Outcome<QList<FireFile>>> listFolder(StorageReference folder);

    const QString& name() const { return name_; }
    const QString& fullPath() const { return fullPath_; }
    // None at the bucket's root.
    const std::optional<StorageReference>& parent() const { return parent_; }
    bool isFolder() const { return isFolder_; }
    const StorageReference& reference() const { return reference_; }
    // The browser must not delete this entry (so spelt by the console).
    bool proteced() const { return proteced_; }

    // The storage's failure (an object that no longer exists, say) passes on.
    [[nodiscard]] QCoro::Task<Outcome<QString>> getDownloadUrl() const;

private:
    FireFile(StorageReference reference, QString name, bool isFolder, bool proteced);

    StorageReference reference_;
    QString name_;
    QString fullPath_;
    std::optional<StorageReference> parent_;
    bool isFolder_ = false;
    bool proteced_ = false;
};

} // namespace zentavo
