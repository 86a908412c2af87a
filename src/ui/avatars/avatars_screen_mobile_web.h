#pragma once

#include "foundation/currency_enum.h"
#include "model/activity_reward.h"
#include "model/avatar.h"
#include "model/profile.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <optional>

namespace zentavo {

struct AvatarsServices;
template <class T> class AdvancedTableWidget;

// The family's members in one table: picture and nickname, role, current balances and the
// modes each is linked to by its own smart id. The rows follow the hub's avatar list; a row
// opens the member's settings, the add button the add-user wizard.
class AvatarsScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    explicit AvatarsScreenMobileWeb(const AvatarsServices& services, QWidget* parent = nullptr);
    ~AvatarsScreenMobileWeb() override;

    AdvancedTableWidget<Avatar>* table() const { return table_; }
    // The modes listed for the member: those whose smart ids hold "avat_" + its id.
    QList<Profile> modesOf(const Avatar& avatar) const;
    // The three balance texts (tokens, gems, money); empty texts without a balance entry.
    QStringList balanceTexts(const Avatar& avatar) const;

    // Opens the add-user wizard in a popup and waits until it closes.
    QCoro::Task<void> addUser();

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;

private:
    QList<QWidget*> rowCells(const Avatar& avatar, QWidget* parent);

    const AvatarsServices& s_;
    QList<Profile> modes_;
    std::optional<QHash<QString, ActivityReward>> balances_;
    std::optional<CurrencyEnum> currency_;
    AdvancedTableWidget<Avatar>* table_ = nullptr;
    bool listening_ = false;
};

} // namespace zentavo
