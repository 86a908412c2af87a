/*
 * Sets up the table of scheduled ledger entries, with its query, columns, CSV export, desktop rows
 * and phone cards. make() fills two parameter sets with callbacks and moves them into the table
 * widget. The callbacks read the screen state and the clock when they are called, so names,
 * account and status follow the current values. Status is not read from the entry but worked out
 * by getScheduleStatus() from its calendars and the time; cells, cards, filter and export all go
 * through it and so agree.
 */
#include "ui/economy/scheduled_transactions_table.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "services/transaction_service.h"
#include "ui/economy/economy_services.h"
#include "ui/economy/transaction_amounts.h"
#include "ui/economy/transaction_table_rules.h"
#include "ui/economy/transactions_screen_state.h"
#include "ui/economy/transactions_services.h"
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

// Material icons check, timer_off and schedule.
constexpr char32_t scheduledActiveGlyph = 0xe5ca;
constexpr char32_t scheduledExpiredGlyph = 0xe426;
constexpr char32_t scheduledPlannedGlyph = 0xe8b5;
constexpr int scheduledRowHeight = 64;

QString scheduledFriendlyDate(const Timestamp& at)
{
    return TZDateTimeExtensions::toFriendlyDate(TimestampExtensions::toDateTime(at));
}

QColor scheduledColour(CalendarStatus status)
{
    switch (status) {
    case CalendarStatus::ACTIVE:
        return KitPalette::color(KitPalette::switchGreen);
    case CalendarStatus::EXPIRED:
        return KitPalette::color(KitPalette::pink);
    case CalendarStatus::PLANNED:
        return KitPalette::color(KitPalette::brandBlue);
    }
    // Covers a value outside the enum; the three statuses return above.
    return KitPalette::color(KitPalette::darkText);
}

// Planned is the fallback here: a status that is neither active nor expired gets its glyph.
char32_t scheduledGlyph(CalendarStatus status)
{
    return status == CalendarStatus::ACTIVE ? scheduledActiveGlyph
        : status == CalendarStatus::EXPIRED ? scheduledExpiredGlyph
                                            : scheduledPlannedGlyph;
}

} // namespace

// Works out the status from the start and end of the calendars. With now at 1000, a calendar from
// 500 without an end is active, one from 500 to 900 is expired and one from 2000 is planned. An
// entry without calendars passes both loops and counts as expired.
CalendarStatus ScheduledTransactionsTable::getScheduleStatus(
    const LedgerTransaction& transaction, const Timestamp& now)
{
    const qint64 at = now.toMillisecondsSinceEpoch();
    const QList<Calendar>& calendars = transaction.fields().recurringCalendars;
    // This loop covers the whole list before active is considered, so one calendar still to start
    // makes the entry planned even while another is running.
    for (const Calendar& calendar : calendars) {
        if (calendar.startDate().toMillisecondsSinceEpoch() > at)
            return CalendarStatus::PLANNED;
    }
    for (const Calendar& calendar : calendars) {
        if (calendar.startDate().toMillisecondsSinceEpoch() < at
            && (!calendar.endDate() || calendar.endDate()->toMillisecondsSinceEpoch() > at))
            return CalendarStatus::ACTIVE;
    }
    return CalendarStatus::EXPIRED;
}

QWidget* ScheduledTransactionsTable::getScheduleStatusWidget(
    const LedgerTransaction& transaction, const Timestamp& now, QWidget* parent)
{
    // Worked out once, so that glyph, colour, text and object name all show the same status.
    const CalendarStatus status = getScheduleStatus(transaction, now);
    const QColor colour = scheduledColour(status);
    auto* cell = new QWidget(parent);
    cell->setObjectName(
        TransactionTableRules::rowPrefix(transaction) + QStringLiteral("_transaction_schedule_status"));
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(MaterialIconFont::label(scheduledGlyph(status), colour, 16, cell));
    auto* text = new PlainLabel(title(status), cell);
    text->setObjectName(QStringLiteral("tid_status_") + title(status));
    KitTextStyle::boldFace(14, colour).applyTo(text);
    row->addWidget(text);
    row->addStretch(1);
    return cell;
}

