#include "ui/account_tools/fire_files_model.h"

namespace zentavo {

FireFilesModel::FireFilesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void FireFilesModel::setEntries(QList<FireFile> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int FireFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant FireFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const FireFile& entry = entries_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.name();
    case FullPathRole:
        return entry.fullPath();
    case FolderRole:
        return entry.isFolder();
    case ProtectedRole:
        return entry.proteced();
    default:
        return {};
    }
}

} // namespace zentavo

#include "moc_fire_files_model.cpp"
