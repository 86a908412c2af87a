#pragma once

#include "model/activity.h"

#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;

namespace zentavo {

class BonusTile;
class BonusTilesModel;

// The chooser's grid over its tiles model: two columns of tiles, built again only when the
// list of bonuses changes (a model reset); a changed tick redraws that one tile.
class BonusGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int columns = 2;
    static constexpr int spacing = 16;

    // `onTap` gets the row of the tapped tile.
    BonusGrid(BonusTilesModel& model, std::function<void(int)> onTap, QWidget* parent = nullptr);

    // The activity the tiles show their amounts for; taken at the next reset.
    void setActivity(const Activity& activity) { activity_ = activity; }
    const QList<BonusTile*>& tiles() const { return tiles_; }
    // How many times the tiles were made (once per reset).
    int builds() const { return builds_; }

private:
    void rebuild();
    void refresh(int first, int last);

    BonusTilesModel& model_;
    std::function<void(int)> onTap_;
    Activity activity_;
    QGridLayout* grid_ = nullptr;
    QList<BonusTile*> tiles_;
    int builds_ = 0;
};

} // namespace zentavo
