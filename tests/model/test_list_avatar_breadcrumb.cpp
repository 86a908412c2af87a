#include "model/list_avatar_breadcrumb.h"

#include <QTest>

#include <numbers>

using namespace zentavo;

namespace {
constexpr qint64 kStart = 1'700'000'000'000;

// Degrees of latitude spanning the given metres on the breadcrumbs' sphere.
double north(double metres)
{
    return metres / 6.371e6 * 180.0 / std::numbers::pi;
}

AvatarBreadcrumb crumb(const QString& id, double lat, double lon = 0, double accuracy = 20, qint64 minute = 0)
{
    return AvatarBreadcrumb(id,
        { .lat = lat,
            .lon = lon,
            .accuracy = accuracy,
            .startAt = Timestamp::fromMillisecondsSinceEpoch(kStart + minute * 60'000),
            .lastRecordedAt = Timestamp::fromMillisecondsSinceEpoch(kStart + minute * 60'000 + 30'000) });
}

QStringList ids(const QList<AvatarBreadcrumb>& crumbs)
{
    QStringList result;
    for (const AvatarBreadcrumb& c : crumbs)
        result.append(c.id());
    return result;
}
} // namespace

class TestListAvatarBreadcrumb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void meanPosition()
    {
        QCOMPARE(ListAvatarBreadcrumb::getLatLon({}), (MapLatLng { 0, 0 }));
        QCOMPARE(ListAvatarBreadcrumb::getLatLon({ crumb("a", 10, 179), crumb("b", 20, -179) }),
            (MapLatLng { 15, 0 }));
        QCOMPARE(ListAvatarBreadcrumb::getLatLon({ crumb("a", 0, 200) }), (MapLatLng { 0, -160 }));
    }

    void groups()
    {
        QVERIFY(ListAvatarBreadcrumb::groupByDistance({}).isEmpty());

        const auto single = ListAvatarBreadcrumb::groupByDistance({ crumb("a", 0) });
        QCOMPARE(single.size(), 1);
        QCOMPARE(single.first().first(), QList<qint64> { 1 });

        const auto visits = ListAvatarBreadcrumb::groupByDistance(
            { crumb("first", 0), crumb("second", north(2000)), crumb("third", north(50)) });
        QCOMPARE(visits.size(), 2);
        QCOMPARE(visits.at(0).first(), (QList<qint64> { 3, 1 }));
        QCOMPARE(ids(visits.at(0).second()), (QStringList { "first", "third" }));
        QCOMPARE(visits.at(1).first(), QList<qint64> { 2 });
    }

    void joinsTheNearestGroup()
    {
        // 90 m from the first group's centre, 60 m from the second's.
        const auto grouped = ListAvatarBreadcrumb::groupByDistance(
            { crumb("west", 0), crumb("east", north(150)), crumb("between", north(90)) });
        QCOMPARE(grouped.size(), 2);
        QCOMPARE(ids(grouped.at(1).second()), (QStringList { "east", "between" }));
    }

    void thinning_data()
    {
        QTest::addColumn<QList<AvatarBreadcrumb>>("track");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<qint64>("lastEndMinute");
        QTest::newRow("imprecise stay dropped")
            << QList<AvatarBreadcrumb> { crumb("a", 0, 0, 150, 0), crumb("b", north(500), 0, 20, 1) }
            << QStringList { "b" } << qint64(1);
        QTest::newRow("8 m away merges under the 10 m floor")
            << QList<AvatarBreadcrumb> { crumb("a", 0, 0, 20, 0), crumb("b", north(8), 0, 2, 1) }
            << QStringList { "a" } << qint64(1);
        QTest::newRow("lone outlier dropped") << QList<AvatarBreadcrumb> { crumb("a", 0, 0, 20, 0),
            crumb("b", north(500), 0, 20, 1), crumb("c", north(5), 0, 20, 2) }
                                              << QStringList { "a" } << qint64(2);
        QTest::newRow("real move kept") << QList<AvatarBreadcrumb> { crumb("a", 0, 0, 20, 0),
            crumb("b", north(500), 0, 20, 1), crumb("c", north(1000), 0, 20, 2) }
                                        << QStringList { "a", "b", "c" } << qint64(2);
        QTest::newRow("nothing precise")
            << QList<AvatarBreadcrumb> { crumb("a", 0, 0, std::nan(""), 0) } << QStringList {} << qint64(-1);
    }

    void thinning()
    {
        QFETCH(QList<AvatarBreadcrumb>, track);
        QFETCH(QStringList, kept);
        QFETCH(qint64, lastEndMinute);
        const QList<AvatarBreadcrumb> thinned = ListAvatarBreadcrumb::reapplyMovementThreshold(track);
        QCOMPARE(ids(thinned), kept);
        if (!thinned.isEmpty())
            QCOMPARE(thinned.last().lastRecordedAt().toMillisecondsSinceEpoch(),
                kStart + lastEndMinute * 60'000 + 30'000);
    }
};

QTEST_GUILESS_MAIN(TestListAvatarBreadcrumb)
#include "test_list_avatar_breadcrumb.moc"
