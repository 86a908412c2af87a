/*
 * Holds the bonuses and, in a parallel list, whether each is chosen, and serves both to views by
 * role. setBonuses replaces everything through a model reset, while setChosen compares the new map
 * with the stored flags and signals single rows. Both lists keep the same length and order, so one
 * row number reads either.
 */
#include "ui/activities/dialogs/bonus_tiles_model.h"

#include "foundation/document_value.h"

namespace zentavo {

BonusTilesModel::BonusTilesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

bool BonusTilesModel::isChosen(const DocumentMap& chosen, const std::optional<QString>& bonusId)
{
    if (!bonusId)
        return false;
    const DocumentValue* value = chosen.find(*bonusId);
    // The type is tested before the value is read, so an entry of another kind counts as not
    // chosen.
    return value && value->isBool() && value->toBool();
}

void BonusTilesModel::setBonuses(const QList<Bonus>& bonuses, const DocumentMap& chosen)
{
    // Both lists are refilled between the begin and end calls, so views do not read them half
    // filled.
    beginResetModel();
    bonuses_ = bonuses;
    chosen_.clear();
    for (const Bonus& bonus : bonuses_)
        chosen_.append(isChosen(chosen, bonus.id()));
    endResetModel();
}

void BonusTilesModel::setChosen(const DocumentMap& chosen)
{
    for (int row = 0; row < bonuses_.size(); ++row) {
        const bool now = isChosen(chosen, bonuses_.at(row).id());
        if (now != chosen_.at(row)) {
            // The flag is stored before the signal, because a view may call data from its slot.
            chosen_[row] = now;
            const QModelIndex changed = index(row);
            Q_EMIT dataChanged(changed, changed, { ChosenRole });
        }
    }
}

int BonusTilesModel::rowOf(const QString& bonusId) const
{
    for (int row = 0; row < bonuses_.size(); ++row) {
        // A bonus without an id matches no key, not even an empty one.
        if (bonuses_.at(row).id() == bonusId)
            return row;
    }
    return -1;
}

int BonusTilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(bonuses_.size());
}

QVariant BonusTilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= bonuses_.size())
        return {};
    const Bonus& bonus = bonuses_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return bonus.displayName();
    case IdRole:
        return bonus.id().value_or(QString());
    case ChosenRole:
        return chosen_.at(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> BonusTilesModel::roleNames() const
{
    return { { Qt::DisplayRole, "name" }, { IdRole, "bonusId" }, { ChosenRole, "chosen" } };
}

} // namespace zentavo

#include "moc_bonus_tiles_model.cpp"
