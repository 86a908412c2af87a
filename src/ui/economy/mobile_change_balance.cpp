/*
 * Lets a parent add to or take from a child's tokens, gems and pocket money and stores the change
 * as one ledger entry. postInit() subscribes to the avatars, the balances and the selected
 * account; build() shows a waiting screen until all three are there, then makes the form once and
 * refreshes it. Typed amounts live in the blocks, not in members, and tryChangeBalance() reads
 * them from there to validate, sign and write the entry. The coroutines that wait for a write or a
 * popup hold a QPointer to the dialog and touch it afterwards only if it still exists.
 */
#include "ui/economy/mobile_change_balance.h"

#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/friendly_token_gems.h"
#include "services/transaction_service.h"
#include "ui/economy/amount_block.h"
#include "ui/economy/avatar_picker.h"
#include "ui/economy/blocked_section.h"
#include "ui/economy/current_balance_card.h"
#include "ui/economy/exchange_rule.h"
#include "ui/economy/schedule_section.h"
#include "ui/economy/transaction_deletion.h"
#include "widgets/buttons/button_styles.h"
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
constexpr char32_t changeDeleteGlyph = 0xe92e;
constexpr int changeDialogWidth = 600;
const QString changeBalanceAction = QStringLiteral("change-balance");

QString changePageText(const QString& key)
{
    return LocKey(MobileChangeBalance::page, key).text();
}

std::pair<QString, ButtonStylePair> submitLook(DialogType type)
{
    switch (type) {
    case DialogType::DEPOSIT:
        return { changePageText(QStringLiteral("DEPOSIT")), ButtonStyles::GREEN() };
    case DialogType::WITHDRAW:
        return { changePageText(QStringLiteral("WITHDRAW")), ButtonStyles::DANGER() };
    case DialogType::DEFAULT:
        break;
    }
    return { LocKey(QStringLiteral("global"), QStringLiteral("save")).text(), ButtonStyles::PRIMARY() };
}

} // namespace

