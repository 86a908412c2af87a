/*
 * Turns each delivery of modes into the smallest set of row changes, so attached views keep the
 * rows that did not change. setModes drops vanished ids, rebuilds the id-to-row map, and then
 * updates or appends; data and rowCount answer from the same list.
 */
#include "widgets/mode/mode_list_model.h"

#include <QSet>

namespace zentavo {

ModeListModel::ModeListModel(LinkedTest linked, QObject* parent)
    : QAbstractListModel(parent)
    , linked_(std::move(linked))
{
}

void ModeListModel::setModes(const QList<Profile>& modes)
{
    QSet<QString> kept;
    for (const Profile& mode : modes)
        kept.insert(mode.id());
    // Runs backwards so that a removal shifts only rows already visited: with A, B, C and only A
    // kept, row 2 goes first and row 1 is still B.
    for (int row = int(modes_.size()) - 1; row >= 0; --row) {
        if (kept.contains(modes_.at(row).id()))
            continue;
        beginRemoveRows({}, row, row);
        modes_.removeAt(row);
        endRemoveRows();
    }
    reindex();
    for (const Profile& mode : modes) {
        const int row = rowOf(mode.id());
        if (row >= 0) {
            if (streamEquals(modes_.at(row), mode))
                continue;
            modes_[row] = mode;
            const QModelIndex at = index(row);
            Q_EMIT dataChanged(at, at);
            continue;
        }
        const int end = int(modes_.size());
        beginInsertRows({}, end, end);
        modes_.append(mode);
        // Mapped at once, so an id repeated within one delivery updates this row instead of adding
        // a second.
        rowById_.insert(mode.id(), end);
        endInsertRows();
    }
    Q_EMIT delivered();
}

int ModeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(modes_.size());
}

QVariant ModeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= modes_.size())
        return {};
    const Profile& mode = modes_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return mode.displayName();
    case ModeIdRole:
        return mode.id();
    case LinkedRole:
        return linked_(mode);
    default:
        return {};
    }
}

void ModeListModel::reindex()
{
    rowById_.clear();
    for (int row = 0; row < modes_.size(); ++row)
        rowById_.insert(modes_.at(row).id(), row);
}

} // namespace zentavo

#include "moc_mode_list_model.cpp"
