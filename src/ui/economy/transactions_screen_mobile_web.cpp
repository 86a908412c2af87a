/*
 * Runs the ledger screen from its first spinner to its two tabs of tables and the dialogs opened
 * from them. The hub's account and avatar streams write into state_, and each delivery asks for a
 * rebuild. The build waits until the needed data is there, makes the tabs, and later only
 * refreshes rows unless the viewer's roles changed. The tables hold a pointer to state_, so they
 * see new data without being rebuilt. Dialogs run as coroutines that outlast the call that opened
 * them, and busy_ remembers which header buttons are waiting for one.
 */
#include "ui/economy/transactions_screen_mobile_web.h"

#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "ui/economy/economy_services.h"
#include "ui/economy/mobile_change_balance.h"
#include "ui/economy/mobile_child_style_exchange.h"
#include "ui/economy/mobile_exchange.h"
#include "ui/economy/scheduled_transactions_table.h"
#include "ui/economy/transaction_history_table.h"
#include "ui/economy/transaction_table_rules.h"
#include "ui/economy/transactions_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFontMetrics>

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Material icons currency_exchange, payments and add_card.
constexpr char32_t screenExchangeGlyph = 0xe263;
constexpr char32_t screenWithdrawGlyph = 0xef63;
constexpr char32_t screenDepositGlyph = 0xeb86;
constexpr int screenSpinnerSize = 50;
// The label's size on the outlined buttons, and what the icon, the gaps and the border add.
constexpr double screenButtonTextSize = 15;
constexpr int screenButtonExtraWidth = 64;

// The result, such as "global::exchange", serves as the button's id, its object name and its key
// in busy_.
QString screenKeyId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

} // namespace

