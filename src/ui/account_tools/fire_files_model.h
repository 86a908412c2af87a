#pragma once

#include "services/fire_file.h"

#include <QAbstractListModel>
#include <QList>

namespace zentavo {

// The entries of the folder the storage browser shows, in the listing's order.
class FireFilesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { FullPathRole = Qt::UserRole + 1, FolderRole, ProtectedRole };

    explicit FireFilesModel(QObject* parent = nullptr);

    void setEntries(QList<FireFile> entries);
    const QList<FireFile>& entries() const { return entries_; }
    const FireFile& entryAt(int row) const { return entries_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<FireFile> entries_;
};

} // namespace zentavo
