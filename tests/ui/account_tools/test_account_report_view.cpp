/*
 * Fills the store with usage reports, opens the report view on them and checks which rows, sums
 * and exported lines come out. Reports go in before open(), which returns once the table has rows
 * and is no longer loading. After a filter change the tests wait with advanceUntil(), because the
 * rows are fetched or filtered anew. Report times are set relative to the rig's fixed today, which
 * decides whether the preset day takes them in.
 */
#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/time_service.h"
#include "support/ui/console_rig.h"
#include "ui/account_tools/account_report_view.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/table/table_csv.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

constexpr qint64 dayMs = 86'400'000;
// The rig's today (2 January 2026) at midnight, UTC.
constexpr qint64 todayMs = 1'767'312'000'000;
const QString createdColumn = QStringLiteral("page_account_report::created_at");

// The eight counts run upwards from `base`, so base 1 gives 1 to 8 and base 10 gives 10 to 17. As
// they all differ, a sum or an export column that reads the wrong field shows a wrong number.
DocumentMap reportOf(const QString& name, qint64 createdMs, qint64 base = 1)
{
    AccountReport::Fields f;
    f.accountName = name;
    f.accountId = QStringLiteral("acc-") + name;
    f.numberOfTransactions = base;
    f.usedDevices = base + 1;
    f.activeAvatars = base + 2;
    f.activitiesCreated = base + 3;
    f.activitiesCompleted = base + 4;
    f.totalSessions = base + 5;
    f.tokenEarned = base + 6;
    f.gemsEarned = base + 7;
    f.createdAt = Timestamp::fromMillisecondsSinceEpoch(createdMs);
    return AccountReport(QString(), f).forRequest();
}

} // namespace