// The services are kept by reference and must outlive the screen. Only the spinner is made here;
// showTabs replaces it once the data has arrived.
TransactionsScreenMobileWeb::TransactionsScreenMobileWeb(
    const TransactionsServices& services, std::optional<AvatarFilter> avatarFilter, QWidget* parent)
    : BaseState(&services.economy.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("TransactionsScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    state_.avatarFilter = std::move(avatarFilter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(this);
    spinner->setObjectName(QStringLiteral("transactions_loading"));
    // An empty range makes the bar show endless activity instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(screenSpinnerSize, screenSpinnerSize);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    spinner_ = spinner;
}

TransactionsScreenMobileWeb::~TransactionsScreenMobileWeb()
{
    // In a destructor this call runs this class's own version, even if a derived class overrides
    // it.
    dispose();
}

void TransactionsScreenMobileWeb::dispose()
{
    // The flag lets a second call, such as the one from the destructor, skip listeners that are
    // already removed. They go before the base is disposed, so that the streams no longer call
    // updState on it.
    if (listening_) {
        HubStreams& streams = s_.economy.hub.streams();
        streams.selectedAccount.removeListener(accountListener_);
        streams.listOfAvatars.removeListener(avatarsListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

// Both callbacks capture the screen itself and store what arrives before asking for a rebuild, so
// build finds state_ up to date.
QCoro::Task<void> TransactionsScreenMobileWeb::postInit()
{
    HubStreams& streams = s_.economy.hub.streams();
    listening_ = true;
    accountListener_ = streams.selectedAccount.listen(this, [this](const std::optional<Account>& account) {
        state_.account = account;
        updState();
    });
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              state_.avatars = avatars.value_or(QList<Avatar> {});
              // Once set, this stays set: deliveries of nothing, a list, then nothing give false,
              // true, true. An empty list counts as arrived, because it is a value.
              avatarsArrived_ = avatarsArrived_ || avatars.has_value();
              updState();
          });
    co_return;
}

bool TransactionsScreenMobileWeb::ready() const
{
    // With a child, the user column's first filter needs the child's name: wait for the list.
    return initialised() && state_.account && (!state_.avatarFilter || avatarsArrived_);
}

void TransactionsScreenMobileWeb::build()
{
    // If the account goes away later, this leaves the tabs that are already shown as they are.
    if (!ready())
        return;
    // The roles go into state_ before showTabs, because the views and the header buttons read them
    // from there.
    state_.manager = isManager();
    state_.superAdmin = isSuperAdmin();
    const std::pair<bool, bool> roles { state_.manager, state_.superAdmin };
    // The buttons and the right to open a recurring entry are settled when the views are made, so
    // a change of roles needs new tabs. Going from (false, false) to (true, false) rebuilds them;
    // a delivery that leaves the pair equal only refreshes the shown rows.
    if (!tabs_ || builtRoles_ != roles) {
        builtRoles_ = roles;
        showTabs();
        return;
    }
    // New names or a new account: the shown rows read them again.
    if (AdvancedTableWidget<LedgerTransaction>* shown = table())
        shown->refreshRows();
}

// Gives nullptr before the tabs exist and also when the current view is not itself a ledger table.
AdvancedTableWidget<LedgerTransaction>* TransactionsScreenMobileWeb::table() const
{
    return tabs_ ? dynamic_cast<AdvancedTableWidget<LedgerTransaction>*>(tabs_->currentView()) : nullptr;
}

std::optional<QString> TransactionsScreenMobileWeb::childExchangeAvatarId() const
{
    // The child counts here wherever its filter applies, in the queries or in the grid. A filter
    // without an id falls through to the signed-in avatar.
    if (state_.avatarFilter && state_.avatarFilter->first)
        return state_.avatarFilter->first;
    const std::optional<Avatar>& signedIn = s_.economy.holder.loggedAvatar().currentValue();
    return signedIn ? std::optional<QString>(signedIn->id()) : std::nullopt;
}

void TransactionsScreenMobileWeb::showTabs()
{
    QLayout* column = layout();
    // Read before the old tabs are deleted, so that a rebuild reopens the tab the viewer was on.
    const int index = tabs_ ? tabs_->selectedIndex() : 0;
    // Taking an item out of a layout leaves its widget alive as a child of the screen, so both are
    // deleted. The first run removes the spinner, later runs the old panel with the tabs inside
    // it, which is why both pointers are cleared afterwards.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    tabs_ = nullptr;
    spinner_ = nullptr;
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("transactions_panel"));
    QPalette panelGround = panel->palette();
    panelGround.setColor(QPalette::Window, KitPalette::color(KitPalette::white));
    panel->setPalette(panelGround);
    panel->setAutoFillBackground(true);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 8, 16, 16);
    const auto actions = [this](QWidget* parent) { return headerActions(parent); };
    MaterialTabsNew::Params params;
    params.tabs = { MaterialTab { .title = TransactionTableRules::text("transaction_pages", "historical") },
        MaterialTab { .title = TransactionTableRules::text("transaction_pages", "recurrent") } };
    // Each view is a function that makes its table when called, without a parent. The tables are
    // given the address of state_, so they must not outlive the screen.
    params.views = {
        [this, actions]() -> QWidget* {
            return TransactionHistoryTable::make(s_, &state_, actions, nullptr);
        },
        [this, actions]() -> QWidget* {
            // For a viewer who is no manager the handler stays empty, which leaves managers as the
            // only ones who can reach showEdit.
            ScheduledTransactionsTable::OpenEntry open;
            if (state_.manager)
                open = [this](const LedgerTransaction& t) { showEdit(t); };
            return ScheduledTransactionsTable::make(s_, &state_, actions, std::move(open), nullptr);
        },
    };
    params.initialIndex = index;
    params.queryKey = QStringLiteral("iiti");
    tabs_ = new MaterialTabsNew(std::move(params), panel);
    tabs_->setObjectName(QStringLiteral("transactions_tabs"));
    inner->addWidget(tabs_);
    column->addWidget(panel);
}

