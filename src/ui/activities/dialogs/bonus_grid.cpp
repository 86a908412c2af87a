/*
 * Shows the rows of a bonus model as a grid of tiles and reports taps by row number. A model reset
 * rebuilds the tiles, while a data change only updates their chosen state, so tile n stands for
 * model row n in between.
 */
#include "ui/activities/dialogs/bonus_grid.h"

#include "ui/activities/dialogs/bonus_tile.h"
#include "ui/activities/dialogs/bonus_tiles_model.h"

#include <QGridLayout>

namespace zentavo {

BonusGrid::BonusGrid(BonusTilesModel& model, std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , onTap_(std::move(onTap))
{
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(spacing);
    for (int column = 0; column < columns; ++column)
        grid_->setColumnStretch(column, 1);
    connect(&model_, &QAbstractItemModel::modelReset, this, &BonusGrid::rebuild);
    connect(&model_, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& first, const QModelIndex& last) { refresh(first.row(), last.row()); });
    rebuild();
}

void BonusGrid::rebuild()
{
    // Deleting a widget also takes it out of the layout, which leaves the cells free for the new
    // tiles.
    for (BonusTile* tile : std::as_const(tiles_))
        delete tile;
    tiles_.clear();
    ++builds_;
    for (int row = 0; row < model_.rowCount(); ++row) {
        auto* tile = new BonusTile(model_.bonusAt(row), activity_, model_.chosenAt(row), [this, row] {
            if (onTap_)
                onTap_(row);
        });
        tile->setProperty("key", QStringLiteral("item_") + QString::number(row));
        // Fills row by row: with 3 columns, model row 4 would land in grid row 1, column 1.
        grid_->addWidget(tile, row / columns, row % columns);
        tiles_.append(tile);
    }
}

void BonusGrid::refresh(int first, int last)
{
    // The second bound keeps a range past the last tile from reading outside the list.
    for (int row = first; row <= last && row < tiles_.size(); ++row)
        tiles_.at(row)->setChosen(model_.chosenAt(row));
}

} // namespace zentavo

#include "moc_bonus_grid.cpp"
