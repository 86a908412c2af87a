/*
 * Checks the two live queries of HeartbeatMetricsService against records written straight to the
 * store. Records are built by sample and saved by put through the admin access, then a listener on
 * the service's stream collects what arrives. Delivery is asynchronous, so the tests wait with
 * QTRY_VERIFY before they compare.
 */
#include "cloud/document_reference.h"
#include "foundation/log_service.h"
#include "services/heartbeat_metrics_service.h"
#include "support/services/account_store_fixture.h"

#include <QTest>

using namespace zentavo;

namespace {

const qint64 minuteMs = 60'000;
// A whole number of minutes, 1'797'422'400'000 / 60'000 = 29'957'040, so each added minuteMs
// raises the minute field by exactly one.
const qint64 baseMs = 1'797'422'400'000;

DocumentMap sample(const QString& deviceId, const QString& avatarId, qint64 atMs)
{
    return DocumentMap { { "deviceId", deviceId }, { "avatarId", avatarId }, { "state", 1 },
        { "minute", atMs / minuteMs }, { "lastHeartBeatAt", Timestamp::fromMillisecondsSinceEpoch(atMs) } };
}

// A failing QVERIFY in a helper returns from the helper only: the test is marked as failed but its
// next lines still run.
void put(AccountStoreFixture& f, const QString& id, const DocumentMap& data)
{
    QVERIFY(
        StoreFixture::await(f.store.admin->doc(HeartbeatMetricsService::collectionName + "/" + id).set(data))
            .ok());
}

} // namespace

class TestHeartbeatMetricsService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The lower bound is inclusive: the record at exactly baseMs + minuteMs is delivered and the
    // one at baseMs is not. The record of pc-2 is left out although it is newer.
    void deviceRecordsSinceATimeNewestFirst()
    {
        AccountStoreFixture f;
        put(f, "pc1-1", sample("pc-1", "av-1", baseMs));
        put(f, "pc1-2", sample("pc-1", "av-1", baseMs + minuteMs));
        put(f, "pc1-3", sample("pc-1", "av-1", baseMs + 2 * minuteMs));
        put(f, "pc2-1", sample("pc-2", "av-1", baseMs + 3 * minuteMs));
        DocumentMap unreadable = sample("pc-1", "av-1", baseMs + 4 * minuteMs);
        // Text where a flag is expected makes the record unreadable. It is the newest of pc-1 and
        // would head the list if it were not skipped.
        unreadable.insert("isDeviceLocked", "yes");
        put(f, "pc1-bad", unreadable);
        HeartbeatMetricsService service(f.provider, LogService::instance());
        const auto stream
            = service.streamApp("pc-1", Timestamp::fromMillisecondsSinceEpoch(baseMs + minuteMs));
        QVERIFY(stream);
        QList<qint64> minutes;
        StreamSubscription sub = stream->listen([&minutes](const QList<AppHeartbeatMetric>& list) {
            minutes.clear();
            for (const AppHeartbeatMetric& metric : list)
                minutes.append(metric.minute());
        });
        QTRY_VERIFY(!minutes.isEmpty());
        QCOMPARE(minutes, (QList<qint64> { baseMs / minuteMs + 2, baseMs / minuteMs + 1 }));
    }

    void lastAvatarHeartbeatIsTheNewestOrNone()
    {
        AccountStoreFixture f;
        put(f, "a", sample("pc-1", "av-1", baseMs));
        put(f, "b", sample("pc-2", "av-1", baseMs + minuteMs));
        HeartbeatMetricsService service(f.provider, LogService::instance());
        // The outer optional tells whether the listener has been called, the inner one holds what
        // it was given. This keeps "no heartbeat" apart from "no answer yet".
        std::optional<std::optional<AppHeartbeatMetric>> child;
        std::optional<std::optional<AppHeartbeatMetric>> nobody;
        StreamSubscription a = service.lastAvatarHeartbeat("av-1")->listen(
            [&child](const std::optional<AppHeartbeatMetric>& metric) { child = metric; });
        StreamSubscription b = service.lastAvatarHeartbeat("av-9")->listen(
            [&nobody](const std::optional<AppHeartbeatMetric>& metric) { nobody = metric; });
        QTRY_VERIFY(child.has_value() && nobody.has_value());
        QVERIFY(child->has_value());
        // The search goes by avatar across devices: av-1 has records from two, and the one a
        // minute later wins.
        QCOMPARE((*child)->fields().deviceId, QStringLiteral("pc-2"));
        QVERIFY(!nobody->has_value());
    }
};

QTEST_GUILESS_MAIN(TestHeartbeatMetricsService)
#include "test_heartbeat_metrics_service.moc"
