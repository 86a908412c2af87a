/*
 * Checks how AvatarLocationService cleans each device's breadcrumbs and joins other devices' stays
 * onto the primary track, and when AvatarBreadcrumbService accepts a saved anchor. stay() builds
 * one breadcrumb from second offsets, and north() lets distances be given in metres. walk() makes
 * larger, repeatable inputs for a test that works out the joining again in a slow, plain way and
 * compares the two. In a result the primary device's group comes first, and stays run from newest
 * to oldest.
 */
#include "foundation/timestamp.h"
#include "services/avatar_breadcrumb_service.h"
#include "services/avatar_location_service.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using namespace zentavo;

namespace {
// A fixed instant in milliseconds to which the offsets are added, so that results do not depend on
// the clock.
constexpr qint64 kT0 = 1'700'000'000'000;
// Metres north of the origin as degrees of latitude on the 6371 km sphere.
double north(double metres)
{
    // One degree is about 111,195 m, so 1000 m is about 0.009 degrees. The stays here lie near the
    // equator, where a degree of longitude is as long, so walk() uses this for both axes.
    return metres / (6'371'000.0 * M_PI / 180.0);
}

// startS and endS are seconds after kT0. The default accuracy of 3 is accepted, while the 150 and
// 101 used in oneDevice are not.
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

// Three devices reporting stays along a route: `seed` jitters them, `stayS` is how long a stay
// lasts (longer than the minute between them: they overlap), `spreadM` how far apart the
// devices' reports lie; `noPosition` takes the position of one stay of the named device.
QList<AvatarBreadcrumb> walk(
    quint32 seed, int perDevice, qint64 stayS, double spreadM, const QString& noPosition = {})
{
    // The same seed repeats the same numbers, so a failing row fails again. Each statement below
    // draws at most one, which keeps the order of draws independent of how arguments are
    // evaluated.
    QRandomGenerator random(seed);
    QList<AvatarBreadcrumb> stays;
    for (int device = 0; device < 3; ++device) {
        const QString name = QStringLiteral("d%1").arg(device);
        for (int i = 0; i < perDevice; ++i) {
            // Stay i lies 25 m further on than the one before, give or take half of spreadM: with
            // a spread of 30, stay 4 lands between 85 and 115 m.
            const double metres = 25.0 * i + spreadM * (random.generateDouble() - 0.5);
            // Stays begin a minute apart, shifted by 7 s per device and 0 to 19 s at random: stay
            // 2 of d1 starts between 127 and 146 s.
            const qint64 start = qint64(i) * 60 + device * 7 + random.bounded(20);
            double lat = north(metres);
            // Of 120 stays this is number 60. The random numbers are drawn all the same, so the
            // other stays equal those of a walk without noPosition.
            if (name == noPosition && i == perDevice / 2)
                lat = std::numeric_limits<double>::quiet_NaN();
            stays.append(stay(QStringLiteral("%1-%2").arg(name).arg(i), name, lat,
                north(spreadM * (random.generateDouble() - 0.5)), start, start + stayS));
        }
    }
    return stays;
}
} // namespace