MobileChangeBalance::MobileChangeBalance(const EconomyServices& services, std::optional<QString> avatarId,
    std::optional<LedgerTransaction> transaction, DialogType type, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
    , avatarId_(std::move(avatarId))
    , transaction_(std::move(transaction))
    , type_(type)
{
    setObjectName(QStringLiteral("MobileChangeBalance"));
    setMinimumWidth(changeDialogWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

MobileChangeBalance::~MobileChangeBalance()
{
    // A virtual call in a destructor runs this class's own version, so the listeners leave the
    // streams while the members they write to still exist.
    dispose();
}

// Nothing is awaited here: the three subscriptions are made in one pass, and their handles are
// kept because dispose() needs them to unsubscribe.
QCoro::Task<void> MobileChangeBalance::postInit()
{
    HubStreams& streams = services_.hub.streams();
    // The avatars are taken once: a child added later does not reach an open dialog.
    avatarsListener_ = streams.listOfAvatars.oneTimeListen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setAvatars(avatars); });
    balancesListener_ = streams.avatarsBalances.listen(
        this, [this](const std::optional<QHash<QString, ActivityReward>>& balances) {
            updState([this, balances] { avatarsBalances_ = balances; });
        });
    accountListener_ = streams.selectedAccount.listen(this,
        [this](const std::optional<Account>& account) { updState([this, account] { account_ = account; }); });
    co_return;
}

void MobileChangeBalance::dispose()
{
    HubStreams& streams = services_.hub.streams();
    // The avatars were joined with oneTimeListen(), so their handle goes back through the matching
    // removeOneTimeListener().
    streams.listOfAvatars.removeOneTimeListener(avatarsListener_);
    streams.avatarsBalances.removeListener(balancesListener_);
    streams.selectedAccount.removeListener(accountListener_);
    BaseState::dispose();
}

void MobileChangeBalance::setAvatars(const std::optional<QList<Avatar>>& avatars)
{
    updState([this, avatars] {
        avatars_ = avatars;
        // This return leaves just the lambda, after avatars_ is stored: a child already chosen is
        // kept, and so are the schedule and description set so far.
        if (selectedAvatar_)
            return;
        // Only avatarId_ preselects a child; with no id, or an id not in the list, the form starts
        // blocked with nobody chosen.
        for (const Avatar& avatar : avatars.value_or(QList<Avatar> {}))
            if (avatarId_ && avatar.id() == *avatarId_) {
                selectedAvatar_ = avatar;
                break;
            }
        // Filled together with avatars_, which build() waits for, so description_ is ready when
        // buildForm() copies it into the field.
        recurringCalendars_ = transaction_ ? transaction_->fields().recurringCalendars : QList<Calendar> {};
        description_ = transaction_ ? transaction_->fields().description : QString();
    });
}

// Empty while no child is chosen or the balances have not come; a chosen child without an entry in
// the map gets a default ActivityReward instead.
std::optional<ActivityReward> MobileChangeBalance::balance() const
{
    if (!selectedAvatar_ || !avatarsBalances_)
        return std::nullopt;
    return avatarsBalances_->value(selectedAvatar_->id(), ActivityReward());
}

// Lower bound handed to the amount blocks: -1000 for a signed change, 0 for a deposit or
// withdrawal, whose direction comes from the type.
double MobileChangeBalance::lower() const
{
    return type_ == DialogType::DEFAULT ? lowestChange : 0;
}

// One amount other than 0 is enough, and a negative one counts. Limits are not looked at here;
// tryChangeBalance() asks the blocks for that before writing.
bool MobileChangeBalance::canSubmit() const
{
    if (!selectedAvatar_)
        return false;
    for (const AmountBlock* block : blocks_)
        if (block->amount() != 0)
            return true;
    return false;
}

void MobileChangeBalance::build()
{
    if (!avatars_ || !account_ || !avatarsBalances_) {
        if (!waiting_)
            layout()->addWidget(
                waiting_ = new WaitingScreen(QStringLiteral("_MobileChangeBalance"),
                    {
                        WaitingScreen::AwaitedValue::of(QStringLiteral("List<Avatar>"), avatars_),
                        WaitingScreen::AwaitedValue::of(QStringLiteral("Account"), account_),
                        WaitingScreen::AwaitedValue::of(
                            QStringLiteral("Map<String, ActivityReward>"), avatarsBalances_),
                    },
                    DesktopBackgroundType::TRANSPARENT));
        waiting_->show();
        return;
    }
    // head_ is set at the end of buildForm() and marks the form as built; later builds only
    // refresh the widgets, so typed amounts survive new balances.
    if (!head_)
        buildForm();
    const bool chosen = selectedAvatar_.has_value();
    picker_->setAvatars(*avatars_, selectedAvatar_);
    const std::optional<ActivityReward> current = balance();
    const CurrencyEnum currency = account_->currency();
    balanceCard_->setBalance(current, currency);
    const ActivityReward held = current.value_or(ActivityReward());
    // The preview is the balance after the change. With 50 tokens held, 20 typed into a withdrawal
    // shows 30, while 60 gives -10 and passes true as the second argument.
    const double direction = type_ == DialogType::WITHDRAW ? -1 : 1;
    // Indexes follow the order in which buildForm() appends the blocks: 0 tokens, 1 gems, 2 money.
    const double tokens = held.tokens() + direction * blocks_[0]->amount();
    const double gems = held.gems() + direction * blocks_[1]->amount();
    const double money = held.poketMoney() + direction * blocks_[2]->amount();
    blocks_[0]->setPreview(ExchangeRule::figure(tokens), tokens < 0);
    blocks_[1]->setPreview(ExchangeRule::figure(gems), gems < 0);
    blocks_[2]->setPreview(FriendlyTokenGems::toFriendlyMoneyPoints(money, currency), money < 0);
    schedule_->setCalendars(recurringCalendars_);
    // The picker is not in blocked_, so it stays usable; choosing a child there updates the state
    // and lifts the blocks.
    for (BlockedSection* section : std::as_const(blocked_))
        section->setBlocked(!chosen);
    head_->rerender();
}

void MobileChangeBalance::buildForm()
{
    // Deleting the screen clears the QPointer by itself and takes the widget out of the layout;
    // deleting null does nothing.
    delete waiting_.data();
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);
    picker_ = new AvatarPicker(page, form);
    connect(picker_, &AvatarPicker::chosen, this,
        [this](const Avatar& avatar) { updState([this, avatar] { selectedAvatar_ = avatar; }); });
    column->addWidget(picker_);
    // Wraps a part of the form so that build() can block it; the callback tells the user to choose
    // a child first.
    const auto blocked = [this, column](QWidget* element) {
        auto* section = new BlockedSection(element,
            [] { ToastSink::show(changePageText(QStringLiteral("select_user_first")), ToastType::WARNING); });
        blocked_.append(section);
        column->addWidget(section);
    };
    blocked(balanceCard_ = new CurrentBalanceCard);

    auto* amounts = new QWidget;
    auto* amountsColumn = new QVBoxLayout(amounts);
    amountsColumn->setContentsMargins(0, 0, 0, 0);
    amountsColumn->setSpacing(8);
    const bool minusOffAtZero = type_ != DialogType::DEFAULT;
    const ActivityReward given = transaction_ ? transaction_->given() : ActivityReward();
    // Must list the amounts in the order of the loop below, since index pairs them up: an entry of
    // 5 tokens and 2 gems puts 5 into the first block and 2 into the second.
    const double initial[] = { given.tokens(), given.gems(), given.poketMoney() };
    int index = 0;
    for (const AmountBlock::Kind kind :
        { AmountBlock::Kind::tokens, AmountBlock::Kind::gems, AmountBlock::Kind::money }) {
        auto* block = new AmountBlock(kind, lower(), minusOffAtZero);
        block->setText(ExchangeRule::figure(initial[index++]));
        // Connected after setText(), so filling in the initial amount cannot ask for a build while
        // head_ is still null.
        connect(block, &AmountBlock::changed, this, [this] { updState(); });
        blocks_.append(block);
        amountsColumn->addWidget(block);
    }
    descriptionField_ = new InputField(InputField::Params {
        .id = LocKey(page, QStringLiteral("description")).joinedKey(),
        .label = changePageText(QStringLiteral("description")),
        .value = description_,
    });
    amountsColumn->addWidget(descriptionField_);
    blocked(amounts);
    const QString typeName = valueName(type_);
    // The Task is dropped: a QCoro coroutine starts at once and runs on without it.
    blocked(schedule_ = new ScheduleSection(LocKey(page, QStringLiteral("schedule_") + typeName).joinedKey(),
                services_.time, [this] { static_cast<void>(manageSchedule()); }));
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The form takes the dialog's width; long texts wrap instead.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(form);

    QList<DialogRightAction> actions;
    if (transaction_)
        actions.append(DialogRightAction {
            .icon = MaterialIconFont::icon(changeDeleteGlyph, KitPalette::color(KitPalette::red)),
            .role = DialogRightAction::IconRole::Delete,
            .onTap = [this] { static_cast<void>(deleteEntry()); },
        });
    head_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = transaction_
            ? LocKey(QStringLiteral("mobile_child_style_exchange"), QStringLiteral("edit_title")).text()
            : changePageText(typeName),
        .child = scroll,
        .onSave = [this] { return tryChangeBalance(); },
        .validation = [this] { return canSubmit(); },
        .submitButton = submitLook(type_),
        .id = typeName,
        .backgroundColor = KitPalette::color(KitPalette::softOutline),
        .appStyle = AppStyleEnum::CHILD_STYLE,
        .rightActions = actions,
    });
    layout()->addWidget(head_);
    // Made after the dialog was shown.
    head_->show();
}

