/*
 * Builds the history table for a wide and a narrow layout over one live query. make wires the
 * columns, the desktop row, the card, the day headers and the CSV export together; query turns the
 * table's filters into a stream, and the default range of the created column supplies the date
 * window it needs. The builders read the screen state through a raw pointer whenever they run, so
 * the state must outlive the table. Throughout, the optional success flag decides texts, colours
 * and amounts: unset is pending, true applied, false failed.
 */
#include "ui/economy/transaction_history_table.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "services/transaction_service.h"
#include "ui/economy/economy_services.h"
#include "ui/economy/pending_dot.h"
#include "ui/economy/transaction_amounts.h"
#include "ui/economy/transaction_day_headers.h"
#include "ui/economy/transaction_table_rules.h"
#include "ui/economy/transactions_screen_state.h"
#include "ui/economy/transactions_services.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Material icon error.
constexpr char32_t historyErrorGlyph = 0xe000;
constexpr int historyRowHeight = 64;

// The sort value, the desktop row, the card and the export all take the creation time from here,
// so they agree on the same instant.
QDateTime historyCreated(const LedgerTransaction& transaction)
{
    return TimestampExtensions::toDateTime(transaction.fields().createdAt);
}

PlainLabel* historyLabel(
    const QString& text, const QString& id, QColor colour, QWidget* parent, bool bold = false)
{
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(id);
    (bold ? KitTextStyle::boldFace(14, colour) : KitTextStyle::regular(14, colour)).applyTo(label);
    return label;
}

QString historyStatusKey(const LedgerTransaction& transaction)
{
    // The unset case has to be tested first, because dereferencing an empty optional is undefined
    // behaviour.
    const std::optional<bool>& success = transaction.fields().success;
    return !success ? QStringLiteral("label_pending")
                    : (*success ? QStringLiteral("label_success") : QStringLiteral("label_failed"));
}

} // namespace

// Comparing with an optional true is false for an unset flag as well as for a false one, so
// pending and failed entries both take the intended amounts. The account may be null and is handed
// on as it is.
ActivityReward TransactionHistoryTable::displayed(
    const LedgerTransaction& transaction, const Account* account)
{
    return transaction.fields().success == std::optional<bool>(true) ? transaction.appliedPoints()
                                                                     : transaction.recurentPoints(account);
}

// The cell, the card, the column's value and the export all use this text, so a status is worded
// alike in each.
QString TransactionHistoryTable::statusText(const LedgerTransaction& transaction)
{
    return LocKey(QStringLiteral("global"), historyStatusKey(transaction)).text();
}

QWidget* TransactionHistoryTable::statusCell(const LedgerTransaction& transaction, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const std::optional<bool>& success = transaction.fields().success;
    const QString id = TransactionTableRules::rowPrefix(transaction) + QStringLiteral("_status");
    // Grey stays for a pending entry; the other two branches replace it. The colour must be
    // settled before the label is made below, as the label takes it on creation.
    QColor colour = KitPalette::color(KitPalette::mutedGrey);
    if (!success) {
        row->addWidget(new PendingDot(cell));
    } else if (*success) {
        colour = KitPalette::color(KitPalette::switchGreen);
    } else {
        colour = KitPalette::color(KitPalette::red);
        row->addWidget(MaterialIconFont::label(historyErrorGlyph, colour, 16, cell));
    }
    PlainLabel* text = historyLabel(statusText(transaction), id, colour, cell);
    // The reason goes on the cell as well as the label, so it also appears over the icon and the
    // free space beside the text. An entry that failed without a result gets an empty tooltip.
    if (success == std::optional<bool>(false)) {
        text->setToolTip(transaction.fields().result.value_or(QString()));
        cell->setToolTip(text->toolTip());
    }
    row->addWidget(text);
    row->addStretch(1);
    return cell;
}

// Tied to csvRow by position alone: both lists have ten entries, and a change to one needs the
// same change at the same place in the other.
QStringList TransactionHistoryTable::csvHeaders()
{
    const auto global = [](const char* key) { return TransactionTableRules::text("global", key); };
    return { global("action"), global("user"), global("created"), global("tokens"), global("gems"),
        global("pocket_money"), global("type"), global("status"), global("result"), global("description") };
}

