/*
 * Runs the dialog in which an exchange is entered for a chosen child, or an existing entry is
 * edited or deleted. Avatars, balances and the account arrive from hub streams and pass through
 * updState() into build(), which shows a waiting screen until all three are there, then creates
 * the form once and refreshes its sections. What the user types lives in the ExchangeState, whose
 * change signal leads to the same rebuild. Saving checks the input, writes a ledger entry and
 * closes the popup only on success. The stream listeners set up in postInit() are removed in
 * dispose(), which the destructor also calls.
 */
#include "ui/economy/mobile_exchange.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/transaction_service.h"
#include "ui/economy/avatar_picker.h"
#include "ui/economy/blocked_section.h"
#include "ui/economy/current_balance_card.h"
#include "ui/economy/exchange_action_cards.h"
#include "ui/economy/exchange_amount_panel.h"
#include "ui/economy/exchange_rule.h"
#include "ui/economy/exchange_state.h"
#include "ui/economy/exchange_toast.h"
#include "ui/economy/schedule_section.h"
#include "ui/economy/transaction_deletion.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/waiting_screen.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Material icon delete_outline.
constexpr char32_t exchangeDeleteGlyph = 0xe92e;
constexpr int exchangeDialogWidth = 600;

QString exchangeText(const char* key)
{
    return ExchangeRule::text(key);
}

// Reads words kept under the page key "global", such as "save", "got" and "spent", instead of the
// exchange's own texts.
QString exchangeGlobalText(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
}

} // namespace

// A given transaction puts the dialog in edit mode: it prefills the fields, changes the title,
// adds the delete icon and makes saving alter a copy of that entry. The avatar id is only the
// first wish for a child; it is resolved once the list arrives.
MobileExchange::MobileExchange(const EconomyServices& services, std::optional<QString> avatarId,
    std::optional<LedgerTransaction> transaction, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
    , avatarId_(std::move(avatarId))
    , transaction_(std::move(transaction))
    , state_(new ExchangeState(this))
{
    setObjectName(QStringLiteral("MobileExchange"));
    setMinimumWidth(exchangeDialogWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each change of the input rebuilds the dialog, which is why build() silences this object
    // while it writes to it.
    connect(state_, &ExchangeState::changed, this, [this] { updState(); });
}

MobileExchange::~MobileExchange()
{
    // The stream callbacks capture this, so they have to be removed before the members go. In a
    // destructor the call reaches this class's own dispose().
    dispose();
}

QCoro::Task<void> MobileExchange::postInit()
{
    HubStreams& streams = services_.hub.streams();
    avatarsListener_ = streams.listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setAvatars(avatars); });
    balancesListener_ = streams.avatarsBalances.listen(
        this, [this](const std::optional<QHash<QString, ActivityReward>>& balances) {
            // The map is captured by copy, so the update does not depend on the stream's reference
            // staying valid.
            updState([this, balances] { avatarsBalances_ = balances; });
        });
    // The account is taken once: later rates or currency do not reach an open dialog.
    accountListener_ = streams.selectedAccount.oneTimeListen(
        this, [this](const std::optional<Account>& account) { setAccount(account); });
    // Nothing is awaited; this statement is what makes the function a coroutine, as its return
    // type requires.
    co_return;
}

void MobileExchange::dispose()
{
    HubStreams& streams = services_.hub.streams();
    streams.listOfAvatars.removeListener(avatarsListener_);
    streams.avatarsBalances.removeListener(balancesListener_);
    // The account was taken with oneTimeListen(), so it has its own remover, unlike the two
    // lasting listeners above.
    streams.selectedAccount.removeOneTimeListener(accountListener_);
    BaseState::dispose();
}

// Swaps the selected avatar for its fresh copy in the new list. Say the dialog was opened for a
// and the user picked b: a list with both selects the new b. A list without b leaves nobody
// selected, and the list after that is searched for a again, because the wish then comes from
// avatarId_.
void MobileExchange::setAvatars(const std::optional<QList<Avatar>>& avatars)
{
    updState([this, avatars] {
        avatars_ = avatars;
        // The chosen child is kept by id across list updates.
        const std::optional<QString> wanted
            = selectedAvatar_ ? std::optional(selectedAvatar_->id()) : avatarId_;
        // Must follow the reading of the wanted id above. A missing list counts as empty and so
        // clears the selection.
        selectedAvatar_.reset();
        for (const Avatar& avatar : avatars.value_or(QList<Avatar> {}))
            if (wanted && avatar.id() == *wanted) {
                selectedAvatar_ = avatar;
                break;
            }
    });
}

