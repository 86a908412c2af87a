/*
 * Shows the account reports in a read-only table: the constructor fills the table's parameters
 * with callbacks, which open the stream of rows, build the cells, add up the columns and write the
 * CSV export. The numbers come from one list of eight counters, whose order the label keys,
 * columns, desktop cells, sums, CSV fields and mobile cards share. Only the position ties a
 * counter to its label, which stands two places further on because the name and date come first. A
 * change of that order must therefore reach labelKeys(), countersOf() and the numbered picks of
 * the mobile cards together.
 */
#include "ui/account_tools/account_report_view.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "services/account_report_service.h"
#include "ui/account_tools/account_tools_services.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {

QString reportText(const QString& key)
{
    return LocKey(AccountReportView::page, key).text();
}

// A report without a creation time gives an empty text, so its table cell, card and CSV field stay
// blank.
QString reportCreated(const AccountReport& report)
{
    const std::optional<Timestamp>& at = report.fields().createdAt;
    return at ? TZDateTimeExtensions::toFriendlyDate(TimestampExtensions::toDateTime(*at), false) : QString();
}

// Between a right-aligned number and its column's right edge.
constexpr int reportNumberInset = 12;

PlainLabel* reportCell(const QString& text, QWidget* parent, bool bold = false)
{
    auto* label = new PlainLabel(text, parent);
    (bold ? KitTextStyle::boldFace(13, KitPalette::color(KitPalette::darkText))
          : KitTextStyle::regular(13, KitPalette::color(KitPalette::darkText)))
        .applyTo(label);
    return label;
}

// A count, and a column's sum, stand at the right of their column, so that their digits line up.
PlainLabel* reportNumberCell(qint64 value, QWidget* parent, bool bold = false)
{
    PlainLabel* label = reportCell(QString::number(value), parent, bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setContentsMargins(0, 0, reportNumberInset, 0);
    return label;
}

} // namespace

// Keys 0 and 1 belong to the name and the date; key 2 + k belongs to counter k, so counter 0 is
// "number_transactions" and counter 7 is "gems_earned". The list is static, so callers may keep
// the reference.
const QStringList& AccountReportView::labelKeys()
{
    static const QStringList keys { QStringLiteral("account_name"), QStringLiteral("created_at"),
        QStringLiteral("number_transactions"), QStringLiteral("number_devices"),
        QStringLiteral("number_avatars"), QStringLiteral("number_sessions"),
        QStringLiteral("activities_created"), QStringLiteral("activities_completed"),
        QStringLiteral("tokens_earned"), QStringLiteral("gems_earned") };
    return keys;
}

// Field names and label keys differ in places (usedDevices stands under "number_devices"), so a
// field put in the wrong place here shows up under another column's label without any error.
QList<qint64> AccountReportView::countersOf(const AccountReport& report)
{
    const AccountReport::Fields& f = report.fields();
    return { f.numberOfTransactions, f.usedDevices, f.activeAvatars, f.totalSessions, f.activitiesCreated,
        f.activitiesCompleted, f.tokenEarned, f.gemsEarned };
}

// Starts from eight zeros, so that no rows give eight zeros and not an empty list. Two reports
// with 3 and 5 transactions give 8 at position 0. The length must match countersOf(), as each
// position is read from it with at().
QList<qint64> AccountReportView::sums(const QList<AccountReport>& rows)
{
    QList<qint64> totals(8, 0);
    for (const AccountReport& report : rows) {
        const QList<qint64> counters = countersOf(report);
        for (qsizetype k = 0; k < totals.size(); ++k)
            totals[k] += counters.at(k);
    }
    return totals;
}

// The account id leads the export but has no column in the table, so its heading is added here and
// is not translated. With the ten labels this makes eleven fields, as many as csvRow() gives.
QStringList AccountReportView::csvHeader()
{
    QStringList header { QStringLiteral("Account Id") };
    for (const QString& key : labelKeys())
        header.append(reportText(key));
    return header;
}

// Id, name and date, then the eight counters: the same eleven fields in the same order as
// csvHeader().
QStringList AccountReportView::csvRow(const AccountReport& report)
{
    QStringList row { report.fields().accountId, report.fields().accountName, reportCreated(report) };
    for (const qint64 counter : countersOf(report))
        row.append(QString::number(counter));
    return row;
}

