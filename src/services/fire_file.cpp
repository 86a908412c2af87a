#include "services/fire_file.h"

#include "cloud/storage_list_result.h"

namespace zentavo {

const QString FireFile::parentEntryName = QStringLiteral("..");

FireFile::FireFile(StorageReference reference, QString name, bool isFolder, bool proteced)
    : reference_(std::move(reference))
    , name_(std::move(name))
    , fullPath_(reference_.fullPath())
    , parent_(reference_.parent())
    , isFolder_(isFolder)
    , proteced_(proteced)
{
}

FireFile FireFile::from(
    const StorageReference& reference, bool isFolder, std::optional<QString> name, bool proteced)
{
    return FireFile(reference, name.value_or(reference.name()), isFolder, proteced);
}

QCoro::Task<Outcome<QList<FireFile>>> FireFile::listFolder(StorageReference folder)
{
    Outcome<StorageListResult> listed = co_await folder.listAll();
    if (!listed)
        co_return listed.error();
    QList<FireFile> entries;
    if (const std::optional<StorageReference> up = folder.parent())
        entries.append(from(*up, true, parentEntryName, true));
    for (const StorageReference& prefix : listed.value().prefixes)
        entries.append(from(prefix, true));
    for (const StorageReference& item : listed.value().items)
        entries.append(from(item, false));
    co_return entries;
}

QCoro::Task<Outcome<QString>> FireFile::getDownloadUrl() const
{
    // The entry may be gone before the storage answers; the frame keeps its own reference.
    const StorageReference reference = reference_;
    co_return co_await reference.getDownloadURL();
}

} // namespace zentavo