QCoro::Task<Outcome<void>> MobileChangeBalance::tryChangeBalance()
{
    // Asked again although the head has the same check: past this point *selectedAvatar_ is read
    // without another test.
    if (!canSubmit())
        co_return Error(QStringLiteral("no-change"), QStringLiteral("Nothing to change"));
    // Every field shows its message, not only the first that fails.
    bool valid = true;
    // validate() stands left of &&, so it runs even when valid is already false.
    for (AmountBlock* block : std::as_const(blocks_))
        valid = block->validate() && valid;
    if (!valid)
        co_return Error(QStringLiteral("invalid"), QStringLiteral("The form is not valid"));
    const Avatar child = *selectedAvatar_;
    // The signed-in avatar is recorded as creator; with none signed in, the child's own id is
    // used.
    const std::optional<Avatar>& signedIn = services_.holder.loggedAvatar().currentValue();
    const QString creatorId = signedIn ? signedIn->id() : child.id();
    // Only a new withdrawal flips: 20 typed is stored as -20. An edited entry filled the blocks
    // with its stored, signed amounts, and a flip would turn its -20 into 20.
    const double sign = type_ == DialogType::WITHDRAW && !transaction_ ? -1 : 1;
    // A withdrawal is stored with its sign flipped; an amount of nothing stays 0, not -0.
    const auto signedAmount = [sign](double amount) { return amount == 0 ? 0.0 : sign * amount; };
    // The constructor takes gems, money and tokens after the leading 0, which is not the order of
    // the blocks, hence the indexes 1, 2, 0.
    const ActivityReward given(0, signedAmount(blocks_[1]->amount()), signedAmount(blocks_[2]->amount()),
        signedAmount(blocks_[0]->amount()));
    const DocumentMap avatarMap { { child.id(), child.name() } };
    const QString description = descriptionField_->text();
    // An edit names just the fields it changes, so account and creation time are not set anew; a
    // new entry gets both here.
    const LedgerTransaction entry = transaction_ ? transaction_->copyWith(LedgerTransaction::Changes {
                                        .action = changeBalanceAction,
                                        .avatarMap = avatarMap,
                                        .avatarId = std::optional(child.id()),
                                        .description = description,
                                        .given = given,
                                        .recurringCalendars = recurringCalendars_,
                                        .createdByAvatarId = std::optional(creatorId),
                                    })
                                                 : LedgerTransaction(QString(),
                                                     LedgerTransaction::Fields {
                                                         .accountId = accountId().value_or(QString()),
                                                         .action = changeBalanceAction,
                                                         .avatarMap = avatarMap,
                                                         .avatarId = child.id(),
                                                         .createdAt = services_.time.now(),
                                                         .description = description,
                                                         .given = given,
                                                         .recurringCalendars = recurringCalendars_,
                                                         .createdByAvatarId = creatorId,
                                                     });
    // The dialog can be destroyed while the write is pending. After the co_await just locals of
    // the coroutine are used until self is checked.
    const QPointer<MobileChangeBalance> self(this);
    QCoro::Task<Outcome<void>> writing = services_.transactions.add(entry);
    const Outcome<void> written = co_await std::move(writing);
    if (!self)
        co_return written;
    if (!written.ok()) {
        // The dialog keeps what was typed.
        ToastSink::show(written.error().message(), ToastType::ERROR);
        co_return written;
    }
    Q_EMIT saved();
    BlurredPopup::close(this);
    ToastSink::show(ExchangeRule::text(
                        transaction_ ? "transaction_updated_sucessfully" : "transaction_created_sucessfully"),
        ToastType::SUCCESS);
    co_return written;
}