// Treats a pending entry differently from displayed: the screen shows what it is meant to move,
// the export what was applied. For applied and failed entries the two agree.
QStringList TransactionHistoryTable::csvRow(
    const LedgerTransaction& transaction, const TransactionsScreenState& state)
{
    const LedgerTransaction::Fields& f = transaction.fields();
    // Several avatars share one field: names A and B become "A,B".
    QStringList names;
    for (const Avatar& avatar : transaction.getAvatar(state.avatars))
        names.append(avatar.name());
    // A pending entry exports what was applied so far (nothing); the status column says why.
    const ActivityReward amounts = f.success == std::optional<bool>(false)
        ? transaction.recurentPoints(state.account ? &*state.account : nullptr)
        : transaction.appliedPoints();
    return { TransactionTableRules::actionTitle(transaction), names.join(QLatin1Char(',')),
        TZDateTimeExtensions::toFriendlyDate(historyCreated(transaction)),
        TransactionAmounts::toValue(false, amounts.tokens()),
        TransactionAmounts::toValue(false, amounts.gems()),
        TransactionAmounts::toValue(false, amounts.poketMoney(), true),
        TransactionTableRules::typeNames(transaction, QStringLiteral(",")), statusText(transaction),
        f.result.value_or(QString()), f.description };
}

// Takes the window from the first filter that is on the created column and holds a date range,
// then adds the chosen types and the row limit. Without such a filter the result is nullopt, so no
// unbounded request reaches the service.
std::optional<Stream<QList<LedgerTransaction>>> TransactionHistoryTable::query(
    const TransactionService& transactions, const std::optional<QString>& avatarId,
    const QList<TableFilter>& databaseFilters, int limit)
{
    const QString created = TransactionTableRules::createdHeader();
    for (const TableFilter& filter : databaseFilters) {
        // Filters are recognised by the column's header text, so createdColumn has to name its
        // column with the same createdHeader. The isDateRange test must stay ahead of the
        // dateRange call in the branch.
        if (filter.first() == created && filter.last().isDateRange())
            return transactions.transactionTableStream(avatarId, filter.last().dateRange(),
                TransactionTableRules::filteredTypes(databaseFilters), limit);
    }
    return std::nullopt;
}

CellWidget<LedgerTransaction> TransactionHistoryTable::createdColumn(const TimeService& time, double width)
{
    // The default-filter callback keeps this pointer after the function returns, so the
    // TimeService must outlive the column.
    const TimeService* clock = &time;
    return CellWidget<LedgerTransaction> { .columnName = TransactionTableRules::createdHeader(),
        .filterType = FilterTypeEnum::DATE_DB,
        .getValue = [](const LedgerTransaction& t) { return CellValue(historyCreated(t)); },
        .sortable = true,
        .defaultFilterValues =
            [clock] {
                // Worked out when the callback runs, so the seven days count from that moment and
                // not from when the column was built.
                return QList<FilterValue> { FilterValue(std::shared_ptr<const CustomDateRange>(
                    CustomDateRange::fromSelectionType(DateSelectionType::last_7_days, clock->now()))) };
            },
        .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC),
        // To the millisecond, not the kit's whole minutes: a reward and its taking back made
        // within one minute keep the order they happened in.
        .sortComparator =
            [](const CellValue& a, const CellValue& b) {
                // Compared instead of subtracted, since a difference cut down to int could change
                // sign: 3,000,000,000 ms, about 35 days, does not fit in 32 bits.
                const qint64 x = a.instantMs();
                const qint64 y = b.instantMs();
                return x < y ? -1 : (y < x ? 1 : 0);
            },
        .width = width };
}

