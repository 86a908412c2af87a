#pragma once

#include "foundation/outcome.h"
#include "model/account.h"
#include "model/activity_reward.h"
#include "model/avatar.h"
#include "ui/economy/economy_services.h"
#include "widgets/state/base_state.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <optional>

namespace zentavo {

class BasicDialogHead;
class ExchangeActionCards;
class ExchangeAmountPanel;
class ExchangeState;
class InputField;
class WaitingScreen;

// The child's own exchange: the rule of the parent's dialog for this child alone, instant and
// new each time, following the family's rates as they change. After each exchange the fields
// empty and the dialog stays open for the next one; the history button opens the child's
// transactions.
class MobileChildStyleExchange : public BaseState {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("mobile_child_style_exchange");

    MobileChildStyleExchange(const EconomyServices& services, QString avatarId, QWidget* parent = nullptr);
    ~MobileChildStyleExchange() override;

    const QString& avatarId() const { return avatarId_; }
    const std::optional<Avatar>& avatar() const { return avatar_; }
    ExchangeState& state() const { return *state_; }
    BasicDialogHead* head() const { return head_; }
    QCoro::Task<Outcome<void>> tryExchange();
    void dispose() override;

Q_SIGNALS:
    void saved();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void buildForm();
    void showSuccessToast();

    EconomyServices services_;
    QString avatarId_;
    std::optional<Avatar> avatar_;
    std::optional<ActivityReward> balance_;
    std::optional<Account> account_;
    ExchangeState* state_;

    QPointer<WaitingScreen> waiting_;
    BasicDialogHead* head_ = nullptr;
    ExchangeActionCards* cards_ = nullptr;
    ExchangeAmountPanel* amounts_ = nullptr;
    InputField* description_ = nullptr;

    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QHash<QString, ActivityReward>>::Handle balancesListener_;
    ValueStreamController<Account>::Handle accountListener_;
};

} // namespace zentavo