// The usage reports with their sums.
class TestAccountReportView : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleRig> rig_;
    // A QPointer turns null when the view is destroyed, so nothing dangles after cleanup() has
    // dropped the rig.
    QPointer<AccountReportView> view_;

    void open()
    {
        view_ = new AccountReportView(*rig_->tools);
        rig_->show(view_);
        QVERIFY(loaded());
    }
    bool loaded()
    {
        // Both conditions are needed: before the first answer there are no rows at all, and during
        // a later load the old ones may still be there.
        return rig_->advanceUntil([this] { return state().rows().has_value() && !state().isLoading(); });
    }
    AdvancedTableState<AccountReport>& state() const { return view_->table()->state(); }
    QStringList shownNames() const
    {
        QStringList names;
        for (const AccountReport& r : state().rows().value_or(QList<AccountReport> {}))
            names.append(r.fields().accountName);
        // Sorted, so the tests compare which reports are shown and not the order of the table.
        names.sort();
        return names;
    }
    QString shownText(const QString& id) const
    {
        auto* label = rig_->window().find<QLabel>(id);
        // The placeholder tells a label that is missing or hidden from one that is there but
        // empty.
        return label ? label->text() : QStringLiteral("(none)");
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<ConsoleRig>(); }
    void cleanup() { rig_.reset(); }

    // Yesterday's reports at first, today's midnight counted with them.
    void yesterdaysReportsAtFirst()
    {
        // Midnight sits exactly on the upper bound and counts; Today is one millisecond past it
        // and does not. Yesterday lies twelve hours back, and Earlier one millisecond before the
        // day began.
        rig_->putMany(QStringLiteral("account_reports"),
            { { QStringLiteral("r1"), reportOf(QStringLiteral("Midnight"), todayMs) },
                { QStringLiteral("r2"), reportOf(QStringLiteral("Yesterday"), todayMs - dayMs / 2) },
                { QStringLiteral("r3"), reportOf(QStringLiteral("Earlier"), todayMs - dayMs - 1) },
                { QStringLiteral("r4"), reportOf(QStringLiteral("Today"), todayMs + 1) } });
        open();
        QCOMPARE(shownNames(), (QStringList { "Midnight", "Yesterday" }));
    }

    // The preset day is a tag that can be removed: every report then, today's too.
    void thePresetDayCanBeRemoved()
    {
        rig_->putMany(QStringLiteral("account_reports"),
            { { QStringLiteral("r1"), reportOf(QStringLiteral("Yesterday"), todayMs - dayMs / 2) },
                { QStringLiteral("r2"), reportOf(QStringLiteral("Today"), todayMs + 1) } });
        open();
        QCOMPARE(shownNames(), QStringList { "Yesterday" });
        QWidget* remove = nullptr;
        for (QWidget* widget : view_->findChildren<QWidget*>()) {
            // Only the start of the object name is matched, up to the column, so the test does not
            // depend on what follows it.
            if (widget->objectName().startsWith(QStringLiteral("filter_tag_remove_") + createdColumn))
                remove = widget;
        }
        QVERIFY(remove);
        testing::WidgetTestWindow::click(remove);
        QVERIFY(rig_->advanceUntil([this] { return shownNames() == QStringList { "Today", "Yesterday" }; }));
    }

    // Any time asks for no date at all: the first thousand, with the notice of the limit.
    void anyTimeShowsAThousandWithTheNotice()
    {
        QList<std::pair<QString, DocumentMap>> reports;
        // One report more than the limit of 1000. They lie a minute apart going back from
        // midnight, so the oldest is 1000 minutes, or 16 hours 40 minutes, before it and even the
        // preset day takes in all of them.
        for (int i = 0; i < 1001; ++i)
            reports.append({ QStringLiteral("r%1").arg(i),
                reportOf(QStringLiteral("F%1").arg(i), todayMs - i * 60'000) });
        rig_->putMany(QStringLiteral("account_reports"), reports);
        open();
        state().setColumnFilters(createdColumn,
            QList<TableFilter> { TableFilter(createdColumn,
                FilterValue(std::shared_ptr<const CustomDateRange>(CustomDateRange::fromSelectionType(
                    DateSelectionType::any_time, rig_->screens.pins.time().now())))) });
        QVERIFY(rig_->advanceUntil([this] { return state().rows() && state().rows()->size() == 1000; }));
        QVERIFY(rig_->window().find(QStringLiteral("row_limit_notice")));
    }

    // The sums are of the rows shown: a name filter changes them.
    void theSumsFollowTheRowsShown()
    {
        rig_->putMany(QStringLiteral("account_reports"),
            { { QStringLiteral("r1"), reportOf(QStringLiteral("Lee"), todayMs - 1000, 1) },
                { QStringLiteral("r2"), reportOf(QStringLiteral("Kim"), todayMs - 2000, 10) } });
        open();
        // Transactions are the base itself, 1 + 10 = 11; gems are base + 7, so 8 + 17 = 25.
        QCOMPARE(shownText(QStringLiteral("tid_report_sum_number_transactions")), QStringLiteral("11"));
        QCOMPARE(shownText(QStringLiteral("tid_report_sum_gems_earned")), QStringLiteral("25"));
        const QString nameColumn = QStringLiteral("page_account_report::account_name");
        state().setColumnFilters(
            nameColumn, QList<TableFilter> { TableFilter(nameColumn, CellValue(QStringLiteral("Kim"))) });
        // Waits for one sum to reach Kim's own 17; the other two are then compared at once, so the
        // sums have to change together.
        QVERIFY(rig_->advanceUntil(
            [this] { return shownText(QStringLiteral("tid_report_sum_gems_earned")) == "17"; }));
        QCOMPARE(shownText(QStringLiteral("tid_report_sum_number_transactions")), QStringLiteral("10"));
        QCOMPARE(shownText(QStringLiteral("tid_report_sum_tokens_earned")), QStringLiteral("16"));
        // Without rows there are still eight sums, all zero, and not an empty list.
        QCOMPARE(AccountReportView::sums({}), QList<qint64>(8, 0));
    }

    void theExportNamesTheAccountFirst()
    {
        // English is pinned before the view opens, since the header, the month in the date and the
        // total are compared as English texts.
        rig_->screens.pinEnglish();
        rig_->putMany(QStringLiteral("account_reports"),
            { { QStringLiteral("r1"), reportOf(QStringLiteral("Lee"), todayMs - 1000, 1) } });
        open();
        QCOMPARE(AccountReportView::csvHeader(),
            (QStringList { "Account Id", "Account name", "Created", "Transactions", "Devices", "Users",
                "Sessions", "Activities created", "Activities completed", "Tokens earned", "Gems earned" }));
        testing::WidgetTestWindow::click(rig_->window().find(QStringLiteral("table_widget::export_csv")));
        QVERIFY(rig_->settle([this] { return !rig_->screens.files.saves.isEmpty(); }));
        const QStringList lines
            = QString::fromUtf8(rig_->screens.files.saves.first().bytes).split(QStringLiteral("\r\n"));
        // Exactly two lines, header and report, so the file must not end with a line break: that
        // would add an empty third part.
        QCOMPARE(lines.size(), 2);
        // The date always shows its year.
        QCOMPARE(lines.at(1), QStringLiteral("acc-Lee,Lee,1 Jan 2026,1,2,3,6,4,5,7,8"));
        // A single report takes the singular form.
        QCOMPARE(shownText(QStringLiteral("tid_report_total")), QStringLiteral("Total (1 report)"));
    }
};

QTEST_MAIN(TestAccountReportView)
#include "test_account_report_view.moc"
