#pragma once

#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/ledger_transaction.h"
#include "ui/economy/transactions_screen_state.h"
#include "widgets/state/base_state.h"

#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

namespace zentavo {

class MaterialTabsNew;
class ProgressButton;
struct TransactionsServices;
template <class T> class AdvancedTableWidget;

// The parent's ledger of the family's tokens, gems and pocket money: the one-time entries of a
// date window ("historical") and the recurring ones ("recurrent"), each a table with a search,
// a type filter, a CSV export and the buttons of the exchange, withdraw and deposit dialogs.
// The "/transactions" section shows every child; a child's details tab passes the child and
// where its filter applies (DB: in the queries; DATA_GRID: the user column starts on it).
class TransactionsScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    using AvatarFilter = TransactionsScreenState::AvatarFilter;

    TransactionsScreenMobileWeb(const TransactionsServices& services,
        std::optional<AvatarFilter> avatarFilter = std::nullopt, QWidget* parent = nullptr);
    ~TransactionsScreenMobileWeb() override;

    const std::optional<AvatarFilter>& avatarFilter() const { return state_.avatarFilter; }
    const TransactionsScreenState& state() const { return state_; }
    // The tabs, once the screen shows them.
    MaterialTabsNew* tabs() const { return tabs_; }
    // The shown tab's table, or nullptr.
    AdvancedTableWidget<LedgerTransaction>* table() const;
    // The avatar the child's exchange is for when the viewer is no manager: the screen's child,
    // else the signed-in person's avatar; none hides the button.
    std::optional<QString> childExchangeAvatarId() const;

    void dispose() override;

Q_SIGNALS:
    // A dialog opened from the screen closed (the buttons are no longer busy).
    void dialogClosed();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    bool ready() const;
    void showTabs();
    QWidget* headerActions(QWidget* parent);
    void openDialog(const QString& id, std::function<QWidget*()> make);
    void showEdit(const LedgerTransaction& transaction);
    void refreshBusy();

    const TransactionsServices& s_;
    TransactionsScreenState state_;
    bool avatarsArrived_ = false;
    // The roles the shown tables were made for.
    std::optional<std::pair<bool, bool>> builtRoles_;
    MaterialTabsNew* tabs_ = nullptr;
    QWidget* spinner_ = nullptr;
    // Buttons busy until the dialog they opened closes, by test id; and the shown buttons.
    QSet<QString> busy_;
    QList<QPointer<ProgressButton>> buttons_;
    ValueStreamController<Account>::Handle accountListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    bool listening_ = false;
};

} // namespace zentavo
