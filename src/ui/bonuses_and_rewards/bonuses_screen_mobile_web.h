#pragma once

#include "model/bonus.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

namespace zentavo {

struct BonusesAndRewardsServices;
template <class T> class AdvancedTableWidget;

// The family's bonuses in one table (picture and name, token and gem percentages, description),
// every bonus listed, hidden ones included, sorted by name. The add button and a click on a row
// open the bonus editor, whose save adds the new bonus (starting now) or updates the stored one.
class BonusesScreenMobileWeb : public QWidget {
    Q_OBJECT

public:
    explicit BonusesScreenMobileWeb(const BonusesAndRewardsServices& services, QWidget* parent = nullptr);
    ~BonusesScreenMobileWeb() override;

    AdvancedTableWidget<Bonus>* table() const { return table_; }
    // "+n%" for n of 1 or more, else "n%".
    static QString percentageText(qint64 multiplier);

private:
    QList<QWidget*> desktopTableData(const Bonus& bonus, QWidget* parent) const;
    QCoro::Task<void> showBonusDialog(std::optional<Bonus> bonus);

    const BonusesAndRewardsServices& s_;
    AdvancedTableWidget<Bonus>* table_ = nullptr;
};

} // namespace zentavo