void MobileExchange::setAccount(const std::optional<Account>& account)
{
    updState([this, account] {
        account_ = account;
        if (!account_)
            return;
        // Rates and currency go in before the prefill, so the state already holds the account's
        // values when the entry's amounts arrive.
        state_->setRates(BalanceActionTable::Rates::of(account_->rateOptions()));
        state_->setCurrency(account_->currency());
        // The flag lets the entry fill the fields once only; a second account value would
        // otherwise overwrite what the user has typed.
        if (transaction_ && !prefilled_) {
            prefilled_ = true;
            const std::optional<TransactionAction> action
                = TransactionActionParser::toTransactionActionEnum(transaction_->action());
            // An action string that the parser does not know keeps the action the state already
            // has.
            state_->prefill(action.value_or(state_->action()), transaction_->given());
            recurringCalendars_ = transaction_->fields().recurringCalendars;
            state_->description().setText(transaction_->fields().description);
        }
    });
}

std::optional<ActivityReward> MobileExchange::balance() const
{
    // The contains() test matters because value() on a QHash returns a default object for an
    // unknown key, which would pass for a real balance.
    if (!selectedAvatar_ || !avatarsBalances_ || !avatarsBalances_->contains(selectedAvatar_->id()))
        return std::nullopt;
    return avatarsBalances_->value(selectedAvatar_->id());
}

void MobileExchange::build()
{
    // A selected child is listed on the waiting screen but is not a condition here: the form also
    // opens with nobody chosen, and its sections are then blocked.
    if (!avatars_ || !account_ || !avatarsBalances_) {
        if (!waiting_)
            layout()->addWidget(
                waiting_ = new WaitingScreen(QStringLiteral("_MobileExchange"),
                    {
                        WaitingScreen::AwaitedValue::of(QStringLiteral("Avatar"), selectedAvatar_),
                        WaitingScreen::AwaitedValue::of(QStringLiteral("Account"), account_),
                        WaitingScreen::AwaitedValue::of(QStringLiteral("List<Avatar>"), avatars_),
                        WaitingScreen::AwaitedValue::of(
                            QStringLiteral("Map<String, ActivityReward>"), avatarsBalances_),
                    },
                    DesktopBackgroundType::TRANSPARENT));
        // The screen is made once and merely shown again when a later build still lacks a value.
        waiting_->show();
        return;
    }
    if (!head_)
        buildForm();
    const bool chosen = selectedAvatar_.has_value();
    picker_->setAvatars(*avatars_, selectedAvatar_);
    // The balance is set without a signal of its own: this build is already the rebuild.
    const QSignalBlocker quiet(state_);
    // The blocker lives until build() returns, so a change signal during the refreshes below
    // cannot start another build from inside this one.
    state_->setBalance(balance());
    balanceCard_->setBalance(balance(), account_->currency());
    cards_->refresh();
    amounts_->refresh(chosen);
    schedule_->setCalendars(recurringCalendars_);
    // Runs on each build, so picking a child unblocks the sections and losing the child blocks
    // them again.
    for (BlockedSection* section : std::as_const(blocked_))
        section->setBlocked(!chosen);
    // Comes last, when the selection and balance behind the validation callback are already up to
    // date.
    head_->rerender();
}