class TestAvatarLocationService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneDevice()
    {
        using S = AvatarLocationService;
        QVERIFY(S::splitBreadcrumbsByDevice({}).isEmpty());
        // A device whose stays are all too inaccurate gives no group, not an empty one.
        QVERIFY(S::splitBreadcrumbsByDevice(
            { stay("a", "d1", 0, 0, 0, 60, 150), stay("b", "d1", 0, 0, 70, 90, 101) })
                    .isEmpty());

        // Two stays 5 m apart become one, from the first's start to the second's end.
        const auto merged = S::splitBreadcrumbsByDevice(
            { stay("b", "d1", north(5), 0, 100, 160), stay("a", "d1", 0, 0, 0, 60) });
        // The input lists b before a, so this also shows that stays are put in time order first;
        // the merged stay keeps the earlier one's id.
        QCOMPARE(merged.size(), 1);
        QCOMPARE(ids(merged[0].breadcrumbs), QStringList { "a" });
        QCOMPARE(merged[0].breadcrumbs[0].lastRecordedAt().toMillisecondsSinceEpoch(), kT0 + 160'000);

        // A lone far-off stay between two near ones is a jump.
        const auto jump = S::splitBreadcrumbsByDevice({ stay("a", "d1", 0, 0, 0, 60),
            stay("x", "d1", north(1000), 0, 70, 80), stay("c", "d1", north(4), 0, 90, 120) });
        // x lies 1000 m off just 10 s after a ends, and 10 s later the device is back within 4 m
        // of a. With x dropped, a and c are neighbours and merge into a stay ending at 120 s.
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
        // Both tracks span 0.25 degrees in two stays. d1 ends at 160 s and d2 at 170 s, so d2
        // leads although d1 comes first in the input.
        QCOMPARE(later.size(), 2);
        QCOMPARE(later[0].deviceId, QStringLiteral("d2"));
        QCOMPARE(later[1].deviceId, QStringLiteral("d1"));
        // A full tie: the device seen first.
        const auto first = AvatarLocationService::splitBreadcrumbsByDevice(
            { stay("p1", "d1", 0, 0, 0, 60), stay("q1", "d2", 0, 1, 0, 60) });
        QCOMPARE(first[0].deviceId, QStringLiteral("d1"));
    }

    // From p2 to q it is 1000 m: a gap of 10 s means 100 m/s, 20 s means 50 m/s and 40 s means 25
    // m/s, which is under the limit. With a gap of -10 s q begins at 150 s, before p2 has ended at
    // 160 s, and it does not join.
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
        // A lone stay has no length, so d1 with its 20 m is the primary. Its two stays remain
        // apart at 20 m, whereas the 5 m in oneDevice were close enough to merge.
        QCOMPARE(groups[0].deviceId, QStringLiteral("d1"));
        if (joins) {
            QCOMPARE(groups.size(), 1);
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            QCOMPARE(ids(groups[0].breadcrumbs), (QStringList { "q", "p2", "p1" }));
        } else {
            QCOMPARE(groups.size(), 2);
            QCOMPARE(ids(groups[1].breadcrumbs), QStringList { "q" });
        }
    }

    // The other devices' stays join the primary track exactly when they may merge with every
    // stay it holds at that moment, whatever the shape of the day: the same groups as asking
    // each kept stay in turn.
    void otherDevicesJoinAsIfEveryKeptStayWereAsked_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<qint64>("stayS");
        QTest::addColumn<double>("spreadM");
        QTest::addColumn<QString>("noPosition");
        QTest::newRow("a walk") << 1u << qint64(5) << 30.0 << QString();
        // Starts are about a minute apart, so a stay of 300 s runs on into several later ones of
        // its own device.
        QTest::newRow("long stays that overlap") << 2u << qint64(300) << 60.0 << QString();
        QTest::newRow("devices far apart") << 3u << qint64(40) << 20'000.0 << QString();
        QTest::newRow("near together") << 4u << qint64(5) << 2.0 << QString();
        QTest::newRow("a primary stay without a position")
            << 5u << qint64(40) << 30.0 << QStringLiteral("d0");
        QTest::newRow("another stay without a position") << 6u << qint64(40) << 30.0 << QStringLiteral("d2");
    }
    void otherDevicesJoinAsIfEveryKeptStayWereAsked()
    {
        QFETCH(quint32, seed);
        QFETCH(qint64, stayS);
        QFETCH(double, spreadM);
        QFETCH(QString, noPosition);
        const QList<AvatarBreadcrumb> input = walk(seed, 120, stayS, spreadM, noPosition);
        const auto groups = AvatarLocationService::splitBreadcrumbsByDevice(input);
        QVERIFY(!groups.isEmpty());

        // Each device's own track, and the merge done the plain way onto the primary one.
        const auto newestFirst = [](QList<AvatarBreadcrumb>& list) {
            // A stable sort leaves stays that compare equal in the order they were added, so the
            // id lists compared below do not vary.
            std::stable_sort(
                list.begin(), list.end(), [](const AvatarBreadcrumb& a, const AvatarBreadcrumb& b) {
                    return a.compareByTimeTo(b) < 0;
                });
        };
        // Running the service on one device alone gives its cleaned track before any other device
        // can join. The comparison below therefore covers the joining, not the cleaning.
        const auto trackOf = [&input](const QString& device) {
            QList<AvatarBreadcrumb> own;
            std::copy_if(input.cbegin(), input.cend(), std::back_inserter(own),
                [&device](const AvatarBreadcrumb& b) { return b.fields().deviceId == device; });
            const auto alone = AvatarLocationService::splitBreadcrumbsByDevice(own);
            return alone.isEmpty() ? QList<AvatarBreadcrumb> {} : alone.first().breadcrumbs;
        };
        // The primary device is taken from the result under test, so its choice is not checked
        // here; primaryDeviceTieBreaks looks at that.
        QList<AvatarBreadcrumb> kept = trackOf(groups.first().deviceId);
        QList<BreadcrumbDeviceGroup> expected { { groups.first().deviceId, {} } };
        // The order matters: a stay of d1 that has joined is one more that the candidates of d2
        // must fit with.
        for (const QString& device : { QStringLiteral("d0"), QStringLiteral("d1"), QStringLiteral("d2") }) {
            if (device == groups.first().deviceId)
                continue;
            BreadcrumbDeviceGroup leftovers { device, {} };
            for (const AvatarBreadcrumb& candidate : trackOf(device)) {
                // A single kept stay that refuses keeps the candidate out, and kept grows during
                // the loop, so later candidates face more stays.
                if (std::all_of(kept.cbegin(), kept.cend(),
                        [&candidate](const AvatarBreadcrumb& k) { return candidate.canMergeWith(k); })) {
                    kept.append(candidate);
                    newestFirst(kept);
                } else {
                    leftovers.breadcrumbs.append(candidate);
                }
            }
            newestFirst(leftovers.breadcrumbs);
            // A device whose stays have all joined gets no group of its own.
            if (!leftovers.breadcrumbs.isEmpty())
                expected.append(leftovers);
        }
        expected.first().breadcrumbs = kept;
        // Equal groups would prove little if nothing had joined, so the check after the loop asks
        // for at least one joined stay in the rows "a walk" and "near together".
        QCOMPARE(groups.size(), expected.size());
        for (qsizetype i = 0; i < groups.size(); ++i) {
            QCOMPARE(groups[i].deviceId, expected[i].deviceId);
            QCOMPARE(ids(groups[i].breadcrumbs), ids(expected[i].breadcrumbs));
        }
        // Short stays near each other: some of the other devices' stays join.
        if (noPosition.isEmpty() && spreadM < 1000 && stayS < 60)
            QVERIFY(expected.first().breadcrumbs.size() > trackOf(groups.first().deviceId).size());
    }

    void displayKeepsTheNewestAndStaysOfThreeMinutes()
    {
        const BreadcrumbDeviceGroup group { "d1",
            { stay("new", "d1", 0, 0, 1000, 1010), stay("long", "d1", 0, 0, 500, 680),
                stay("short", "d1", 0, 0, 0, 179) } };
        // new lasts only 10 s but is kept as the newest. long lasts exactly 180 s and passes, so
        // the limit is inclusive; short misses it at 179 s.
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
        // 24 h are 86,400,000 ms, and an anchor of exactly that age still counts.
        QTest::newRow("exactly 24 h") << anchor << qint64(86'400'000) << true;
        QTest::newRow("one second older") << anchor << qint64(86'401'000) << false;
        // This anchor and the next are tested at age 0, which leaves the changed field as the sole
        // reason for refusal.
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
        // For the unchanged anchor, the age of zero and the matching avatar and account leave the
        // blank device id as the sole reason for refusal.
        QVERIFY(!AvatarBreadcrumbService::isAnchorValid(
            anchor, QString("av-1"), QString(" "), QString("acc-1"), kT0));
    }
};

QTEST_GUILESS_MAIN(TestAvatarLocationService)
#include "test_avatar_location_service.moc"
