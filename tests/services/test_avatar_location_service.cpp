#include "foundation/timestamp.h"
#include "services/avatar_breadcrumb_service.h"
#include "services/avatar_location_service.h"

#include <QTest>

using namespace zentavo;

namespace {
constexpr qint64 kT0 = 1'700'000'000'000;
// Metres north of the origin as degrees of latitude on the 6371 km sphere.
double north(double metres)
{
    return metres / (6'371'000.0 * M_PI / 180.0);
}

AvatarBreadcrumb stay(const QString& id, const QString& device, double lat, double lon, qint64 startS,
    qint64 endS, double accuracy = 3)
{
    return AvatarBreadcrumb(id,
        AvatarBreadcrumb::Fields { .avatarId = "av-1",
            .deviceId = device,
            .lat = lat,
            .lon = lon,
            .accuracy = accuracy,
            .startAt = Timestamp::fromMillisecondsSinceEpoch(kT0 + startS * 1000),
            .lastRecordedAt = Timestamp::fromMillisecondsSinceEpoch(kT0 + endS * 1000) });
}

QStringList ids(const QList<AvatarBreadcrumb>& list)
{
    QStringList result;
    for (const auto& b : list)
        result.append(b.id());
    return result;
}
} // namespace

class TestAvatarLocationService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneDevice()
    {
        using S = AvatarLocationService;
        QVERIFY(S::splitBreadcrumbsByDevice({}).isEmpty());
        QVERIFY(S::splitBreadcrumbsByDevice(
            { stay("a", "d1", 0, 0, 0, 60, 150), stay("b", "d1", 0, 0, 70, 90, 101) })
                    .isEmpty());

        // Two stays 5 m apart become one, from the first's start to the second's end.
        const auto merged = S::splitBreadcrumbsByDevice(
            { stay("b", "d1", north(5), 0, 100, 160), stay("a", "d1", 0, 0, 0, 60) });
        QCOMPARE(merged.size(), 1);
        QCOMPARE(ids(merged[0].breadcrumbs), QStringList { "a" });
        QCOMPARE(merged[0].breadcrumbs[0].lastRecordedAt().toMillisecondsSinceEpoch(), kT0 + 160'000);

        // A lone far-off stay between two near ones is a jump.
        const auto jump = S::splitBreadcrumbsByDevice({ stay("a", "d1", 0, 0, 0, 60),
            stay("x", "d1", north(1000), 0, 70, 80), stay("c", "d1", north(4), 0, 90, 120) });
        QCOMPARE(jump.size(), 1);
        QCOMPARE(ids(jump[0].breadcrumbs), QStringList { "a" });
        QCOMPARE(jump[0].breadcrumbs[0].lastRecordedAt().toMillisecondsSinceEpoch(), kT0 + 120'000);
    }

    void primaryDeviceTieBreaks()
    {
        // Equal totals (mirrored tracks) and equal counts: the track whose newest stay ends later.
        const auto later = AvatarLocationService::splitBreadcrumbsByDevice(
            { stay("p1", "d1", 0, 0, 0, 60), stay("p2", "d1", 0, 0.25, 100, 160),
                stay("q1", "d2", 0, 1, 30, 90), stay("q2", "d2", 0, 1.25, 130, 170) });
        QCOMPARE(later.size(), 2);
        QCOMPARE(later[0].deviceId, QStringLiteral("d2"));
        QCOMPARE(later[1].deviceId, QStringLiteral("d1"));
        // A full tie: the device seen first.
        const auto first = AvatarLocationService::splitBreadcrumbsByDevice(
            { stay("p1", "d1", 0, 0, 0, 60), stay("q1", "d2", 0, 1, 0, 60) });
        QCOMPARE(first[0].deviceId, QStringLiteral("d1"));
    }

    void otherDevicesJoinWithinThirtyMetresPerSecond_data()
    {
        QTest::addColumn<qint64>("gapS");
        QTest::addColumn<bool>("joins");
        QTest::newRow("10 s") << qint64(10) << false;
        QTest::newRow("20 s") << qint64(20) << false;
        QTest::newRow("40 s") << qint64(40) << true;
        QTest::newRow("overlapping") << qint64(-10) << false;
    }
    void otherDevicesJoinWithinThirtyMetresPerSecond()
    {
        QFETCH(qint64, gapS);
        QFETCH(bool, joins);
        // The primary device's track is longer (20 m); the second device's stay is 1 km from
        // the newest primary stay.
        const QList<AvatarBreadcrumb> input { stay("p1", "d1", 0, 0, 0, 60),
            stay("p2", "d1", north(20), 0, 100, 160), stay("q", "d2", north(1020), 0, 160 + gapS, 400) };
        const auto groups = AvatarLocationService::splitBreadcrumbsByDevice(input);
        QCOMPARE(groups[0].deviceId, QStringLiteral("d1"));
        if (joins) {
            QCOMPARE(groups.size(), 1);
            QCOMPARE(ids(groups[0].breadcrumbs), (QStringList { "q", "p2", "p1" }));
        } else {
            QCOMPARE(groups.size(), 2);
            QCOMPARE(ids(groups[1].breadcrumbs), QStringList { "q" });
        }
    }

    void displayKeepsTheNewestAndStaysOfThreeMinutes()
    {
        const BreadcrumbDeviceGroup group { "d1",
            { stay("new", "d1", 0, 0, 1000, 1010), stay("long", "d1", 0, 0, 500, 680),
                stay("short", "d1", 0, 0, 0, 179) } };
        QCOMPARE(ids(group.displayBreadcrumbs()), (QStringList { "new", "long" }));
    }

    void anchorValidity_data()
    {
        QTest::addColumn<DocumentMap>("anchor");
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("valid");
        const DocumentMap anchor { { "avatarId", "av-1" }, { "deviceId", "dev-1" }, { "accountId", "acc-1" },
            { "lat", 1.0 }, { "lon", 2.0 }, { "accuracy", 5.0 }, { "docId", "bc-1" },
            { "confirmedAtMs", kT0 } };
        QTest::newRow("exactly 24 h") << anchor << qint64(86'400'000) << true;
        QTest::newRow("one second older") << anchor << qint64(86'401'000) << false;
        DocumentMap otherAvatar = anchor;
        otherAvatar.insert("avatarId", "av-2");
        QTest::newRow("other avatar") << otherAvatar << qint64(0) << false;
        DocumentMap noDoc = anchor;
        noDoc.remove("docId");
        QTest::newRow("no document") << noDoc << qint64(0) << false;
    }
    void anchorValidity()
    {
        QFETCH(DocumentMap, anchor);
        QFETCH(qint64, ageMs);
        QFETCH(bool, valid);
        QCOMPARE(AvatarBreadcrumbService::isAnchorValid(
                     anchor, QString("av-1"), QString("dev-1"), QString("acc-1"), kT0 + ageMs),
            valid);
        QVERIFY(!AvatarBreadcrumbService::isAnchorValid(
            anchor, QString("av-1"), QString(" "), QString("acc-1"), kT0));
    }
};

QTEST_GUILESS_MAIN(TestAvatarLocationService)
#include "test_avatar_location_service.moc"
