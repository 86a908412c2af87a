/*
 * Lets a child exchange or spend what it holds and writes it as a ledger entry. The typed texts,
 * the action and the rates live in ExchangeState, whose changed() signal leads to a new build();
 * the streams feed in the avatar, balance and account the same way. build() shows the form once
 * all three are known, copies account data and balance into the state and refreshes the panels.
 * tryExchange() checks the amounts and the rules, writes, then shows a toast and empties the
 * fields without closing the dialog.
 */
#include "ui/economy/mobile_child_style_exchange.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/selected_dependencies_service.h"
#include "services/transaction_service.h"
#include "ui/economy/exchange_action_cards.h"
#include "ui/economy/exchange_amount_panel.h"
#include "ui/economy/exchange_rule.h"
#include "ui/economy/exchange_state.h"
#include "ui/economy/exchange_toast.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_field.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/waiting_screen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Material icon history.
constexpr char32_t historyGlyph = 0xe889;
constexpr int childDialogWidth = 600;
const QString gemsLiteral = QStringLiteral("{} Gems");

QString childText(const char* key)
{
    return ExchangeRule::text(key);
}

// The parameters are taken by value: they are copied into the coroutine's frame and stay valid
// after the button's handler has returned. What the opened view gives back is ignored.
QCoro::Task<void> openHistory(QPointer<QWidget> context, QString avatarId)
{
    QCoro::Task<std::optional<QVariant>> opening = ScreenOpeners::shared().openView(context,
        QStringLiteral("MobileChildStyleTransactions"),
        QVariantMap { { QStringLiteral("avatarId"), avatarId } }, ScreenOpeners::Presentation::modalSheet);
    co_await std::move(opening);
}

} // namespace

MobileChildStyleExchange::MobileChildStyleExchange(
    const EconomyServices& services, QString avatarId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
    , avatarId_(std::move(avatarId))
    , state_(new ExchangeState(this))
{
    setObjectName(QStringLiteral("MobileChildStyleExchange"));
    setMinimumWidth(childDialogWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Edits of the texts arrive here too, so the form follows each keystroke; build() in turn must
    // keep state_ quiet while it sets values.
    connect(state_, &ExchangeState::changed, this, [this] { updState(); });
}

MobileChildStyleExchange::~MobileChildStyleExchange()
{
    dispose();
}

QCoro::Task<void> MobileChildStyleExchange::postInit()
{
    HubStreams& streams = services_.hub.streams();
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              updState([this, avatars] {
                  // Cleared first, so a child missing from a new list sends the dialog back to
                  // waiting instead of leaving the old avatar in use.
                  avatar_.reset();
                  for (const Avatar& avatar : avatars.value_or(QList<Avatar> {}))
                      if (avatar.id() == avatarId_) {
                          avatar_ = avatar;
                          break;
                      }
              });
          });
    balancesListener_ = streams.avatarsBalances.listen(
        this, [this](const std::optional<QHash<QString, ActivityReward>>& balances) {
            updState([this, balances] {
                balance_.reset();
                // A child without an entry stays unknown and keeps the form hidden, unlike the
                // parent's dialog, which takes a default balance.
                if (balances && balances->contains(avatarId_))
                    balance_ = balances->value(avatarId_);
            });
        });
    // Unlike the parent's dialog, new rates reach the open dialog.
    accountListener_ = streams.selectedAccount.listen(this,
        [this](const std::optional<Account>& account) { updState([this, account] { account_ = account; }); });
    co_return;
}

void MobileChildStyleExchange::dispose()
{
    HubStreams& streams = services_.hub.streams();
    streams.listOfAvatars.removeListener(avatarsListener_);
    streams.avatarsBalances.removeListener(balancesListener_);
    streams.selectedAccount.removeListener(accountListener_);
    BaseState::dispose();
}

void MobileChildStyleExchange::build()
{
    if (!avatar_ || !account_ || !balance_) {
        if (!waiting_ && !head_)
            layout()->addWidget(
                waiting_ = new WaitingScreen(QStringLiteral("_MobileChildStyleExchange"),
                    {
                        WaitingScreen::AwaitedValue::of(QStringLiteral("Avatar"), avatar_),
                        WaitingScreen::AwaitedValue::of(QStringLiteral("Account"), account_),
                        WaitingScreen::AwaitedValue::of(QStringLiteral("ActivityReward"), balance_),
                    },
                    DesktopBackgroundType::TRANSPARENT));
        // The form is hidden, not deleted, so typed texts are still there when the missing value
        // returns.
        if (head_)
            head_->hide();
        if (waiting_)
            waiting_->show();
        return;
    }
    if (!head_)
        buildForm();
    if (waiting_)
        waiting_->hide();
    head_->show();
    {
        // Each setter emits changed(), which would call updState() again from inside build(). The
        // braces end the blocking before the panels refresh.
        const QSignalBlocker quiet(state_);
        // New rates change later conversions; the two texts already typed are not converted again.
        state_->setRates(BalanceActionTable::Rates::of(account_->rateOptions()));
        state_->setCurrency(account_->currency());
        state_->setBalance(balance_);
    }
    // The cards and the panel were given state_, so they are refreshed after the new values are in
    // it.
    cards_->refresh();
    amounts_->refresh(true);
    // Just a spending carries a description. Its text stays in the controller when another action
    // is chosen, and tryExchange() leaves it out then.
    description_->setVisible(state_->action() == TransactionAction::MONEY_REMOVE);
    head_->rerender();
}

