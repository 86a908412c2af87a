#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace zentavo {

// The rows of a value wheel: three blank rows, one row per value label, three blank rows, so
// that every value can stand in the middle of seven. Row i shows value i - 3.
class ValuePickerModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int blankRows = 3;

    explicit ValuePickerModel(QStringList labels, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int valueCount() const { return static_cast<int>(labels_.size()); }
    // The value a row shows, or -1 for a blank row.
    int valueAt(int row) const;

private:
    QStringList labels_;
};

} // namespace zentavo