// Describes the first calendar only. Without calendars the text is empty; without an end date the
// start goes into the translated "from" text instead of a range.
QString ScheduledTransactionsTable::dateRange(const LedgerTransaction& transaction)
{
    const QList<Calendar>& calendars = transaction.fields().recurringCalendars;
    if (calendars.isEmpty())
        return QString();
    const Calendar& first = calendars.first();
    if (!first.endDate())
        return StringExtensions::inject(TransactionTableRules::text("manage_schedule_view", "from_date"),
            scheduledFriendlyDate(first.startDate()));
    // The inner call fills the first placeholder with the start, and the outer one fills the
    // remaining placeholder with the end.
    return StringExtensions::inject(
        StringExtensions::inject(QStringLiteral("{} - {}"), scheduledFriendlyDate(first.startDate())),
        scheduledFriendlyDate(*first.endDate()));
}

QString ScheduledTransactionsTable::scheduleTitle(const LedgerTransaction& transaction, const Timestamp& now)
{
    const QList<Calendar>& calendars = transaction.fields().recurringCalendars;
    // Like dateRange(), this looks at the first calendar and gives an empty text when there is
    // none.
    return calendars.isEmpty() ? QString() : calendars.first().prettyTitle(now, false);
}

// The ten headers stand in the same order as the ten values of csvRow(). A column added, moved or
// removed in one has to change in the other too.
QStringList ScheduledTransactionsTable::csvHeaders()
{
    const auto global = [](const char* key) { return TransactionTableRules::text("global", key); };
    return { global("action"), global("user"), global("created"), global("tokens"), global("gems"),
        global("pocket_money"), global("type"), global("status"),
        TransactionTableRules::text("transaction_pages", "label_recurrent_rule"), global("description") };
}

QStringList ScheduledTransactionsTable::csvRow(
    const LedgerTransaction& transaction, const TransactionsScreenState& state, const Timestamp& now)
{
    // An entry may belong to several children; their names share one field, joined by commas.
    QStringList names;
    for (const Avatar& avatar : transaction.getAvatar(state.avatars))
        names.append(avatar.name());
    // The account is optional in the state, and a null pointer stands for one that has not been
    // loaded. The amounts are worked out once and then split over three columns.
    const ActivityReward amounts = transaction.recurentPoints(state.account ? &*state.account : nullptr);
    return { TransactionTableRules::actionTitle(transaction), names.join(QLatin1Char(',')),
        scheduledFriendlyDate(transaction.fields().createdAt),
        TransactionAmounts::toValue(true, amounts.tokens()),
        TransactionAmounts::toValue(true, amounts.gems()),
        TransactionAmounts::toValue(true, amounts.poketMoney(), true),
        TransactionTableRules::typeNames(transaction, QStringLiteral(",")),
        title(getScheduleStatus(transaction, now)), scheduleTitle(transaction, now),
        transaction.fields().description };
}

// True for the three kinds of entry that MobileExchange handles: tokens into gems, gems into
// money, and money spent. The match is on the exact action text, and other actions give false.
bool ScheduledTransactionsTable::editsInExchange(const LedgerTransaction& transaction)
{
    const QString& action = transaction.action();
    return action == QStringLiteral("tokens-to-gems") || action == QStringLiteral("gems-to-money")
        || action == QStringLiteral("money-remove");
}