void MobileChildStyleExchange::buildForm()
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* subtitle = new PlainLabel(childText("subtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)).applyTo(subtitle);
    header->addWidget(subtitle, 1);
    header->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(historyGlyph, KitPalette::color(KitPalette::brandBlue)),
        .onPressed = [this] { static_cast<void>(openHistory(this, avatarId_)); },
        .tooltip
        = LocKey(QStringLiteral("mobile_child_style_transactions"), QStringLiteral("page_title")).text(),
        .id = QStringLiteral("tid_history"),
    }));
    column->addLayout(header);
    column->addWidget(cards_ = new ExchangeActionCards(*state_, true));
    column->addWidget(amounts_ = new ExchangeAmountPanel(*state_, true));
    // The field works on the state's own controller, so clear() empties it and saving reads its
    // text from state_.
    column->addWidget(description_ = new InputField(InputField::Params {
                          .id = LocKey(page, QStringLiteral("description")).joinedKey(),
                          .label = childText("description"),
                          .value = state_->description().text(),
                          .controller = &state_->description(),
                      }));
    // Set last: build() takes a non-null head_ as the sign that cards_, amounts_ and description_
    // exist.
    head_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = childText("title"),
        .child = form,
        .onSave = [this] { return tryExchange(); },
        .validation = [this] { return state_->amountReady(); },
        .submitButton = std::pair(childText("title"), ButtonStyles::PRIMARY()),
        .appStyle = AppStyleEnum::CHILD_STYLE,
    });
    layout()->addWidget(head_);
    // Made after the dialog was shown.
    head_->show();
}

QCoro::Task<Outcome<void>> MobileChildStyleExchange::tryExchange()
{
    // Guards the dereferences below; a stream can have taken either value away since the form was
    // shown.
    if (!avatar_ || !balance_)
        co_return Error(QStringLiteral("no-child"), QStringLiteral("The child is not known"));
    const std::optional<double> amount = state_->amount();
    // The result is only checked, not stored: the entry is made from the amount given.
    if (!amount || !ExchangeRule::parse(state_->result().text()))
        co_return Error(QStringLiteral("no-amount"), QStringLiteral("The amounts are not numbers"));
    const Avatar child = *avatar_;
    const TransactionAction action = state_->action();
    // The fields keep their focus until the checks pass.
    if (const std::optional<QString> refusal = ExchangeRule::refusal(action, *amount, *balance_, child)) {
        // The refusal's text goes both to the toast and into the returned error, and nothing is
        // written.
        ToastSink::show(*refusal, ToastType::ERROR);
        co_return Error(QStringLiteral("refused"), *refusal);
    }
    amounts_->unfocus();
    // The child is both the one the entry belongs to and its creator. balance_ is not adjusted
    // here; it changes only through the balances stream.
    const LedgerTransaction entry(QString(),
        LedgerTransaction::Fields {
            .accountId = accountId().value_or(QString()),
            .action = wireValue(action),
            .avatarMap = DocumentMap { { child.id(), child.name() } },
            .avatarId = child.id(),
            .createdAt = services_.time.now(),
            .description
            = action == TransactionAction::MONEY_REMOVE ? state_->description().text() : QString(),
            .given = ExchangeRule::given(action, *amount),
            .createdByAvatarId = child.id(),
        });
    // The dialog may be gone when the write ends; its outcome is still returned then, but no
    // member is touched.
    const QPointer<MobileChildStyleExchange> self(this);
    QCoro::Task<Outcome<void>> writing = services_.transactions.add(entry);
    const Outcome<void> written = co_await std::move(writing);
    if (!self)
        co_return written;
    // A failed write skips clear(), so the texts remain for another try.
    if (!written.ok()) {
        ToastSink::show(written.error().message(), ToastType::ERROR);
        co_return written;
    }
    // Has to come before clear(), because the toast takes its figure from the texts that clear()
    // empties.
    showSuccessToast();
    state_->clear();
    Q_EMIT saved();
    co_return written;
}

// The figure is what was received, or for a spending what was given. A result of 3 reads "3 Gems"
// for tokens to gems, and 5 with the sign "$" reads "$5" for gems to money.
void MobileChildStyleExchange::showSuccessToast()
{
    const TransactionAction action = state_->action();
    const QString currencySign = sign(state_->currency());
    if (action == TransactionAction::TOKENS_TO_GEMS)
        ExchangeToast::show(childText("success_exchange_prefix"), action,
            StringExtensions::inject(gemsLiteral, state_->result().text()));
    else if (action == TransactionAction::GEMS_TO_MONEY)
        ExchangeToast::show(
            childText("success_exchange_prefix"), action, currencySign + state_->result().text());
    else
        ExchangeToast::show(childText("success_spend_prefix"), action, currencySign + state_->given().text());
}

} // namespace zentavo

#include "moc_mobile_child_style_exchange.cpp"