AccountReportView::AccountReportView(const AccountToolsServices& services, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AccountReportView"));
    // The callbacks below run after this constructor has returned, so they capture plain pointers
    // to the report service and the clock. Both must outlive the table.
    AccountReportService* reports = &services.reports;
    TimeService* time = &services.time;
    AdvancedTableParams<AccountReport> params;
    params.limit = rowLimit;
    params.dataStream
        = [reports](const QList<TableFilter>& dbFilters) -> std::optional<Stream<QList<AccountReport>>> {
        // The emptiness test has to come first, as first() needs an entry. Without a filter, or
        // with a value that is no date range, a default CustomDateRange is passed on.
        if (dbFilters.isEmpty() || !dbFilters.first().last().isDateRange())
            return reports->accountReportTableStream(CustomDateRange());
        return reports->accountReportTableStream(dbFilters.first().last().dateRange());
    };
    params.csvExport = std::pair { csvHeader(), [](const AccountReport& r) { return csvRow(r); } };
    const QStringList& keys = labelKeys();
    params.columns = {
        CellWidget<AccountReport> { .columnName = reportText(keys.at(0)),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const AccountReport& r) { return CellValue(r.fields().accountName); },
            .sortable = true,
            .width = 2 },
        CellWidget<AccountReport> { .columnName = reportText(keys.at(1)),
            .filterType = FilterTypeEnum::DATE_DB,
            .getValue =
                [](const AccountReport& r) {
                    // A report without a creation time counts as the epoch for the table, while
                    // its visible cell stays blank.
                    return CellValue(r.fields().createdAt.value_or(Timestamp::fromMillisecondsSinceEpoch(0)));
                },
            .sortable = true,
            .defaultFilterValues =
                [time] {
                    // The clock is read when the table asks for the default, not when the column
                    // is described.
                    return QList<FilterValue> { FilterValue(std::shared_ptr<const CustomDateRange>(
                        CustomDateRange::fromSelectionType(DateSelectionType::yesterday, time->now()))) };
                },
            .width = 1,
            // Yesterday's reports at first; without the tag, every report (today's too).
            .defaultFilterRemovable = true },
    };
    // One column for each counter; the label is looked up two places on, past the name and the
    // date. The getter captures k by value because the loop is over by the time it runs.
    for (int k = 0; k < 8; ++k) {
        params.columns.append(CellWidget<AccountReport> { .columnName = reportText(keys.at(2 + k)),
            .getValue = [k](const AccountReport& r) { return CellValue(countersOf(r).at(k)); },
            .sortable = true,
            .width = 1 });
    }

    AdvancedTableViewParams<AccountReport> view;
    view.desktopRowBuilder = [](const AccountReport& r, QWidget* row) {
        // The cells follow the columns' order: name, date, then the eight counters, ten in all.
        // The row is their parent.
        QList<QWidget*> cells { reportCell(r.fields().accountName, row, true),
            reportCell(reportCreated(r), row) };
        for (const qint64 counter : countersOf(r))
            cells.append(reportNumberCell(counter, row));
        return cells;
    };
    view.rowTestId = [](const AccountReport& r) {
        return std::optional<QString>(QStringLiteral("tid_report_") + r.id());
    };
    view.tableId = QStringLiteral("account_report_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    // The total's text over the name's and the date's columns, then the sums under their columns.
    view.summaryRowBuilder = [](const QList<AccountReport>& rows, QWidget* parent) {
        auto* total = reportCell(LocKey(AccountReportView::page, QStringLiteral("total"))
                                     .countText(static_cast<qint64>(rows.size())),
            parent, true);
        total->setObjectName(QStringLiteral("tid_report_total"));
        // The blank widget fills the date's place. With it the first sum is the third cell and
        // stands under the first counter's column.
        QList<QWidget*> cells { total, new QWidget(parent) };
        const QList<qint64> totals = sums(rows);
        for (qsizetype k = 0; k < totals.size(); ++k) {
            auto* sum = reportNumberCell(totals.at(k), parent, true);
            // The object name ends in the label key, so the first sum is
            // "tid_report_sum_number_transactions".
            sum->setObjectName(QStringLiteral("tid_report_sum_") + labelKeys().at(2 + k));
            cells.append(sum);
        }
        return cells;
    };
    view.fileChooser = services.csvFiles;
    view.onExportFailed = [](const QString& reason) { ToastSink::show(reason, ToastType::ERROR); };
    view.mobile.cardRowsBuilder = [](const AccountReport& r) {
        // The cards pick the counters by number, in an order of their own: 6 and 7 (tokens and
        // gems) stand beside the name in the first row. These numbers must follow any change in
        // countersOf().
        const QList<qint64> c = countersOf(r);
        // The content is built later from the callback, so the value is captured by copy.
        const auto number = [](qint64 value) {
            return CardCell { .content
                = [value](QWidget* p) -> QWidget* { return reportCell(QString::number(value), p); } };
        };
        const auto labelled = [](const QString& key, CardCell cell) {
            cell.label = reportText(key);
            return cell;
        };
        // Each card row has three cells. The last one starts with two empty cells, which puts the
        // creation date in the third place.
        return QList<QList<CardCell>> {
            { labelled(QStringLiteral("account_name"), CardCell { .content = [r](QWidget* p) -> QWidget* {
                 return reportCell(r.fields().accountName, p, true);
             } }),
                labelled(QStringLiteral("tokens_earned"), number(c.at(6))),
                labelled(QStringLiteral("gems_earned"), number(c.at(7))) },
            { labelled(QStringLiteral("number_transactions"), number(c.at(0))),
                labelled(QStringLiteral("number_devices"), number(c.at(1))),
                labelled(QStringLiteral("number_avatars"), number(c.at(2))) },
            { labelled(QStringLiteral("number_sessions"), number(c.at(3))),
                labelled(QStringLiteral("activities_created"), number(c.at(4))),
                labelled(QStringLiteral("activities_completed"), number(c.at(5))) },
            { CardCell {}, CardCell {},
                labelled(QStringLiteral("created_at"), CardCell { .content = [r](QWidget* p) -> QWidget* {
                    return reportCell(reportCreated(r), p);
                } }) },
        };
    };
    // Both parameter sets are moved into the table, so nothing may read them after this line.
    table_ = new AdvancedTableWidget<AccountReport>(std::move(params), std::move(view), services.time, this);
    table_->setObjectName(QStringLiteral("account_report_table_widget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->addWidget(table_);
}

} // namespace zentavo

#include "moc_account_report_view.cpp"
