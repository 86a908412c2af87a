#pragma once

#include "model/activity_reward.h"
#include "model/ledger_transaction.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/economy/economy_services.h"
#include "ui/economy/transactions_services.h"

#include <QList>
#include <functional>
#include <memory>

namespace zentavo {

class BlurredPopup;
class DismissibleToast;

// The feature screen rig with a family economy: rates of 3 tokens a gem and 3 gems a unit of
// money, the child with stored balances of 30 tokens, 5 gems and $12.50 and no borrowing, the
// second child with 10 tokens, 5 gems and $2 and borrowing limits of 50 tokens and $20; and
// the services of the balance header and dialogs and of the ledger screens.
struct EconomyRig : FeatureScreenRig {
    static inline const ActivityReward kidBalance { 0, 5, 12.5, 30 };
    static inline const ActivityReward secondKidBalance { 0, 5, 2, 10 };
    static constexpr qint64 secondKidTokenLimit = 50;
    static constexpr qint64 secondKidMoneyLimit = 20;

    explicit EconomyRig(qint64 nowMs = PinServicesRig::defaultNowMs);

    // Starts the hub with the parent (or the child) selected and waits for both children's
    // balances.
    SelectedDependenciesService& start(bool parent = true);

    // Rewrites a child's stored balance and borrowing limits, and waits until the hub shows it.
    void setStored(const QString& avatarId, const ActivityReward& balance, qint64 debitTokens = 0,
        qint64 debitMoney = 0);
    // Rewrites the family's rates as stored (0 included).
    void setRates(qint64 tokensIntoOneGem, qint64 gemsIntoOneMoney);
    // Writes a field of the family's account document ("currency", …) and waits until the
    // hub's account shows it.
    void setAccountField(
        const QString& key, const DocumentValue& value, const std::function<bool(const Account&)>& shown);
    // Signs the given avatar in (the holder's logged avatar), or nobody.
    void signInAs(const std::optional<QString>& avatarId);
    // The hub's balance of a child, or nothing.
    std::optional<ActivityReward> balanceOf(const QString& avatarId) const;

    // The family's ledger as stored.
    QList<LedgerTransaction> transactions() const;
    void putTransaction(const LedgerTransaction& entry);
    // The entries as the backend leaves them: the request form with the backend's own keys
    // ("success", "result", "resultPoints", "concreteTypes") as each entry holds them, written
    // in batches.
    void putAsBackend(const QList<LedgerTransaction>& entries);

    // The visible widget of that test id in the test window, or nullptr.
    QWidget* find(const QString& id) const;
    // A click where the control is drawn (scrolled into view first): whatever lies on top
    // there takes it, as under a person's pointer. False when the control is not shown.
    [[nodiscard]] bool tap(const QString& id);
    // Replaces the text of the input field with that test id by typing.
    [[nodiscard]] bool type(const QString& id, const QString& text);
    // The text of an input field, or of a label or link ("<none>" when not shown).
    QString textOf(const QString& id) const;

    // The popups open over the test window, the newest last.
    QList<BlurredPopup*> popups() const;
    // The toasts with a widget body shown, as "<type> <texts>" (ExchangeToast::textOf).
    QStringList bodyToasts() const;

    std::unique_ptr<EconomyServices> economy;
    // The ledger screens' services over the same family; the export goes to the fake chooser.
    std::unique_ptr<TransactionsServices> ledger;
};

} // namespace zentavo
