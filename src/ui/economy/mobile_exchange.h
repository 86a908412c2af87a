#pragma once

#include "foundation/outcome.h"
#include "model/account.h"
#include "model/activity_reward.h"
#include "model/avatar.h"
#include "model/calendar.h"
#include "model/ledger_transaction.h"
#include "ui/economy/economy_services.h"
#include "widgets/state/base_state.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <optional>

namespace zentavo {

class AvatarPicker;
class BasicDialogHead;
class BlockedSection;
class CurrentBalanceCard;
class ExchangeActionCards;
class ExchangeAmountPanel;
class ExchangeState;
class InputField;
class ScheduleSection;
class WaitingScreen;

// The parent's exchange of a child's balance: tokens into gems, gems into money or money spent,
// at once or on a schedule, written as one ledger entry for the backend to settle. Opened for a
// chosen child or none (the picker chooses), or on an entry to edit it in place or delete it.
// Everything below the picker is blocked until a child is chosen.
class MobileExchange : public BaseState {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("mobile_child_style_exchange");

    MobileExchange(const EconomyServices& services, std::optional<QString> avatarId,
        std::optional<LedgerTransaction> transaction = std::nullopt, QWidget* parent = nullptr);
    ~MobileExchange() override;

    // The child the dialog was opened for, if any.
    const std::optional<QString>& avatarId() const { return avatarId_; }
    const std::optional<Avatar>& selectedAvatar() const { return selectedAvatar_; }
    const std::optional<Account>& account() const { return account_; }
    const QList<Calendar>& recurringCalendars() const { return recurringCalendars_; }
    ExchangeState& state() const { return *state_; }
    // The dialog's frame, once the family has arrived.
    BasicDialogHead* head() const { return head_; }
    bool isEditing() const { return transaction_.has_value(); }
    // Checks and writes the exchange; an outcome that is not ok left the dialog open.
    QCoro::Task<Outcome<void>> tryExchange();
    void dispose() override;

Q_SIGNALS:
    // The entry was written (the dialog then closes).
    void saved();
    // The entry was deleted.
    void removed();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void buildForm();
    std::optional<ActivityReward> balance() const;
    void setAvatars(const std::optional<QList<Avatar>>& avatars);
    void setAccount(const std::optional<Account>& account);
    void warnNoChild();
    void showSuccessToast(const Avatar& child, const QString& creatorId);
    QCoro::Task<void> manageSchedule();
    QCoro::Task<void> deleteEntry();

    EconomyServices services_;
    std::optional<QString> avatarId_;
    std::optional<LedgerTransaction> transaction_;
    std::optional<Avatar> selectedAvatar_;
    std::optional<QList<Avatar>> avatars_;
    std::optional<QHash<QString, ActivityReward>> avatarsBalances_;
    std::optional<Account> account_;
    QList<Calendar> recurringCalendars_;
    ExchangeState* state_;
    bool prefilled_ = false;

    QPointer<WaitingScreen> waiting_;
    BasicDialogHead* head_ = nullptr;
    AvatarPicker* picker_ = nullptr;
    CurrentBalanceCard* balanceCard_ = nullptr;
    ExchangeActionCards* cards_ = nullptr;
    ExchangeAmountPanel* amounts_ = nullptr;
    ScheduleSection* schedule_ = nullptr;
    InputField* description_ = nullptr;
    QList<BlockedSection*> blocked_;

    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QHash<QString, ActivityReward>>::Handle balancesListener_;
    ValueStreamController<Account>::Handle accountListener_;
};

} // namespace zentavo