void MobileExchange::buildForm()
{
    // Deleting a null pointer does nothing, so this also holds if no waiting screen was needed.
    // The QPointer clears itself.
    delete waiting_.data();
    // Made without a parent; the scroll area takes ownership in setWidget() below.
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);
    picker_ = new AvatarPicker(page, form);
    connect(picker_, &AvatarPicker::chosen, this,
        [this](const Avatar& avatar) { updState([this, avatar] { selectedAvatar_ = avatar; }); });
    column->addWidget(picker_);
    // Wraps an element so that it can be blocked, and records the wrapper for build() to switch.
    // The picker stays outside, since it is the way to choose a child and so lift the block.
    const auto blocked = [this, column](QWidget* element) {
        auto* section = new BlockedSection(element, [this] { warnNoChild(); });
        blocked_.append(section);
        column->addWidget(section);
    };
    blocked(balanceCard_ = new CurrentBalanceCard);
    blocked(cards_ = new ExchangeActionCards(*state_, false));
    blocked(amounts_ = new ExchangeAmountPanel(*state_, false));
    blocked(schedule_ = new ScheduleSection(LocKey(page, QStringLiteral("schedule_title")).joinedKey(),
                services_.time, [this] { static_cast<void>(manageSchedule()); }));
    // The field edits the state's own description object, so tryExchange() reads the text there
    // and not from the widget.
    blocked(description_ = new InputField(InputField::Params {
                .id = LocKey(page, QStringLiteral("description")).joinedKey(),
                .label = exchangeText("description"),
                .value = state_->description().text(),
                .controller = &state_->description(),
            }));
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The form takes the dialog's width; long texts wrap instead.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(form);

    QList<DialogRightAction> actions;
    // A new exchange has nothing to delete, so the icon appears only in edit mode.
    if (transaction_)
        actions.append(DialogRightAction {
            .icon = MaterialIconFont::icon(exchangeDeleteGlyph, KitPalette::color(KitPalette::red)),
            .role = DialogRightAction::IconRole::Delete,
            .onTap = [this] { static_cast<void>(deleteEntry()); },
        });
    // The callbacks read the dialog's members when they are called. Validation wants both a child
    // and a ready amount; tryExchange() still repeats its own checks, because the balance may be
    // missing.
    head_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = exchangeText(transaction_ ? "edit_title" : "title"),
        .child = scroll,
        .onSave = [this] { return tryExchange(); },
        .validation = [this] { return selectedAvatar_.has_value() && state_->amountReady(); },
        .saveText = exchangeGlobalText("save"),
        .appStyle = AppStyleEnum::CHILD_STYLE,
        .rightActions = actions,
    });
    layout()->addWidget(head_);
    // Made after the dialog was shown.
    head_->show();
}

void MobileExchange::warnNoChild()
{
    ToastSink::show(
        LocKey(QStringLiteral("mobile_change_balance"), QStringLiteral("select_user_first")).text(),
        ToastType::WARNING);
}

QCoro::Task<Outcome<void>> MobileExchange::tryExchange()
{
    // The balance is copied here. A child whose balance is not in the map is refused just like no
    // child at all.
    const std::optional<ActivityReward> current = balance();
    if (!selectedAvatar_ || !current)
        co_return Error(QStringLiteral("no-child"), QStringLiteral("No child is chosen"));
    // Only an amount above 0 is written: a negative or endless one would turn the exchange round.
    const std::optional<double> amount = state_->amount();
    // The result text must parse as well, although the entry is built from the amount alone: the
    // success toast shows that text.
    if (!amount || !ExchangeRule::parse(state_->result().text()))
        co_return Error(QStringLiteral("no-amount"), QStringLiteral("The amounts are not numbers"));
    amounts_->unfocus();
    // A copy, because a list update during the write may replace or clear the selection; the entry
    // and the toast must name the same child.
    const Avatar child = *selectedAvatar_;
    const std::optional<Avatar>& signedIn = services_.holder.loggedAvatar().currentValue();
    // With nobody signed in the child counts as the creator, which also gives the toast its
    // wording for one's own exchange.
    const QString creatorId = signedIn ? signedIn->id() : child.id();
    const TransactionAction action = state_->action();
    // Only a new exchange is tested against the balance and the child. An edit goes on to the
    // write without this test.
    if (!transaction_) {
        if (const std::optional<QString> refusal = ExchangeRule::refusal(action, *amount, *current, child)) {
            ToastSink::show(*refusal, ToastType::ERROR);
            co_return Error(QStringLiteral("refused"), *refusal);
        }
    }
    const DocumentMap avatarMap { { child.id(), child.name() } };
    // An edit names neither account nor creation time among its changes, while a new entry starts
    // with an empty id, the current account and the present time. Both put the current creator in
    // and go through the same add() call.
    const LedgerTransaction entry = transaction_ ? transaction_->copyWith(LedgerTransaction::Changes {
                                        .action = wireValue(action),
                                        .avatarMap = avatarMap,
                                        .avatarId = std::optional(child.id()),
                                        .description = state_->description().text(),
                                        .given = ExchangeRule::given(action, *amount),
                                        .recurringCalendars = recurringCalendars_,
                                        .createdByAvatarId = std::optional(creatorId),
                                    })
                                                 : LedgerTransaction(QString(),
                                                     LedgerTransaction::Fields {
                                                         .accountId = accountId().value_or(QString()),
                                                         .action = wireValue(action),
                                                         .avatarMap = avatarMap,
                                                         .avatarId = child.id(),
                                                         .createdAt = services_.time.now(),
                                                         .description = state_->description().text(),
                                                         .given = ExchangeRule::given(action, *amount),
                                                         .recurringCalendars = recurringCalendars_,
                                                         .createdByAvatarId = creatorId,
                                                     });
    // The dialog can be destroyed while the write is pending. After the await no member may be
    // touched before this pointer is checked; the outcome is a local of the coroutine and can
    // still be returned.
    const QPointer<MobileExchange> self(this);
    QCoro::Task<Outcome<void>> writing = services_.transactions.add(entry);
    const Outcome<void> written = co_await std::move(writing);
    if (!self)
        co_return written;
    if (!written.ok()) {
        // The dialog keeps what was typed.
        ToastSink::show(written.error().message(), ToastType::ERROR);
        co_return written;
    }
    // The toast reads members and saved() is sent from this object, so both come before the popup
    // is closed.
    showSuccessToast(child, creatorId);
    Q_EMIT saved();
    BlurredPopup::close(this);
    co_return written;
}

