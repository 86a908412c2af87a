#pragma once

#include "foundation/enum_traits.h"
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

class AmountBlock;
class AvatarPicker;
class BasicDialogHead;
class BlockedSection;
class CurrentBalanceCard;
class InputField;
class ScheduleSection;
class WaitingScreen;

// The kinds of manual balance change: a signed change (editing a scheduled entry), a deposit
// and a withdrawal.
enum class DialogType { DEFAULT, DEPOSIT, WITHDRAW };

template <> struct EnumTraits<DialogType> {
    static constexpr std::string_view typeName = "DIALOG_TYPE";
    static constexpr std::array<std::string_view, 3> names { "DEFAULT", "DEPOSIT", "WITHDRAW" };
};

// The parent's manual change of a child's tokens, gems and pocket money in one go, at once or
// on a schedule, written as one "change-balance" entry; a withdrawal is written with the signs
// flipped. Edits an entry in place, or deletes it. Everything but the picker is blocked until a
// child is chosen.
class MobileChangeBalance : public BaseState {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("mobile_change_balance");
    static constexpr double lowestChange = -1000;

    MobileChangeBalance(const EconomyServices& services, std::optional<QString> avatarId,
        std::optional<LedgerTransaction> transaction, DialogType type, QWidget* parent = nullptr);
    ~MobileChangeBalance() override;

    DialogType type() const { return type_; }
    // The child the dialog was opened for, if any.
    const std::optional<QString>& avatarId() const { return avatarId_; }
    const std::optional<Avatar>& selectedAvatar() const { return selectedAvatar_; }
    const QList<Calendar>& recurringCalendars() const { return recurringCalendars_; }
    BasicDialogHead* head() const { return head_; }
    AmountBlock* block(int index) const { return blocks_.value(index); }
    bool isEditing() const { return transaction_.has_value(); }
    // Validates and writes; an outcome that is not ok left the dialog open.
    QCoro::Task<Outcome<void>> tryChangeBalance();
    void dispose() override;

Q_SIGNALS:
    void saved();
    void removed();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void buildForm();
    void setAvatars(const std::optional<QList<Avatar>>& avatars);
    std::optional<ActivityReward> balance() const;
    double lower() const;
    bool canSubmit() const;
    QCoro::Task<void> manageSchedule();
    QCoro::Task<void> deleteEntry();

    EconomyServices services_;
    std::optional<QString> avatarId_;
    std::optional<LedgerTransaction> transaction_;
    DialogType type_;
    std::optional<Avatar> selectedAvatar_;
    std::optional<QList<Avatar>> avatars_;
    std::optional<QHash<QString, ActivityReward>> avatarsBalances_;
    std::optional<Account> account_;
    QList<Calendar> recurringCalendars_;
    bool filled_ = false;
    QString description_;

    QPointer<WaitingScreen> waiting_;
    BasicDialogHead* head_ = nullptr;
    AvatarPicker* picker_ = nullptr;
    CurrentBalanceCard* balanceCard_ = nullptr;
    QList<AmountBlock*> blocks_;
    InputField* descriptionField_ = nullptr;
    ScheduleSection* schedule_ = nullptr;
    QList<BlockedSection*> blocked_;

    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QHash<QString, ActivityReward>>::Handle balancesListener_;
    ValueStreamController<Account>::Handle accountListener_;
};

} // namespace zentavo