// Each table calls this for its own header, so buttons_ can hold several buttons with one id.
// Buttons deleted along with an earlier table have turned null and are dropped first.
QWidget* TransactionsScreenMobileWeb::headerActions(QWidget* parent)
{
    buttons_.removeAll(nullptr);
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("transactions_actions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const auto button = [&](const QString& id, const QString& text, const ButtonStylePair& styles,
                            char32_t glyph, QColor colour, std::function<QWidget*()> make) {
        // A button made while its dialog is still open starts as loading, since busy_ outlives the
        // buttons. The width is the measured label plus the fixed extra: a label 80 wide gives a
        // button of 144.
        auto* pressed = new ProgressButton(
            ProgressButton::Params {
                .id = id,
                .onPressed = [this, id, make = std::move(make)] { openDialog(id, make); },
                .styles = styles,
                .text = text,
                .isLoading = busy_.contains(id),
                .icon = MaterialIconFont::icon(glyph, colour),
                .height = 36,
                // The search field takes the rest of the row; a button keeps its whole label.
                .width
                = QFontMetrics(KitTextStyle::boldFace(screenButtonTextSize).font()).horizontalAdvance(text)
                    + screenButtonExtraWidth,
            },
            box);
        pressed->setObjectName(id);
        buttons_.append(pressed);
        row->addWidget(pressed);
    };
    // This refers to the services' own object and not to a local copy, so the callbacks below can
    // keep the reference after the method returns.
    const EconomyServices& economy = s_.economy;
    const std::optional<QString> child = state_.avatarFilter ? state_.avatarFilter->first : std::nullopt;
    if (state_.manager) {
        button(screenKeyId("global", "exchange"), TransactionTableRules::text("global", "exchange"),
            ButtonStyles::PRIMARY_OUTLINED(), screenExchangeGlyph, KitPalette::color(KitPalette::brandBlue),
            [&economy] { return new MobileExchange(economy, std::nullopt); });
        button(screenKeyId("global", "withdraw"), TransactionTableRules::text("global", "withdraw"),
            ButtonStyles::DANGER_OUTLINED(), screenWithdrawGlyph, KitPalette::color(KitPalette::red),
            [&economy, child] {
                return new MobileChangeBalance(economy, child, std::nullopt, DialogType::WITHDRAW);
            });
        button(screenKeyId("global", "deposit"), TransactionTableRules::text("global", "deposit"),
            ButtonStyles::GREEN_OUTLINED(), screenDepositGlyph, KitPalette::color(KitPalette::switchGreen),
            [&economy, child] {
                return new MobileChangeBalance(economy, child, std::nullopt, DialogType::DEPOSIT);
            });
    } else if (const std::optional<QString> own = childExchangeAvatarId()) {
        button(screenKeyId("global", "exchange"), TransactionTableRules::text("global", "exchange"),
            ButtonStyles::PRIMARY_OUTLINED(), screenExchangeGlyph, KitPalette::color(KitPalette::brandBlue),
            [&economy, id = *own] { return new MobileChildStyleExchange(economy, id); });
    }
    return box;
}

void TransactionsScreenMobileWeb::refreshBusy()
{
    // Deleted buttons leave null pointers behind, which have to go before the loop dereferences
    // the rest.
    buttons_.removeAll(nullptr);
    for (const QPointer<ProgressButton>& shown : std::as_const(buttons_))
        shown->setLoading(busy_.contains(shown->objectName()));
}

// The id is marked busy before the dialog is made, so a second press with the same id returns at
// once, while buttons with other ids still work.
void TransactionsScreenMobileWeb::openDialog(const QString& id, std::function<QWidget*()> make)
{
    if (busy_.contains(id))
        return;
    busy_.insert(id);
    refreshBusy();
    // The coroutine takes everything as parameters, which are copied into its frame. Captures
    // would be lost, because the lambda itself ends with this statement while the dialog is still
    // open.
    [](QPointer<TransactionsScreenMobileWeb> self, QString id, QWidget* dialog) -> QCoro::Task<void> {
        QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(self, dialog);
        co_await std::move(showing);
        // The screen may be deleted while the dialog is open; the pointer is then null and no
        // member may be touched.
        if (!self)
            co_return;
        // The button is freed before the signal goes out, so whoever handles dialogClosed finds it
        // ready to press again.
        self->busy_.remove(id);
        self->refreshBusy();
        Q_EMIT self->dialogClosed();
    }(QPointer<TransactionsScreenMobileWeb>(this), id, make());
}

// Opens a recurring entry in the dialog that editsInExchange picks for it. No header button is
// involved, so busy_ stays as it is, but dialogClosed is still sent.
void TransactionsScreenMobileWeb::showEdit(const LedgerTransaction& transaction)
{
    const EconomyServices& economy = s_.economy;
    const std::optional<QString> avatarId = transaction.avatarId();
    // The casts give both branches one type, which the two unrelated dialog pointers lack.
    QWidget* dialog = ScheduledTransactionsTable::editsInExchange(transaction)
        ? static_cast<QWidget*>(new MobileExchange(economy, avatarId, transaction))
        : static_cast<QWidget*>(new MobileChangeBalance(economy, avatarId, transaction, DialogType::DEFAULT));
    [](QPointer<TransactionsScreenMobileWeb> self, QWidget* shown) -> QCoro::Task<void> {
        QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(self, shown);
        co_await std::move(showing);
        if (self)
            Q_EMIT self->dialogClosed();
    }(QPointer<TransactionsScreenMobileWeb>(this), dialog);
}

} // namespace zentavo

#include "moc_transactions_screen_mobile_web.cpp"
