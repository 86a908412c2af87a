/*
 * Maps list rows to value labels, with valueAt() as the one place that turns a row into a value
 * index.
 */
#include "widgets/fields/value_picker_model.h"

namespace zentavo {

ValuePickerModel::ValuePickerModel(QStringList labels, QObject* parent)
    : QAbstractListModel(parent)
    , labels_(std::move(labels))
{
}

int ValuePickerModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(labels_.size()) + 2 * blankRows;
}

int ValuePickerModel::valueAt(int row) const
{
    // With five labels there are 11 rows: row 3 gives 0, row 7 gives 4 and row 8 gives -1.
    const int value = row - blankRows;
    return value >= 0 && value < labels_.size() ? value : -1;
}

QVariant ValuePickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const int value = valueAt(index.row());
    return value < 0 ? QVariant() : QVariant(labels_.at(value));
}

} // namespace zentavo

#include "moc_value_picker_model.cpp"
