/*
 * Keeps the checklist editor's rows in two parallel lists, the Check with its key and mark, and
 * the text as typed. Changes to the row set go through Qt's begin and end calls and touch both
 * lists, so a row number fits either. Text and marks are changed by row key instead, which still
 * finds the row after others were moved or removed.
 */
#include "ui/activities/dialogs/checklist_rows_model.h"

namespace zentavo {

ChecklistRowsModel::ChecklistRowsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ChecklistRowsModel::setEntries(const QList<ActivityInstance::CheckEntry>& entries)
{
    beginResetModel();
    rows_.clear();
    texts_.clear();
    for (const ActivityInstance::CheckEntry& entry : entries) {
        // The Check keeps the text it was made with; later typing goes to texts_ alone.
        rows_.append(Check(entry.first(), entry.second()));
        texts_.append(entry.first());
    }
    endResetModel();
}

QList<ActivityInstance::CheckEntry> ChecklistRowsModel::entries() const
{
    // The text comes from texts_ and the mark from rows_, so the result carries the latest typing.
    QList<ActivityInstance::CheckEntry> list;
    for (int row = 0; row < rows_.size(); ++row)
        list.append(ActivityInstance::CheckEntry(texts_.at(row), rows_.at(row).value()));
    return list;
}

int ChecklistRowsModel::rowOf(const QString& rowKey) const
{
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_.at(row).rowKey() == rowKey)
            return row;
    }
    return -1;
}

QString ChecklistRowsModel::append()
{
    const int row = static_cast<int>(rows_.size());
    beginInsertRows({}, row, row);
    rows_.append(Check(QString(), std::nullopt));
    texts_.append(QString());
    endInsertRows();
    return rows_.last().rowKey();
}

void ChecklistRowsModel::remove(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    texts_.removeAt(row);
    endRemoveRows();
}

// An out-of-range source is refused, while the target is pulled into range. With four rows,
// move(1, 9) clamps the target to 3 and gives beginMoveRows the destination 4, the place after the
// last row.
bool ChecklistRowsModel::move(int from, int to)
{
    const int last = static_cast<int>(rows_.size()) - 1;
    if (from < 0 || from > last)
        return false;
    to = std::clamp(to, 0, last);
    // Qt refuses a move of a row onto itself, so this case leaves before any signal.
    if (from == to)
        return false;
    // The model's destination is the row it goes before, counted before the move.
    if (!beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
        return false;
    rows_.move(from, to);
    texts_.move(from, to);
    endMoveRows();
    return true;
}

// An unknown key is ignored, so late typing for a removed row does no harm.
void ChecklistRowsModel::setText(const QString& rowKey, const QString& text)
{
    const int row = rowOf(rowKey);
    if (row >= 0)
        texts_[row] = text;
}

void ChecklistRowsModel::thumbUp(const QString& rowKey)
{
    mark(rowKey, true);
}

void ChecklistRowsModel::thumbDown(const QString& rowKey)
{
    mark(rowKey, false);
}

// Compares the row's mark with the wanted one. From no mark, up gives true; up again gives none;
// from false, up gives true directly.
void ChecklistRowsModel::mark(const QString& rowKey, bool up)
{
    const int row = rowOf(rowKey);
    if (row < 0)
        return;
    const std::optional<bool> current = rows_.at(row).value();
    // The same mark again clears it; carried as two plain flags (GCC misreads a captured
    // optional as uninitialised).
    const bool clears = current == up;
    rows_[row] = rows_.at(row).copyWith(
        [clears, up]() -> std::optional<bool> { return clears ? std::nullopt : std::optional<bool>(up); });
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, { MarkRole });
}

int ChecklistRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ChecklistRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Check& check = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return texts_.at(index.row());
    case RowKeyRole:
        return check.rowKey();
    case MarkRole:
        // No mark yields an invalid QVariant, which a view can tell apart from false.
        return check.value() ? QVariant(*check.value()) : QVariant();
    default:
        return {};
    }
}

} // namespace zentavo

#include "moc_checklist_rows_model.cpp"
