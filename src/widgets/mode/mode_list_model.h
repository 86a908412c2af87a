#pragma once

#include "model/profile.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <functional>

namespace zentavo {

// The account's modes for one person's page, keyed by mode id: a delivery removes the rows of
// the modes that are gone, updates the rows of the modes it still holds in place (dataChanged
// only when the mode changed) and appends the new ones, then says delivered(). Whether a mode
// counts as linked to the person is the owner's test, read through LinkedRole.
class ModeListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ModeIdRole = Qt::UserRole + 1, LinkedRole };
    using LinkedTest = std::function<bool(const Profile&)>;

    explicit ModeListModel(LinkedTest linked, QObject* parent = nullptr);

    void setModes(const QList<Profile>& modes);
    const QList<Profile>& modes() const { return modes_; }
    const Profile& mode(int row) const { return modes_.at(row); }
    int rowOf(const QString& id) const { return rowById_.value(id, -1); }
    bool isLinked(int row) const { return linked_(modes_.at(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    // Qt::DisplayRole is the mode's display name.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A whole delivery has been taken in.
    void delivered();

private:
    void reindex();

    LinkedTest linked_;
    QList<Profile> modes_;
    QHash<QString, int> rowById_;
};

} // namespace zentavo
