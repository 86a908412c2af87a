#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/timestamp.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/global_data_holder.h"
#include "support/ui/parent_console_rig.h"
#include "ui/daily_summaries/daily_summaries_screen_mobile_web.h"
#include "ui/daily_summaries/daily_summary_preview.h"
#include "widgets/table/advanced_table_widget.h"

#include "model/friendly_token_gems.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

constexpr qint64 dayMs = 86'400'000;

// The stored form lists the completed activities' ids, as many as the count.
QStringList completedIds(const DailySummary& summary)
{
    QStringList ids;
    for (qint64 i = 0; i < summary.fields().activities.completed(); ++i)
        ids.append(QStringLiteral("done%1").arg(i));
    return ids;
}

QWidget* byTestId(QWidget* root, const QString& id)
{
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->property("testId").toString() == id)
            return child;
    }
    return nullptr;
}

} // namespace

// The children's days.
class TestDailySummariesScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentConsoleRig> rig_;
    DailySummariesScreenMobileWeb* screen_ = nullptr;

    DailySummary summary(
        const QString& id, int daysAgo, std::function<void(DailySummary::Fields&)> edit = {}) const
    {
        DailySummary::Fields f;
        f.avatarMap = DocumentMap { { PinFamily::kid, DocumentValue(QStringLiteral("Sam")) } };
        f.date = Timestamp::fromMillisecondsSinceEpoch(rig_->todayStartMs() - daysAgo * dayMs);
        f.start = ActivityReward(0, 2, 1.5, 30);
        f.countOfSessions = 3;
        f.spentSeconds = 5400;
        f.activities = DailySummaryActivities(4, 5, 6, 7);
        if (edit)
            edit(f);
        return DailySummary(id, f);
    }
    void put(const DailySummary& s)
    {
        rig_->putInAccount(QStringLiteral("dailysummary/") + s.id(), s.forRequest(completedIds(s)));
    }
    void open(bool staff = false)
    {
        rig_->pins.holder().publishIsSuperAdmin(staff);
        screen_ = new DailySummariesScreenMobileWeb(*rig_->days);
        rig_->show(screen_, 1200);
        QVERIFY(rig_->settle(
            [this] { return screen_->table() && screen_->table()->state().rows().has_value(); }));
    }
    AdvancedTableState<DailySummary>& state() const { return screen_->table()->state(); }
    QStringList rowIds() const
    {
        QStringList ids;
        for (const DailySummary& s : state().rows().value_or(QList<DailySummary> {}))
            ids.append(s.id());
        return ids;
    }
    bool waitRows(int count)
    {
        return rig_->advanceUntil([this, count] {
            return state().rows().has_value() && state().rows()->size() == count && !state().isLoading();
        });
    }
    QString shown(const QString& id) const
    {
        auto* label = screen_->findChild<QLabel*>(id);
        return label ? label->text() : QStringLiteral("(none)");
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentConsoleRig>();
        rig_->start();
    }
    void cleanup()
    {
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    // The last 7 days, newest first; older days are not read.
    void theLastWeekNewestFirst()
    {
        put(summary(QStringLiteral("d3"), 3));
        put(summary(QStringLiteral("d0"), 0));
        put(summary(QStringLiteral("d6"), 6));
        put(summary(QStringLiteral("d9"), 9));
        open();
        QVERIFY(waitRows(3));
        QCOMPARE(rowIds(), (QStringList { "d0", "d3", "d6" }));
    }

    // Each figure under its id; an exact 0 earned or spent reads "—", a start of 0 reads 0;
    // 5400 free seconds read as an hour and a half, none on tokens as "—".
    void theFiguresOfADay_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start tokens") << "_start_tokens"
                                      << "30";
        QTest::newRow("start gems") << "_start_gems"
                                    << "2";
        QTest::newRow("start money of 0") << "_start_poketMoney" << QString();
        QTest::newRow("earned tokens of 0") << "_earned_tokens"
                                            << "—";
        QTest::newRow("earned money of 0") << "_earned_poketMoney"
                                           << "—";
        QTest::newRow("spent gems") << "_spent_gems"
                                    << "1";
        QTest::newRow("free time") << "_spent_time" << IntExtensions::formatSecondsToHm(5400);
        QTest::newRow("time on tokens") << "_left_time"
                                        << "—";
        QTest::newRow("to do") << "_activity_opening_6"
                               << "activity_mobile_widget::activities_todo_label: 6";
        QTest::newRow("for approval, its kept id")
            << "_activity_completed_7"
            << "activity_mobile_widget::activities_for_approval_label: 7";
        QTest::newRow("completed, its kept id") << "_activity_created_4"
                                                << "activity_mobile_widget::activities_completed_label: 4";
        QTest::newRow("sessions") << "_session_count_3"
                                  << "3";
    }
    void theFiguresOfADay()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        put(summary(QStringLiteral("d1"), 1, [](DailySummary::Fields& f) {
            f.start = ActivityReward(0, 2, 0, 30);
            f.spent = ActivityReward(0, 1, 0, 0);
        }));
        open();
        QVERIFY(waitRows(1));
        QTRY_VERIFY(screen_->findChild<QLabel*>(QStringLiteral("tid_Sam_start_tokens")));
        const QString money = FriendlyTokenGems::toFriendlyMoneyPoints(0, CurrencyEnum::USD);
        QCOMPARE(shown(QStringLiteral("tid_Sam") + suffix), expected.isEmpty() ? money : expected);
        const QString date = TZDateTimeExtensions::toFriendlyDate(TimestampExtensions::toDateTime(
            Timestamp::fromMillisecondsSinceEpoch(rig_->todayStartMs() - dayMs)));
        QCOMPARE(shown(QStringLiteral("tid_Sam_date_") + date), date);
        QVERIFY(screen_->findChild<QWidget*>(QStringLiteral("tid_Sam_avatar")));
    }

    void moneyInTheAccountsCurrency()
    {
        rig_->updateAccount({ { QStringLiteral("currency"), DocumentValue(QStringLiteral("EUR")) } });
        put(summary(QStringLiteral("d1"), 1));
        open();
        QVERIFY(waitRows(1));
        QTRY_COMPARE(shown(QStringLiteral("tid_Sam_start_poketMoney")),
            FriendlyTokenGems::toFriendlyMoneyPoints(1.5, CurrencyEnum::EUR));
        QVERIFY(shown(QStringLiteral("tid_Sam_start_poketMoney")).contains(QStringLiteral("€")));
    }

    void aSummaryWithoutNamesUsesTheEmptyName()
    {
        put(summary(QStringLiteral("d1"), 1, [](DailySummary::Fields& f) { f.avatarMap = DocumentMap {}; }));
        open();
        QVERIFY(waitRows(1));
        QCOMPARE(DailySummariesScreenMobileWeb::firstName(state().rows()->first()), QString());
        QTRY_VERIFY(screen_->findChild<QLabel*>(QStringLiteral("tid__start_tokens")));
    }

    void theLimitFollowsTheViewer_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<int>("limit");
        QTest::newRow("parent") << false << 500;
        QTest::newRow("staff") << true << 1000;
    }
    void theLimitFollowsTheViewer()
    {
        QFETCH(bool, staff);
        QFETCH(int, limit);
        QList<std::pair<QString, DocumentMap>> documents;
        for (int i = 0; i <= limit; ++i) {
            const DailySummary s = summary(QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0')), i % 7);
            documents.append({ s.id(), s.forRequest(completedIds(s)) });
        }
        rig_->putMany(QStringLiteral("dailysummary"), documents);
        open(staff);
        QCOMPARE(screen_->limit(), limit);
        QVERIFY(waitRows(limit));
        QCOMPARE(state().params().limit, std::optional<int>(limit));
    }

    void aRowOpensItsDay()
    {
        put(summary(QStringLiteral("d1"), 1));
        open();
        QVERIFY(waitRows(1));
        QSignalSpy opened(screen_, &DailySummariesScreenMobileWeb::previewOpened);
        QWidget* row = nullptr;
        QTRY_VERIFY((row = byTestId(screen_, QStringLiteral("row_d1"))));
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_COMPARE(opened.size(), 1);
        QTRY_VERIFY(screen_->window()->findChild<DailySummaryPreview*>());
    }
};

QTEST_MAIN(TestDailySummariesScreenMobileWeb)
#include "test_daily_summaries_screen_mobile_web.moc"
