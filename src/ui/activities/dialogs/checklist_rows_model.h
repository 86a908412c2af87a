#pragma once

#include "model/activity_instance.h"
#include "model/check.h"

#include <QAbstractListModel>
#include <QList>

namespace zentavo {

// The checklist editor's rows, in order: each a `Check` with its own row key (made when the row
// is made, never stored), the text as typed and its mark. The views call its moves, so a drop
// is one call: the dragged row stands where it was dropped, the others keep their order.
class ChecklistRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { RowKeyRole = Qt::UserRole + 1, MarkRole };

    explicit ChecklistRowsModel(QObject* parent = nullptr);

    // One row per entry, each with a new key.
    void setEntries(const QList<ActivityInstance::CheckEntry>& entries);
    // The rows as (text as typed, mark), in order; empty texts included.
    QList<ActivityInstance::CheckEntry> entries() const;

    const Check& rowAt(int row) const { return rows_.at(row); }
    QString textAt(int row) const { return texts_.at(row); }
    int rowOf(const QString& rowKey) const;

    // A new empty row without a mark at the end; returns its key.
    QString append();
    void remove(int row);
    // The row `from` moves to position `to` (both clamped); false when nothing moved.
    bool move(int from, int to);
    // The typed text of a row; no signal (the view holds the field).
    void setText(const QString& rowKey, const QString& text);
    // Thumb up: true ↔ none; thumb down: false ↔ none.
    void thumbUp(const QString& rowKey);
    void thumbDown(const QString& rowKey);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void mark(const QString& rowKey, bool up);

    QList<Check> rows_;
    QStringList texts_;
};

} // namespace zentavo