// Stacks up to four parts: a line with state, time and avatar, the amounts, the description if
// there is one, and the reason if the entry failed.
QWidget* TransactionHistoryTable::card(
    const LedgerTransaction& transaction, const TransactionsScreenState& state, QWidget* parent)
{
    const LedgerTransaction::Fields& f = transaction.fields();
    // False for a pending entry too, which is why the branches below test the unset flag
    // separately.
    const bool failed = f.success == std::optional<bool>(false);
    const QColor red = KitPalette::color(KitPalette::red);
    auto* card = new RoundedBox(KitPalette::color(KitPalette::white),
        failed ? KitPalette::color(KitPalette::red, 0.3) : KitPalette::color(KitPalette::border), 16, parent);
    card->setObjectName(QStringLiteral("transaction_card"));
    // Adds to the layout's own margins, so the content starts 1 + 16 = 17 pixels from the left
    // edge.
    card->setContentsMargins(1, 1, 1, 1);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    // An applied entry matches neither branch, so its card opens with the time and shows no status
    // text.
    if (failed) {
        first->addWidget(MaterialIconFont::label(MaterialGlyph::close, red, 16, card));
        first->addWidget(historyLabel(statusText(transaction), QString(), red, card));
    } else if (!f.success) {
        first->addWidget(new PendingDot(card));
        first->addWidget(
            historyLabel(statusText(transaction), QString(), KitPalette::color(KitPalette::mutedGrey), card));
    }
    // The time stands alone here because the day header above the cards carries the date.
    first->addWidget(historyLabel(TZDateTimeExtensions::toFriendlyTime(historyCreated(transaction)).toLower(),
        QString(), KitPalette::label(), card));
    first->addStretch(1);
    // The card shows the first avatar only, whereas the export lists all of them. An empty list
    // simply leaves the right side of the line blank.
    const QList<Avatar> avatars = transaction.getAvatar(state.avatars);
    if (!avatars.isEmpty()) {
        first->addWidget(new AvatarImageWidgetNew({ .avatar = avatars.first(), .size = 20 }, card));
        first->addWidget(
            historyLabel(avatars.first().name(), QStringLiteral("tid_avatar_") + avatars.first().name(),
                KitPalette::color(KitPalette::darkText), card, true));
    }
    column->addLayout(first);
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(12);
    const ActivityReward shown = displayed(transaction, state.account ? &*state.account : nullptr);
    const std::pair<ConcreteType, const char*> kinds[] = { { ConcreteType::TOKENS, "tid_tokens_" },
        { ConcreteType::GEMS, "tid_gems_" }, { ConcreteType::MONEY, "tid_money_" } };
    // Each kind gets a label even when its amount is 0: an entry of 12 tokens and nothing else
    // shows one figure and two dashes. On a failed card red replaces the colours of the three
    // kinds.
    for (const auto& [type, prefix] : kinds) {
        const double value = TransactionAmounts::of(shown, type);
        amounts->addWidget(historyLabel(TransactionAmounts::withUnit(type, value, state.currency()),
            QString::fromLatin1(prefix) + TransactionAmounts::idFigure(value),
            failed ? red : TransactionTableRules::colourOf(type), card, true));
    }
    amounts->addStretch(1);
    column->addLayout(amounts);
    // Trimming serves the test only: a description of blanks counts as none, while one that is
    // shown keeps its own spacing.
    if (!f.description.trimmed().isEmpty()) {
        column->addWidget(historyLabel(
            TransactionTableRules::text("global", "description"), QString(), KitPalette::label(), card));
        PlainLabel* description
            = historyLabel(f.description, QStringLiteral("tid_description_") + f.description,
                KitPalette::color(KitPalette::darkText), card);
        description->setWordWrap(true);
        column->addWidget(description);
    }
    // The caption appears for each failed entry; when the result is unset, the line under it is
    // empty.
    if (failed) {
        column->addWidget(historyLabel(TransactionTableRules::text("page_actions", "label_failure_reason"),
            QString(), KitPalette::label(), card));
        const QString reason = f.result.value_or(QString());
        PlainLabel* why = historyLabel(reason, QStringLiteral("tid_failure_reason_") + reason, red, card);
        why->setWordWrap(true);
        column->addWidget(why);
    }
    return card;
}

