/*
 * Checks how a heartbeat document becomes a device state, a minute number and a plotted value.
 * init() builds a log service whose sink appends to lines_, and the reader gets that service as an
 * argument, so a test can tell a silent success from a logged failure. Both are renewed for every
 * data row, which keeps the line counts apart.
 */
#include "foundation/log_service.h"
#include "model/app_heartbeat_metric.h"
#include "support/foundation/document_edits.h"

#include <QTest>

using namespace zentavo;
using testing::with;

namespace {
// Leaves out both flags, so tests add just those they need. The longitude is text on purpose,
// while the latitude is a number.
DocumentMap sample(qint64 seconds = 1'700'000'000)
{
    return DocumentMap { { "lastHeartBeatAt", Timestamp(seconds, 500) }, { "accountId", "a1" },
        { "avatarId", "av1" }, { "lat", 51.5 }, { "lon", "-0.1" } };
}
} // namespace

class TestAppHeartbeatMetric : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        lines_.clear();
        // The service asks this function for its preferences and gets null, so the tests run
        // without stored settings.
        log_ = std::make_unique<LogService>([]() -> AsyncPreferences* { return nullptr; });
        log_->setSink([this](const QString& line) { lines_.append(line); });
    }

    // Members are destroyed in reverse order, so without this reset lines_ would go first while
    // log_ still held a sink that appends to it.
    void cleanup() { log_.reset(); }

    void state_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::addColumn<int>("state");
        const DocumentMap signedIn = sample();
        DocumentMap signedOut = sample();
        signedOut.remove("accountId");
        QTest::newRow("display off, unlocked")
            << with(with(signedIn, "hdmiDisconnected", true), "isDeviceLocked", false) << 3;
        // The account is checked before the flags: the same flags that give 3 for a signed-in
        // device give 2 here.
        QTest::newRow("nobody signed in whatever the flags")
            << with(with(signedOut, "hdmiDisconnected", true), "isDeviceLocked", false) << 2;
        QTest::newRow("account null") << with(signedIn, "accountId", nullptr) << 2;
        // An absent lock flag counts as locked, so the state is 4. It takes an explicit false to
        // reach 5.
        QTest::newRow("lock state unknown") << signedIn << 4;
        QTest::newRow("locked") << with(signedIn, "isDeviceLocked", true) << 4;
        // A null display flag is treated as not disconnected and does not make the document
        // unreadable.
        QTest::newRow("in use") << with(with(signedIn, "isDeviceLocked", false), "hdmiDisconnected", nullptr)
                                << 5;
    }

    void state()
    {
        QFETCH(DocumentMap, document);
        QFETCH(int, state);
        const auto metric = AppHeartbeatMetric::fromDocumentSnapshot("d1", document, *log_);
        QVERIFY(metric);
        QCOMPARE(metric->state(), state);
        QCOMPARE(metric->toString(), QStringLiteral("hbM{%1}").arg(state));
        // An unknown lock state or a missing account is a normal reading, so nothing may be logged
        // for it.
        QVERIFY(lines_.isEmpty());
    }

    void minute_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("minute");
        QTest::newRow("59 s") << qint64(59) << qint64(0);
        // Seconds are divided by 60 and the rest dropped: 119 gives 1, not 2.
        QTest::newRow("119 s") << qint64(119) << qint64(1);
        QTest::newRow("120 s") << qint64(120) << qint64(2);
    }

    void minute()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, minute);
        QCOMPARE(AppHeartbeatMetric::fromDocumentSnapshot("d1", sample(seconds), *log_)->minute(), minute);
    }

    void fieldsRead()
    {
        const auto metric = AppHeartbeatMetric::fromDocumentSnapshot("doc", sample(), *log_);
        // Without a deviceId field the document's own id stands in for it. The last check shows
        // that a stored deviceId wins over that id.
        QCOMPARE(metric->fields().deviceId, QString("doc"));
        QCOMPARE(metric->fields().lat, std::optional(51.5));
        QCOMPARE(metric->fields().lon, std::optional(-0.1));
        QCOMPARE(metric->fields().lastHeartBeatAt, std::optional(Timestamp(1'700'000'000, 500)));
        QCOMPARE(AppHeartbeatMetric::fromDocumentSnapshot("doc", with(sample(), "deviceId", "d9"), *log_)
                     ->fields()
                     .deviceId,
            QString("d9"));
    }

    void unreadableLogsAndGivesNothing_data()
    {
        QTest::addColumn<DocumentMap>("document");
        DocumentMap noTime = sample();
        noTime.remove("lastHeartBeatAt");
        QTest::newRow("no heartbeat time") << noTime;
        // The time must be stored as a timestamp. A plain number is refused and not converted.
        QTest::newRow("heartbeat time in milliseconds")
            << with(sample(), "lastHeartBeatAt", 1'700'000'000'000);
        // Flags must be real booleans; neither the text true nor the number 1 is converted,
        // although a longitude given as text is.
        QTest::newRow("lock flag as text") << with(sample(), "isDeviceLocked", "true");
        QTest::newRow("display flag as number") << with(sample(), "hdmiDisconnected", 1);
    }

    void unreadableLogsAndGivesNothing()
    {
        QFETCH(DocumentMap, document);
        QCOMPARE(AppHeartbeatMetric::fromDocumentSnapshot("d1", document, *log_), std::nullopt);
        // Exactly one line per failure, carrying the method and class names as a tag. A second
        // line would mean the failure is reported twice.
        QCOMPARE(lines_.size(), 1);
        QVERIFY(lines_.first().contains("{methodName: fromDocumentSnapshot, className: AppHeartbeatMetric}"));
    }

    void plottedValue()
    {
        const QSet<qint64> reachable { 7 };
        // An empty minute has no state of its own, so it gives 1 if its number is in the set and 0
        // if not. A real heartbeat gives its state, here 5 even with an empty set.
        QCOMPARE(AppHeartbeatMetric::emptyMinute(7).getValue(reachable), 1);
        QCOMPARE(AppHeartbeatMetric::emptyMinute(8).getValue(reachable), 0);
        const auto inUse
            = AppHeartbeatMetric::fromDocumentSnapshot("d1", with(sample(), "isDeviceLocked", false), *log_);
        QCOMPARE(inUse->getValue({}), 5);
    }

private:
    std::unique_ptr<LogService> log_;
    QStringList lines_;
};

QTEST_GUILESS_MAIN(TestAppHeartbeatMetric)
#include "test_app_heartbeat_metric.moc"
