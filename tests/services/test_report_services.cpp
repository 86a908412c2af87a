#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "foundation/custom_date_range.h"
#include "foundation/log_service.h"
#include "services/account_report_service.h"
#include "services/daily_summary_service.h"
#include "services/group_service.h"
#include "support/services/clocked_store_fixture.h"
#include "support/services/stream_recorder.h"

#include <QtTest>

using namespace zentavo;

namespace {

DocumentMap amounts()
{
    return DocumentMap { { "bancBalance", 0 }, { "gems", 0 }, { "poketMoney", 0 }, { "tokens", 0 } };
}

DocumentMap summary(qint64 dateSeconds)
{
    return DocumentMap { { "linkedSmartIds", DocumentList {} }, { "avatarMap", DocumentMap {} },
        { "deviceMap", DocumentMap {} }, { "profileMap", DocumentMap {} },
        { "date", Timestamp(dateSeconds, 0) }, { "countOfSessions", 1 }, { "earned", amounts() },
        { "spent", amounts() }, { "start", amounts() }, { "spentSeconds", 0 }, { "secondsOnPoints", 0 },
        { "activities",
            DocumentMap { { "completed", DocumentList {} }, { "created", 0 }, { "opening", 0 } } } };
}

DocumentMap report(qint64 createdSeconds)
{
    return DocumentMap { { "accountName", "Smiths" }, { "accountId", "a1" }, { "numberOfTransactions", 1 },
        { "usedDevices", 1 }, { "activeAvatars", 1 }, { "activitiesCreated", 1 },
        { "activitiesCompleted", 1 }, { "totalSessions", 1 }, { "tokenEarned", 1 }, { "gemsEarned", 1 },
        { "createdAt", Timestamp(createdSeconds, 0) } };
}

} // namespace

class TestReportServices : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedStoreFixture> fx_;

    void put(const QString& collection, const QString& id, const DocumentMap& data)
    {
        QVERIFY(StoreFixture::await(fx_->store.admin->collection(collection).doc(id).set(data)).ok());
    }

private Q_SLOTS:
    void init() { fx_ = std::make_unique<ClockedStoreFixture>(1'767'225'600'000); }
    void cleanup() { fx_.reset(); }

    void summariesStopAtTheLimitWithinTheRange();
    void reportsIncludeBothEndsOfTheRange();
    void withoutAccountOnlyTheReportsAreListed();
};

void TestReportServices::summariesStopAtTheLimitWithinTheRange()
{
    for (int day = 0; day < 40; ++day)
        put(QStringLiteral("accounts/a1/dailysummary"),
            QStringLiteral("d%1").arg(day, 2, 10, QLatin1Char('0')), summary(1'000'000 + day * 86'400));
    put(QStringLiteral("accounts/a1/dailysummary"), QStringLiteral("late"), summary(9'000'000));

    DailySummaryService service(fx_->provider, fx_->ids, LogService::instance());
    CustomDateRange range;
    range.setStartDate(Timestamp(1'000'000, 0));
    range.setEndDate(Timestamp(1'000'000 + 39 * 86'400, 0));

    const auto stream = service.dailySummaryTableStream(range, 30);
    QVERIFY(stream.has_value());
    StreamRecorder<QList<DailySummary>> rows(*stream);
    QVERIFY(rows.waitForValues(1));
    QCOMPARE(rows.last().size(), 30);

    StreamRecorder<QList<DailySummary>> all(*service.dailySummaryTableStream(range, 100));
    QVERIFY(all.waitForValues(1));
    QCOMPARE(all.last().size(), 40);
}

void TestReportServices::reportsIncludeBothEndsOfTheRange()
{
    put(QStringLiteral("account_reports"), QStringLiteral("before"), report(999));
    put(QStringLiteral("account_reports"), QStringLiteral("start"), report(1000));
    put(QStringLiteral("account_reports"), QStringLiteral("end"), report(2000));
    put(QStringLiteral("account_reports"), QStringLiteral("after"), report(2001));

    AccountReportService service(fx_->provider, LogService::instance());
    CustomDateRange range;
    range.setStartDate(Timestamp(1000, 0));
    range.setEndDate(Timestamp(2000, 0));
    StreamRecorder<QList<AccountReport>> rows(*service.accountReportTableStream(range));
    QVERIFY(rows.waitForValues(1));
    QStringList ids;
    for (const AccountReport& row : rows.last())
        ids.append(row.id());
    ids.sort();
    QCOMPARE(ids, (QStringList { "end", "start" }));

    // Without dates every report is listed.
    StreamRecorder<QList<AccountReport>> anyTime(*service.accountReportTableStream(CustomDateRange()));
    QVERIFY(anyTime.waitForValues(1));
    QCOMPARE(anyTime.last().size(), 4);
}

void TestReportServices::withoutAccountOnlyTheReportsAreListed()
{
    put(QStringLiteral("account_reports"), QStringLiteral("r1"), report(1000));
    fx_->ids.accountId().add(std::nullopt);
    DailySummaryService summaries(fx_->provider, fx_->ids, LogService::instance());
    AccountReportService reports(fx_->provider, LogService::instance());
    GroupService groups(fx_->provider, fx_->ids);
    CustomDateRange range;
    QVERIFY(!summaries.dailySummaryTableStream(range, 30).has_value());
    StreamRecorder<QList<AccountReport>> rows(*reports.accountReportTableStream(range));
    QVERIFY(rows.waitForValues(1));
    QCOMPARE(rows.last().size(), 1);

    // A later account is followed.
    fx_->ids.accountId().add(QStringLiteral("a1"));
    QVERIFY(summaries.dailySummaryTableStream(range, 30).has_value());
}

QTEST_GUILESS_MAIN(TestReportServices)
#include "test_report_services.moc"
