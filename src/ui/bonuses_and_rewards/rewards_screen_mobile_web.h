#pragma once

#include "model/reward.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

namespace zentavo {

struct BonusesAndRewardsServices;
template <class T> class AdvancedTableWidget;

// The family's saved rewards in one table (name, tokens, gems), sorted by name; the bonuses
// screen's sister. The add button and a click on a row open the reward editor, whose save adds
// the new reward or updates the stored one.
class RewardsScreenMobileWeb : public QWidget {
    Q_OBJECT

public:
    explicit RewardsScreenMobileWeb(const BonusesAndRewardsServices& services, QWidget* parent = nullptr);
    ~RewardsScreenMobileWeb() override;

    AdvancedTableWidget<Reward>* table() const { return table_; }

private:
    QList<QWidget*> desktopTableData(const Reward& reward, QWidget* parent) const;
    QCoro::Task<void> showRewardDialog(std::optional<Reward> reward);

    const BonusesAndRewardsServices& s_;
    AdvancedTableWidget<Reward>* table_ = nullptr;
};

} // namespace zentavo
