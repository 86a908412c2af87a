/*
 * Shows ledger entries as cards in a table with a header per day, either as a sheet with its own
 * title or as the bare content of a tab. The constructor lays out only the frame and the optional
 * title row; build() adds the table once, after initialisation. From then on the table works
 * through callbacks: one queries the entries for the current filters, one turns an entry into a
 * card, and one supplies the account's currency to the day headers. The currency is read from the
 * hub's account stream when it is asked for, not stored here.
 */
#include "ui/economy/mobile_child_style_transactions.h"

#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "ui/economy/economy_services.h"
#include "ui/economy/transaction_amounts.h"
#include "ui/economy/transaction_day_headers.h"
#include "ui/economy/transaction_history_table.h"
#include "ui/economy/transaction_table_rules.h"
#include "ui/economy/transaction_type_chips.h"
#include "ui/economy/transactions_services.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/layout/divider.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Left margin shared by the title, the chip row and the cards, so that their left edges line up.
constexpr int childSide = 24;
constexpr int childPictureSize = 16;

QString _loc(const char* key)
{
    return LocKey(MobileChildStyleTransactions::page, QString::fromLatin1(key)).text();
}

// An empty id leaves the object name unset. The size is fixed at 14, so a caller that wants
// another size applies its own style afterwards, as the page title does.
PlainLabel* childLabel(
    const QString& text, const QString& id, QColor colour, QWidget* parent, bool bold = false)
{
    auto* label = new PlainLabel(text, parent);
    if (!id.isEmpty())
        label->setObjectName(id);
    (bold ? KitTextStyle::boldFace(14, colour) : KitTextStyle::regular(14, colour)).applyTo(label);
    return label;
}

// The applied amount with the child's fixed English unit (singular for one), or "—".
QString childAmount(ConcreteType type, double value, CurrencyEnum currency)
{
    // Zero is caught before any text is made, so the dash never gets a unit.
    if (value == 0)
        return QStringLiteral("—");
    const QString text = TransactionAmounts::cellText(type, value, currency);
    // Only exactly 1 and -1 take the singular: -1 ends in " Token", while 0.5 and 2 end in "
    // Tokens".
    const bool one = value == 1 || value == -1;
    switch (type) {
    case ConcreteType::TOKENS:
        return text + (one ? QStringLiteral(" Token") : QStringLiteral(" Tokens"));
    case ConcreteType::GEMS:
        return text + (one ? QStringLiteral(" Gem") : QStringLiteral(" Gems"));
    // Money gets no unit word; its text stays as cellText() made it from the value and the
    // currency.
    case ConcreteType::MONEY:
        break;
    }
    return text;
}

} // namespace

// The services are kept by reference in s_, so they must outlive this widget.
MobileChildStyleTransactions::MobileChildStyleTransactions(
    const TransactionsServices& services, std::optional<QString> avatarId, QWidget* parent, bool ownHeader)
    : BaseState(&services.economy.holder, parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("MobileChildStyleTransactions"));
    setMinimumSize(560, ownHeader ? 520 : 360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // In a tab the column stays empty here; build() later reaches it through layout().
    if (!ownHeader)
        return;
    auto* head = new QHBoxLayout;
    head->setContentsMargins(childSide, 0, 16, 8);
    auto* title = childLabel(_loc("page_title"), QStringLiteral("transactions_history_title"),
        KitPalette::color(KitPalette::darkText), this, true);
    // Replaces the size 14 that childLabel() has just applied.
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    auto* close = new ZtIconButton(
        ZtIconButton::Params { .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::label(), 24),
            .onPressed = [this] { BlurredPopup::close(this); },
            .iconSize = 24 },
        this);
    close->setObjectName(QStringLiteral("transactions_history_close"));
    head->addWidget(close);
    column->addLayout(head);
    column->addWidget(new Divider({ .margin = 1 }, this));
}

MobileChildStyleTransactions::~MobileChildStyleTransactions()
{
    // A virtual call in a destructor goes no further down than this class, which has no dispose()
    // of its own, so the inherited one runs.
    dispose();
}

// Falls back to USD as long as the stream holds no account, so cards can be built before it
// arrives.
CurrencyEnum MobileChildStyleTransactions::currency() const
{
    const std::optional<Account>& account = s_.economy.hub.streams().selectedAccount.currentValue();
    return account ? account->currency() : CurrencyEnum::USD;
}