// Needs a non-null state, which is read at once and again by the callbacks stored in the table.
AdvancedTableWidget<LedgerTransaction>* TransactionHistoryTable::make(const TransactionsServices& services,
    const TransactionsScreenState* state, HeaderActions actions, QWidget* parent)
{
    // The data callback copies this address, so the service has to live as long as the table can
    // ask for data.
    const TransactionService* transactions = &services.economy.transactions;
    // Avatar and limit are read once and fixed in the data callback, so a change of either in the
    // state reaches the query only through a newly made table. Account, avatars and currency are
    // instead read afresh by the builders.
    const std::optional<QString> avatarId = state->queryAvatarId();
    const int limit = TransactionTableRules::limitFor(state->superAdmin);

    AdvancedTableParams<LedgerTransaction> params;
    params.limit = limit;
    params.dataStream = [transactions, avatarId, limit](const QList<TableFilter>& databaseFilters) {
        return query(*transactions, avatarId, databaseFilters, limit);
    };
    // These seven columns match the seven widgets returned by desktopRowBuilder by position.
    // Adding, moving or dropping one here needs the same step there, or cells end up under the
    // wrong header.
    params.columns = {
        TransactionTableRules::actionColumn(),
        TransactionTableRules::userColumn(state),
        createdColumn(services.time, 0.9),
        TransactionTableRules::rewardsColumn(),
        TransactionTableRules::typeColumn(true),
        CellWidget<LedgerTransaction> { .columnName = TransactionTableRules::statusHeader(),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const LedgerTransaction& t) { return CellValue(statusText(t)); },
            .width = 0.7 },
        CellWidget<LedgerTransaction> { .columnName = TransactionTableRules::descriptionHeader(),
            .getValue = [](const LedgerTransaction& t) { return CellValue(t.fields().description); },
            .width = 1.2 },
    };
    // The header texts are fixed while the table is built; each row is formatted when the callback
    // runs, with the avatars and account the state holds then.
    params.csvExport
        = std::make_pair(csvHeaders(), [state](const LedgerTransaction& t) { return csvRow(t, *state); });

    AdvancedTableViewParams<LedgerTransaction> view;
    view.desktopRowBuilder = [state](const LedgerTransaction& t, QWidget* row) {
        // The ids of the cells built here extend this prefix, and rowTestId below returns the same
        // one, so a row and its parts can be found from a single name.
        const QString prefix = TransactionTableRules::rowPrefix(t);
        auto* created = new QWidget(row);
        auto* lines = new QVBoxLayout(created);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        const QDateTime at = historyCreated(t);
        lines->addWidget(historyLabel(TZDateTimeExtensions::toFriendlyDate(at),
            prefix + QStringLiteral("_created_at_date"), KitPalette::color(KitPalette::darkText), created));
        lines->addWidget(historyLabel(TZDateTimeExtensions::toFriendlyTime(at),
            prefix + QStringLiteral("_created_at_time"), KitPalette::label(), created));
        PlainLabel* description = historyLabel(t.fields().description,
            prefix + QStringLiteral("_description"), KitPalette::color(KitPalette::darkText), row);
        description->setWordWrap(true);
        // The amounts come from displayed, as on the card, so an entry shows the same figures in
        // both layouts.
        return QList<QWidget*> { TransactionTableRules::actionCell(t, row),
            TransactionTableRules::userCell(t, state->avatars, row), created,
            TransactionTableRules::rewardsCell(
                t, displayed(t, state->account ? &*state->account : nullptr), state->currency(), row),
            TransactionTableRules::typeCell(t, row), statusCell(t, row), description };
    };
    view.rowTestId = [](const LedgerTransaction& t) {
        return std::optional<QString>(TransactionTableRules::rowPrefix(t));
    };
    view.tableId = QStringLiteral("transactions_history_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = historyRowHeight;
    view.keepUnchangedRows = true;
    view.fileChooser = services.files;
    // With no actions given the builder stays unset, since a wrapper around an empty std::function
    // would throw when called. The wrapper passes on only the parent and drops the rows, filters
    // and filter callback.
    if (actions)
        view.headerActionsBuilder = [actions](const QList<LedgerTransaction>&, const QList<TableFilter>&,
                                        TableColumnFilterChange, QWidget* into) { return actions(into); };
    view.mobile.cardBuilder
        = [state](const LedgerTransaction& t, QWidget* into) { return card(t, *state, into); };
    // The currency goes in as a callback and not as a value, so day headers built after a change
    // use the same currency as the cards built then.
    view.mobile.groupHeaders
        = TransactionDayHeaders::make(services.time, [state] { return state->currency(); });

    // Both parameter sets are moved into the table here, so all settings on them have to be made
    // before this point.
    auto* table = new AdvancedTableWidget<LedgerTransaction>(
        std::move(params), std::move(view), services.time, parent);
    table->setObjectName(QStringLiteral("transactions_history"));
    return table;
}

} // namespace zentavo