// Builds the table under the given parent. The callbacks keep plain pointers to the transaction
// service, the time service and the state, so these three must outlive the table. openEntry is
// moved into the table, while actions is copied into its callback.
AdvancedTableWidget<LedgerTransaction>* ScheduledTransactionsTable::make(const TransactionsServices& services,
    const TransactionsScreenState* state, HeaderActions actions, OpenEntry openEntry, QWidget* parent)
{
    const TransactionService* transactions = &services.economy.transactions;
    const TimeService* time = &services.time;
    // The child and the limit are read here once and captured by value. A later change of either
    // in the state does not reach this table's query; that takes a new table.
    const std::optional<QString> avatarId = state->queryAvatarId();
    const int limit = TransactionTableRules::limitFor(state->superAdmin);

    AdvancedTableParams<LedgerTransaction> params;
    // The same limit goes to the table and to the query below, so both work with one figure.
    params.limit = limit;
    // Of the filters, just the transaction types go into the query. Status depends on the current
    // time and is worked out per entry in its column.
    params.dataStream = [transactions, avatarId, limit](const QList<TableFilter>& databaseFilters) {
        return transactions->transactionRecurrentTableStream(
            avatarId, TransactionTableRules::filteredTypes(databaseFilters), limit);
    };
    params.columns = {
        TransactionTableRules::actionColumn(),
        TransactionTableRules::userColumn(state),
        TransactionTableRules::rewardsColumn(),
        TransactionTableRules::typeColumn(true),
        CellWidget<LedgerTransaction> {
            .columnName = TransactionTableRules::text("transaction_pages", "label_recurrent_rule"),
            .getValue =
                [time](const LedgerTransaction& t) {
                    // Holds one title per calendar, unlike scheduleTitle(), which gives the first
                    // one only. The clock is read once, so the titles of a cell refer to the same
                    // moment.
                    CellValue::List titles;
                    const Timestamp now = time->now();
                    for (const Calendar& calendar : t.fields().recurringCalendars)
                        titles.push_back(CellValue(calendar.prettyTitle(now, false)));
                    return CellValue(std::move(titles));
                },
            .width = 1.2 },
        CellWidget<LedgerTransaction> { .columnName = TransactionTableRules::statusHeader(),
            .filterType = FilterTypeEnum::ENUM,
            .getValue
            = [time](
                  const LedgerTransaction& t) { return CellValue(title(getScheduleStatus(t, time->now()))); },
            .sortable = true,
            .defaultFilterValues =
                [] {
                    // These are the same title() texts that the column's getValue gives, which is
                    // what lets them match. Expired entries are left out by default.
                    return QList<FilterValue> { FilterValue(CellValue(title(CalendarStatus::ACTIVE))),
                        FilterValue(CellValue(title(CalendarStatus::PLANNED))) };
                },
            .width = 0.7 },
    };
    // Pairs the headers with a row builder that takes the state and the time at the moment of the
    // call.
    params.csvExport = std::make_pair(
        csvHeaders(), [state, time](const LedgerTransaction& t) { return csvRow(t, *state, time->now()); });

    AdvancedTableViewParams<LedgerTransaction> view;
    // Builds the cells of one desktop row. The time is read once, so the schedule title and the
    // status in a row cannot disagree.
    view.desktopRowBuilder = [state, time](const LedgerTransaction& t, QWidget* row) {
        const QString prefix = TransactionTableRules::rowPrefix(t);
        const Timestamp now = time->now();
        auto* schedule = new QWidget(row);
        auto* lines = new QVBoxLayout(schedule);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        // Without calendars the cell stays empty but is still returned, so that the status keeps
        // its place in the last column.
        if (!t.fields().recurringCalendars.isEmpty()) {
            auto* range = new PlainLabel(dateRange(t), schedule);
            range->setObjectName(QStringLiteral("tid_date_range_") + prefix);
            KitTextStyle::regular(13, KitPalette::label()).applyTo(range);
            lines->addWidget(range);
            auto* pretty = new PlainLabel(scheduleTitle(t, now), schedule);
            pretty->setObjectName(prefix + QStringLiteral("_result"));
            pretty->setWordWrap(true);
            KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(pretty);
            lines->addWidget(pretty);
        }
        // The six widgets follow the order of params.columns: action, user, rewards, type,
        // schedule, status. Change both lists together, or cells end up under the wrong header.
        return QList<QWidget*> { TransactionTableRules::actionCell(t, row),
            TransactionTableRules::userCell(t, state->avatars, row),
            TransactionTableRules::rewardsCell(
                t, t.recurentPoints(state->account ? &*state->account : nullptr), state->currency(), row),
            TransactionTableRules::typeCell(t, row), schedule, getScheduleStatusWidget(t, now, row) };
    };
    view.rowTestId = [](const LedgerTransaction& t) {
        return std::optional<QString>(TransactionTableRules::rowPrefix(t));
    };
    view.onRowTap = std::move(openEntry);
    view.tableId = QStringLiteral("transactions_scheduled_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = scheduledRowHeight;
    view.fileChooser = services.files;
    // The header builder is set only when the caller gave actions. The wrapper drops the rows,
    // filters and filter callback and passes on just the widget to build into.
    if (actions)
        view.headerActionsBuilder = [actions](const QList<LedgerTransaction>&, const QList<TableFilter>&,
                                        TableColumnFilterChange, QWidget* into) { return actions(into); };
    // Builds the phone card from top to bottom: status and child, schedule, description, amounts.
    // Parts without data are skipped, so cards differ in height.
    view.mobile.cardBuilder = [state, time](const LedgerTransaction& t, QWidget* into) -> QWidget* {
        const Timestamp now = time->now();
        auto* card = new RoundedBox(KitPalette::color(KitPalette::white), std::nullopt, 16, into);
        card->setObjectName(QStringLiteral("scheduled_transaction_card"));
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(16, 12, 16, 12);
        auto* head = new QHBoxLayout;
        // The stretch of 1 gives the status the spare width and pushes the name to the far side.
        head->addWidget(getScheduleStatusWidget(t, now, card), 1);
        const QList<Avatar> avatars = t.getAvatar(state->avatars);
        // The card names just the first child, where the export lists them all. With no matching
        // avatar the name is left out.
        if (!avatars.isEmpty()) {
            auto* name = new PlainLabel(avatars.first().name(), card);
            name->setObjectName(QStringLiteral("tid_avatar_") + avatars.first().name());
            head->addWidget(name);
        }
        column->addLayout(head);
        const QList<Calendar>& calendars = t.fields().recurringCalendars;
        if (!calendars.isEmpty()) {
            // The dates come from the first calendar, as in dateRange(), but a missing end is
            // shown here as a dash beside its own label.
            const QString start = scheduledFriendlyDate(calendars.first().startDate());
            const QString end = calendars.first().endDate()
                ? scheduledFriendlyDate(*calendars.first().endDate())
                : QStringLiteral("—");
            const QString when = scheduleTitle(t, now);
            const std::pair<QString, QString> lines[] = { { TransactionTableRules::text(
                                                                "global", "start_date"),
                                                              QStringLiteral("tid_start_date_") + start },
                { TransactionTableRules::text("global", "end_date"), QStringLiteral("tid_end_date_") + end },
                { TransactionTableRules::text("global", "when"), QStringLiteral("tid_when_") + when } };
            // Runs parallel to the array above: entry i here is the value for the label and object
            // name at i. A fourth line would need an entry in both arrays and a higher loop bound.
            const QString values[] = { start, end, when };
            for (int i = 0; i < 3; ++i) {
                column->addWidget(new PlainLabel(lines[i].first, card));
                auto* value = new PlainLabel(values[i], card);
                value->setObjectName(lines[i].second);
                column->addWidget(value);
            }
        }
        // Trimming serves the test alone, so a description of nothing but blanks is skipped while
        // others are shown exactly as written.
        if (!t.fields().description.trimmed().isEmpty()) {
            column->addWidget(new PlainLabel(TransactionTableRules::text("global", "description"), card));
            auto* description = new PlainLabel(t.fields().description, card);
            description->setObjectName(QStringLiteral("tid_description_") + t.fields().description);
            column->addWidget(description);
        }
        auto* amounts = new QHBoxLayout;
        const ActivityReward shown = t.recurentPoints(state->account ? &*state->account : nullptr);
        const std::pair<ConcreteType, const char*> kinds[] = { { ConcreteType::TOKENS, "tid_tokens_" },
            { ConcreteType::GEMS, "tid_gems_" }, { ConcreteType::MONEY, "tid_money_" } };
        // All three kinds are shown in this order, even when an amount is zero. The label has the
        // unit, while the object name uses idFigure() of the same value.
        for (const auto& [type, prefix] : kinds) {
            const double value = TransactionAmounts::of(shown, type);
            auto* amount = new PlainLabel(TransactionAmounts::withUnit(type, value, state->currency()), card);
            amount->setObjectName(QString::fromLatin1(prefix) + TransactionAmounts::idFigure(value));
            amounts->addWidget(amount);
        }
        // Takes up the spare width, so the amounts stay together at the start of the line.
        amounts->addStretch(1);
        column->addLayout(amounts);
        return card;
    };

    // Both parameter sets are moved from here, so any further setting has to be made above this
    // line.
    auto* table = new AdvancedTableWidget<LedgerTransaction>(
        std::move(params), std::move(view), services.time, parent);
    table->setObjectName(QStringLiteral("transactions_scheduled"));
    return table;
}

} // namespace zentavo