void MobileExchange::showSuccessToast(const Avatar& child, const QString& creatorId)
{
    // With a schedule the toast speaks of the entry being created or updated and names no figure.
    if (!recurringCalendars_.isEmpty()) {
        ToastSink::show(exchangeText(transaction_ ? "transaction_updated_sucessfully"
                                                  : "transaction_created_sucessfully"),
            ToastType::SUCCESS);
        return;
    }
    const TransactionAction action = state_->action();
    const bool spending = action == TransactionAction::MONEY_REMOVE;
    // For one's own exchange the prefix is a ready text. Otherwise it is the child's name, a space
    // and "got" or "spent" in lower case.
    const QString prefix = child.id() == creatorId
        ? exchangeText(spending ? "success_spend_prefix" : "success_exchange_prefix")
        : child.name() + QLatin1Char(' ') + exchangeGlobalText(spending ? "spent" : "got").toLower();
    // The sign stands before the result when gems become money, and before the given amount for
    // the remaining actions. Tokens to gems uses no sign.
    const QString currencySign = sign(state_->currency());
    QString figure;
    if (action == TransactionAction::TOKENS_TO_GEMS) {
        // The gems as typed, named in the form of their number (a text that is no number is "other").
        const QString gems = state_->result().text();
        bool number = false;
        const double amount = gems.toDouble(&number);
        figure = LocKey(QStringLiteral("page_activity"), QStringLiteral("gems_number"))
                     .amountText(number ? amount : qQNaN(), gems);
    } else if (action == TransactionAction::GEMS_TO_MONEY)
        figure = currencySign + state_->result().text();
    else
        figure = currencySign + state_->given().text();
    ExchangeToast::show(prefix, action, figure);
}

// Offers the first stored calendar as the starting point, but the answer replaces the whole list.
// No answer leaves the schedule as it was; an empty list removes it.
QCoro::Task<void> MobileExchange::manageSchedule()
{
    const QPointer<MobileExchange> self(this);
    QCoro::Task<std::optional<QList<Calendar>>> choosing
        = ScheduleSection::choose(this, exchangeText("schedule_title"),
            recurringCalendars_.isEmpty() ? std::nullopt : std::optional(recurringCalendars_.first()));
    const std::optional<QList<Calendar>> chosen = co_await std::move(choosing);
    // The dialog may have gone while the chooser was open, so the pointer is tested before
    // updState() is called on it.
    if (self && chosen)
        updState([this, chosen] { recurringCalendars_ = *chosen; });
}

QCoro::Task<void> MobileExchange::deleteEntry()
{
    if (!transaction_)
        co_return;
    // Guards the steps after the await, as in tryExchange(); the confirmation can outlast the
    // dialog.
    const QPointer<MobileExchange> self(this);
    QCoro::Task<bool> confirming
        = TransactionDeletion::confirm(this, services_.transactions, transaction_->id());
    const bool done = co_await std::move(confirming);
    // Anything but a confirmed deletion leaves the dialog open with its input. On success
    // removed() is sent instead of saved(), and before closing, while the sender still exists.
    if (done && self) {
        Q_EMIT removed();
        BlurredPopup::close(this);
    }
}

} // namespace zentavo

#include "moc_mobile_exchange.cpp"
