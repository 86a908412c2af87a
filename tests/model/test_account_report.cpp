#include "model/account_report.h"
#include "support/foundation/document_edits.h"
#include "support/foundation/fake_clock.h"

#include <QTest>

using namespace zentavo;
using testing::with;

namespace {
DocumentMap report()
{
    DocumentMap map { { "accountName", "Smiths" }, { "accountId", "a1" }, { "createdAt", Timestamp(9, 0) } };
    for (const char* counter : { "numberOfTransactions", "usedDevices", "activeAvatars", "activitiesCreated",
             "activitiesCompleted", "totalSessions", "tokenEarned", "gemsEarned" })
        map.insert(counter, 4);
    return map;
}
} // namespace

class TestAccountReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reader()
    {
        const AccountReport read = AccountReport::fromDocumentSnapshot("r1", report());
        QVERIFY(!read.isPlaceholder());
        QCOMPARE(read.fields().gemsEarned, qint64(4));
        QCOMPARE(read.fields().createdAt, std::optional(Timestamp(9, 0)));
        QCOMPARE(AccountReport::fromDocumentSnapshot("r1", with(report(), "createdAt", nullptr))
                     .fields()
                     .createdAt,
            std::nullopt);
    }

    void placeholder_data()
    {
        QTest::addColumn<DocumentMap>("document");
        DocumentMap noGems = report();
        noGems.remove("gemsEarned");
        QTest::newRow("no gems earned") << noGems;
        QTest::newRow("sessions as a real") << with(report(), "totalSessions", 4.0);
        QTest::newRow("name a number") << with(report(), "accountName", 1);
        QTest::newRow("created at as text") << with(report(), "createdAt", "yesterday");
    }

    void placeholder()
    {
        QFETCH(DocumentMap, document);
        const FakeClock clock(1'700'000'000'123);
        const AccountReport read = AccountReport::fromDocumentSnapshot("r1", document);
        QVERIFY(read.isPlaceholder());
        QCOMPARE(read.id(), QString("r1"));
        QVERIFY(read.fields().accountName.startsWith("Error: "));
        QCOMPARE(read.fields().accountId, QString());
        QCOMPARE(read.fields().totalSessions, qint64(0));
        QCOMPARE(
            read.fields().createdAt, std::optional(Timestamp::fromMillisecondsSinceEpoch(1'700'000'000'123)));
    }
};

QTEST_GUILESS_MAIN(TestAccountReport)
#include "test_account_report.moc"