QCoro::Task<void> MobileChangeBalance::manageSchedule()
{
    const QPointer<MobileChangeBalance> self(this);
    // The chooser starts from the first stored calendar, or from nothing if there is no schedule.
    QCoro::Task<std::optional<QList<Calendar>>> choosing
        = ScheduleSection::choose(this, changePageText(QStringLiteral("schedule_") + valueName(type_)),
            recurringCalendars_.isEmpty() ? std::nullopt : std::optional(recurringCalendars_.first()));
    const std::optional<QList<Calendar>> chosen = co_await std::move(choosing);
    // No value means no choice and keeps the schedule; an empty list is a value and clears it.
    if (self && chosen)
        updState([this, chosen] { recurringCalendars_ = *chosen; });
}

QCoro::Task<void> MobileChangeBalance::deleteEntry()
{
    if (!transaction_)
        co_return;
    const QPointer<MobileChangeBalance> self(this);
    // The service and the id go to the confirmation; this method just reacts to its answer and
    // leaves the dialog open on false.
    QCoro::Task<bool> confirming
        = TransactionDeletion::confirm(this, services_.transactions, transaction_->id());
    const bool done = co_await std::move(confirming);
    if (done && self) {
        Q_EMIT removed();
        BlurredPopup::close(this);
    }
}

} // namespace zentavo

#include "moc_mobile_change_balance.cpp"