// Static and fed by its arguments alone, so a card can be made without a ledger page. The caller
// gets the outer widget, which carries the gap around the bordered frame.
QWidget* MobileChildStyleTransactions::card(
    const LedgerTransaction& transaction, CurrencyEnum currency, QWidget* parent)
{
    const LedgerTransaction::Fields& f = transaction.fields();
    auto* place = new QWidget(parent);
    auto* margins = new QVBoxLayout(place);
    margins->setContentsMargins(childSide, 6, childSide, 6);
    auto* card = new QFrame(place);
    card->setObjectName(QStringLiteral("child_transaction_card"));
    // The rule is bound to the object name; without that selector the labels inside the frame
    // would get the border too.
    card->setStyleSheet(
        QStringLiteral("#child_transaction_card{background:white;border:1px solid %1;border-radius:16px;}")
            .arg(KitPalette::color(KitPalette::border).name()));
    margins->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    // The time, then what the entry was: a reward and its taking back look alike otherwise.
    auto* when = new QHBoxLayout;
    when->setSpacing(8);
    when->addWidget(childLabel(
        TZDateTimeExtensions::toFriendlyTime(TimestampExtensions::toDateTime(f.createdAt)).toLower(),
        QStringLiteral("tid_time"), KitPalette::label(), card));
    // An action without a title adds no label, and the time then stands alone.
    const QString what = TransactionTableRules::actionTitle(transaction);
    if (!what.isEmpty())
        when->addWidget(childLabel(what, QStringLiteral("tid_action_") + transaction.action(),
            KitPalette::color(KitPalette::darkText), card, true));
    when->addStretch(1);
    column->addLayout(when);
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(6);
    const std::pair<ConcreteType, const char*> kinds[] = { { ConcreteType::TOKENS, "tid_tokens_" },
        { ConcreteType::GEMS, "tid_gems_" }, { ConcreteType::MONEY, "tid_money_" } };
    // The amounts come from the applied points, not from the given ones. All three kinds keep
    // their place and picture in each card; a kind with 0 shows the dash.
    const ActivityReward applied = transaction.appliedPoints();
    for (const auto& [type, prefix] : kinds) {
        const double value = TransactionAmounts::of(applied, type);
        amounts->addWidget(TransactionTableRules::picture(type, childPictureSize, std::nullopt, card));
        amounts->addWidget(childLabel(childAmount(type, value, currency),
            QString::fromLatin1(prefix) + TransactionAmounts::idFigure(value),
            TransactionTableRules::colourOf(type), card, true));
        amounts->addSpacing(10);
    }
    amounts->addStretch(1);
    column->addLayout(amounts);
    // Trimming serves only this test: a description of spaces is left out, while others are shown
    // and named untrimmed.
    if (!f.description.trimmed().isEmpty()) {
        column->addWidget(childLabel(_loc("description_label"), QString(), KitPalette::label(), card));
        PlainLabel* description
            = childLabel(f.description, QStringLiteral("tid_description_") + f.description,
                KitPalette::color(KitPalette::darkText), card);
        description->setWordWrap(true);
        column->addWidget(description);
    }
    // Success has three states. Only an explicit false shows the reason; an unset value is not
    // treated as a failure.
    if (f.success == std::optional<bool>(false)) {
        column->addWidget(childLabel(TransactionTableRules::text("page_actions", "label_failure_reason"),
            QString(), KitPalette::label(), card));
        // A failure without a result still gets its heading, with an empty reason below it.
        const QString reason = f.result.value_or(QString());
        PlainLabel* why = childLabel(
            reason, QStringLiteral("tid_failure_reason_") + reason, KitPalette::color(KitPalette::red), card);
        why->setWordWrap(true);
        column->addWidget(why);
    }
    return place;
}

void MobileChildStyleTransactions::build()
{
    // build() can run repeatedly. Before initialisation it does nothing and leaves the work to a
    // later run; once the table exists it must not be made again.
    if (table_ || !initialised())
        return;
    // The query callback captures this pointer and copies of the id and limit, not the page
    // itself, so the service must live as long as the table uses it.
    const TransactionService* transactions = &s_.economy.transactions;
    const std::optional<QString> avatarId = avatarId_;
    const int limit = TransactionTableRules::limitFor(isSuperAdmin());
    AdvancedTableParams<LedgerTransaction> params;
    // The same limit goes to the table and into the query, so the two agree on it.
    params.limit = limit;
    params.mobileStyle = true;
    params.dataStream = [transactions, avatarId, limit](const QList<TableFilter>& databaseFilters) {
        return TransactionHistoryTable::query(*transactions, avatarId, databaseFilters, limit);
    };
    CellWidget<LedgerTransaction> types = TransactionTableRules::typeColumn(false);
    types.customFilterWidget
        = [](const QList<TableFilter>& filters, TableFilterChange onChange, QWidget* parent) -> QWidget* {
        auto* margins = new QWidget(parent);
        auto* row = new QHBoxLayout(margins);
        row->setContentsMargins(childSide, 0, childSide, 0);
        row->addWidget(new TransactionTypeChips(filters, std::move(onChange), margins));
        return margins;
    };
    // The list copies the column, so its filter widget has to be set before this line.
    params.columns = { TransactionHistoryTable::createdColumn(s_.time, 1.0), types };

    AdvancedTableViewParams<LedgerTransaction> view;
    // Gives one blank widget and ignores the entry; what a reader sees of an entry comes from the
    // card builder below.
    view.desktopRowBuilder
        = [](const LedgerTransaction&, QWidget* parent) { return QList<QWidget*> { new QWidget(parent) }; };
    view.tableId = QStringLiteral("child_transactions_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.keepUnchangedRows = true;
    view.mobile.cardBuilder
        = [this](const LedgerTransaction& t, QWidget* parent) { return card(t, currency(), parent); };
    // Takes a function rather than a value, so a changed account currency can be picked up without
    // replacing the table.
    view.mobile.groupHeaders = TransactionDayHeaders::make(s_.time, [this] { return currency(); });
    table_ = new AdvancedTableWidget<LedgerTransaction>(std::move(params), std::move(view), s_.time, this);
    table_->setObjectName(QStringLiteral("child_transactions"));
    layout()->addWidget(table_);
}

} // namespace zentavo

#include "moc_mobile_child_style_transactions.cpp"
