#pragma once

#include "foundation/document_map.h"
#include "model/bonus.h"

#include <QAbstractListModel>
#include <QList>

namespace zentavo {

// The bonus chooser's tiles: one row per bonus of the account, in list order, with whether it
// is chosen. A bonus is chosen exactly when its entry in the chosen map is the flag true; a
// stored false counts as not chosen. A new choice changes only the rows whose tick changes.
class BonusTilesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, ChosenRole };

    explicit BonusTilesModel(QObject* parent = nullptr);

    static bool isChosen(const DocumentMap& chosen, const std::optional<QString>& bonusId);

    // The whole list again (a reset).
    void setBonuses(const QList<Bonus>& bonuses, const DocumentMap& chosen);
    // Signals the rows whose tick changed, and only those.
    void setChosen(const DocumentMap& chosen);

    const QList<Bonus>& bonuses() const { return bonuses_; }
    const Bonus& bonusAt(int row) const { return bonuses_.at(row); }
    bool chosenAt(int row) const { return chosen_.at(row); }
    // The row of a bonus id, or -1.
    int rowOf(const QString& bonusId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Bonus> bonuses_;
    QList<bool> chosen_;
};

} // namespace zentavo
