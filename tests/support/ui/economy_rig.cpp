/*
 * Gives the family's children known balances, borrowing limits and exchange rates, builds the
 * economy and ledger services over the started hub, and works the test window through clicks and
 * typed keys. Balances, limits, rates and account fields go into the store, and their setters then
 * run the event loop until the hub's streams show them, or abort the run. They therefore need a
 * hub that start() has brought up. The remaining helpers read the streams, the stored ledger or
 * the window's widgets.
 */
#include "support/ui/economy_rig.h"

#include "cloud/document_database.h"
#include "cloud/write_batch.h"
#include "foundation/enum_traits.h"
#include "foundation/toast_type.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/avatar.h"
#include "model/rate_options.h"
#include "services/transaction_service.h"
#include "support/cloud/store_fixture.h"
#include "ui/economy/exchange_toast.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

namespace zentavo {

namespace {

// The family's child as PinFamily writes it, with a stored balance and borrowing limits.
Avatar withBalance(const Avatar& avatar, const ActivityReward& balance, qint64 debitTokens, qint64 debitMoney)
{
    // Only the type, name and user id are taken over; fields not named here are written with their
    // defaults.
    Avatar::Fields fields;
    fields.userType = avatar.userType();
    fields.name = avatar.name();
    fields.userId = avatar.userId();
    fields.pointsObj = balance;
    fields.debitTokens = debitTokens;
    fields.debitMoney = debitMoney;
    return Avatar(avatar.id(), fields);
}

// The entry as the backend leaves it.
DocumentMap asBackendLeavesIt(const LedgerTransaction& entry)
{
    const LedgerTransaction::Fields& f = entry.fields();
    DocumentMap data = entry.forRequest();
    // An unset success or an unset or empty result leaves its key out of the document. The points
    // and the types below are written in any case, the types as an empty list when there are none.
    if (f.success)
        data.insert(QStringLiteral("success"), DocumentValue(*f.success));
    if (f.result && !f.result->isEmpty())
        data.insert(QStringLiteral("result"), DocumentValue(*f.result));
    data.insert(QStringLiteral("resultPoints"), DocumentValue(f.resultPoints.forRequest()));
    DocumentList types;
    for (const ConcreteType type : f.concreteTypes)
        types.append(DocumentValue(valueName(type)));
    data.insert(QStringLiteral("concreteTypes"), DocumentValue(types));
    return data;
}

} // namespace

EconomyRig::EconomyRig(qint64 nowMs)
    : FeatureScreenRig(nowMs)
{
    addSecondChild();
}

SelectedDependenciesService& EconomyRig::start(bool parent)
{
    SelectedDependenciesService& started = parent ? startWithParent() : startWithChild();
    // Three tokens a gem and three gems a unit of money make 3 × 3 = 9 tokens worth one unit of
    // money.
    setRates(3, 3);
    // No limits are passed, so both take the default of 0 and this child cannot borrow.
    setStored(PinFamily::kid, kidBalance);
    setStored(PinFamily::secondKid, secondKidBalance, secondKidTokenLimit, secondKidMoneyLimit);
    economy = std::make_unique<EconomyServices>(EconomyServices {
        .hub = started,
        .holder = pins.holder(),
        .transactions = *pins.hub.transactions,
        .time = pins.time(),
    });
    // Filled from *economy, so it has to come second. The members are declared in the same order,
    // which makes the ledger go first at the end.
    ledger = std::make_unique<TransactionsServices>(
        TransactionsServices { .economy = *economy, .time = pins.time(), .files = &files });
    return started;
}

void EconomyRig::setStored(
    const QString& avatarId, const ActivityReward& balance, qint64 debitTokens, qint64 debitMoney)
{
    // The avatar id is expected to be one of the two children; anything but the second child's id
    // takes the first child's name, type and user.
    const Avatar avatar
        = avatarId == PinFamily::secondKid ? PinFamily::secondKidAvatar() : PinFamily::kidAvatar();
    putInAccount(QStringLiteral("avatars/") + avatarId,
        withBalance(avatar, balance, debitTokens, debitMoney).forRequest());
    // The avatar list and the balances are separate streams, so both must have caught up. If only
    // the token limit changes, say from 0 to 50, the balance matches at once and the limit is what
    // holds the wait.
    const bool shown = settle([this, &avatarId, &balance, debitTokens] {
        const std::optional<QList<Avatar>>& avatars = hub().streams().listOfAvatars.currentValue();
        bool limits = false;
        for (const Avatar& a : avatars.value_or(QList<Avatar> {}))
            limits = limits || (a.id() == avatarId && a.debitTokens() == debitTokens);
        return limits && balanceOf(avatarId) == balance;
    });
    if (!shown)
        qFatal("the hub did not show the stored balance");
}

void EconomyRig::setRates(qint64 tokensIntoOneGem, qint64 gemsIntoOneMoney)
{
    // The stored document is read and written back with one key changed, so the account's other
    // fields survive. A missing document starts as an empty map.
    std::optional<DocumentMap> account = pins.hub.store.read(QStringLiteral("accounts"), PinFamily::account);
    DocumentMap data = account.value_or(DocumentMap());
    // RateOptions takes the gem rate first, the reverse of this method's parameters: setRates(10,
    // 4) builds RateOptions(4, 10). The equal rates set in start() would not reveal a swap.
    data.insert(QStringLiteral("rateOptions"), RateOptions(gemsIntoOneMoney, tokensIntoOneGem).toJson());
    pins.hub.put(QStringLiteral("accounts/") + PinFamily::account, data);
    const bool shown = settle([this, tokensIntoOneGem, gemsIntoOneMoney] {
        const std::optional<Account>& current = hub().streams().selectedAccount.currentValue();
        return current && current->rateOptions().tokensIntoOneGem() == tokensIntoOneGem
            && current->rateOptions().gemsIntoOneMoney() == gemsIntoOneMoney;
    });
    if (!shown)
        qFatal("the hub did not show the rates");
}

void EconomyRig::setAccountField(
    const QString& key, const DocumentValue& value, const std::function<bool(const Account&)>& shown)
{
    DocumentMap data
        = pins.hub.store.read(QStringLiteral("accounts"), PinFamily::account).value_or(DocumentMap());
    data.insert(key, value);
    pins.hub.put(QStringLiteral("accounts/") + PinFamily::account, data);
    // The caller's condition runs only once there is an account. It should hold for the new value
    // alone; one that already holds for the old account ends the wait before the write arrives.
    if (!settle([this, &shown] {
            const std::optional<Account>& current = hub().streams().selectedAccount.currentValue();
            return current && shown(*current);
        }))
        qFatal("the hub did not show the account");
}

void EconomyRig::signInAs(const std::optional<QString>& avatarId)
{
    GlobalDataHolder& holder = pins.holder();
    if (!avatarId) {
        // An empty value on the stream means that nobody is signed in.
        holder.loggedAvatar().add(std::nullopt);
        return;
    }
    // The avatar comes from PinFamily and not from the store, so it does not carry a balance
    // written by setStored(). Ids other than the parent's and the second child's give the first
    // child.
    const Avatar avatar = *avatarId == PinFamily::parent ? PinFamily::parentAvatar()
        : *avatarId == PinFamily::secondKid              ? PinFamily::secondKidAvatar()
                                                         : PinFamily::kidAvatar();
    holder.loggedAvatar().add(avatar);
}

std::optional<ActivityReward> EconomyRig::balanceOf(const QString& avatarId) const
{
    const std::optional<QHash<QString, ActivityReward>>& balances
        = hub().streams().avatarsBalances.currentValue();
    // Nothing is returned both before the first delivery and for an avatar without an entry, which
    // keeps these cases apart from a balance of zero.
    if (!balances || !balances->contains(avatarId))
        return std::nullopt;
    return balances->value(avatarId);
}

QList<LedgerTransaction> EconomyRig::transactions() const
{
    QList<LedgerTransaction> entries;
    // Read from the store itself, so the result does not depend on what the hub has delivered so
    // far.
    for (const DocumentSnapshot& snapshot :
        pins.hub.store.readAll(accountPath(QStringLiteral("transactions"))))
        entries.append(LedgerTransaction::fromDocumentSnapshot(snapshot.id(), snapshot.data()));
    return entries;
}

void EconomyRig::putTransaction(const LedgerTransaction& entry)
{
    // Writes the request form only and does not wait for the hub; putAsBackend() is the one that
    // adds the outcome keys.
    putInAccount(QStringLiteral("transactions/") + entry.id(), entry.forRequest());
}

void EconomyRig::putAsBackend(const QList<LedgerTransaction>& entries)
{
    constexpr qsizetype batchSize = 500;
    // Each batch is committed and awaited before the next begins. 1200 entries go as 500, 500 and
    // 200, because mid() stops at the end of the list; an empty list commits nothing.
    for (qsizetype from = 0; from < entries.size(); from += batchSize) {
        WriteBatch batch = pins.hub.store.admin->batch();
        for (const LedgerTransaction& entry : entries.mid(from, batchSize))
            batch.set(pins.hub.store.admin->doc(accountPath(QStringLiteral("transactions/") + entry.id())),
                asBackendLeavesIt(entry));
        if (!StoreFixture::await(batch.commit()).ok())
            qFatal("the entries could not be written");
    }
}

QWidget* EconomyRig::find(const QString& id) const
{
    return pins.window->find<QWidget>(id);
}

bool EconomyRig::tap(const QString& id)
{
    QWidget* widget = find(id);
    if (!widget)
        return false;
    // Every scroll area around the widget is moved, from the innermost outwards, so a control
    // inside nested areas comes into view too.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up))
            scroll->ensureWidgetVisible(widget);
    // Scrolling moves the widget, so the layout has to come to rest before its position is taken.
    testing::WidgetTestWindow::settle();
    QWidget* window = pins.window->window();
    // A 100 by 30 control at (40, 20) in the window has its centre at (49, 14), which maps to (89,
    // 34).
    const QPoint at = widget->mapTo(window, widget->rect().center());
    // The topmost child at the point takes the click, even when it is a popup covering the
    // control. True therefore means that a click was sent, not that the named control received it.
    QWidget* top = window->childAt(at);
    if (!top)
        return false;
    testing::WidgetTestWindow::click(top, top->mapFrom(window, at));
    return true;
}

bool EconomyRig::type(const QString& id, const QString& text)
{
    auto* field = qobject_cast<InputField*>(find(id));
    QLineEdit* line = field ? field->lineEdit() : nullptr;
    if (!line)
        return false;
    // clear() changes the text from code, so QLineEdit sends no textEdited for it; the keys that
    // follow do count as edits. With an empty text the field just ends up empty.
    line->clear();
    QTest::keyClicks(line, text);
    testing::WidgetTestWindow::settle();
    return true;
}

QString EconomyRig::textOf(const QString& id) const
{
    QWidget* widget = find(id);
    if (auto* field = qobject_cast<InputField*>(widget))
        return field->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return QStringLiteral("<none>");
}

QList<BlurredPopup*> EconomyRig::popups() const
{
    QList<BlurredPopup*> open;
    for (BlurredPopup* popup : pins.window->window()->findChildren<BlurredPopup*>())
        if (popup->isVisible() && !popup->isFinished())
            open.append(popup);
    return open;
}

QStringList EconomyRig::bodyToasts() const
{
    QStringList shown;
    for (const DismissibleToast* toast : pins.window->window()->findChildren<DismissibleToast*>())
        if (const QWidget* body = toast->findChild<QWidget*>(ExchangeToast::bodyName))
            shown.append(valueName(toast->type()) + QLatin1Char(' ') + ExchangeToast::textOf(body));
    return shown;
}

} // namespace zentavo
