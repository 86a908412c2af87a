/*
 * Checks a stay recorded at one place over a span of time: reading it from a stored document,
 * normalising its position, measuring distance, and deciding whether two stays can be joined. Most
 * cases build their stays through one helper that counts minutes from a fixed moment, so the
 * expected gaps and durations can be worked out by hand. The log service and the captured lines
 * are rebuilt around each test. Data-driven cases pair a `_data` slot, which fills the table, with
 * the slot of the same name, which runs once per row.
 */
#include "foundation/current_time_zone.h"
#include "foundation/log_service.h"
#include "model/avatar_breadcrumb.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace zentavo;

namespace {
// 10:00 on a fixed day, in milliseconds.
constexpr qint64 kTen = 1'700'042'400'000;
// Milliseconds, like the gaps the tests compare, so it serves both as a factor and as an expected
// value.
constexpr qint64 kMinute = 60'000;

Timestamp at(qint64 minutesAfterTen)
{
    return Timestamp::fromMillisecondsSinceEpoch(kTen + minutesAfterTen * kMinute);
}

// With the defaults a stay sits at 0, 0 and has the id "b", so a test spells out just what it
// varies. Accuracy is left unset here.
AvatarBreadcrumb stay(qint64 from, qint64 to, double lat = 0, double lon = 0, const QString& id = "b")
{
    return AvatarBreadcrumb(id, { .lat = lat, .lon = lon, .startAt = at(from), .lastRecordedAt = at(to) });
}

// Degrees of latitude spanning the given metres on the breadcrumbs' sphere.
double degreesFor(double metres)
{
    // Arc length divided by the radius (6,371,000 m) gives radians. Moving along a meridian keeps
    // longitude out of the result: 29 m becomes about 0.00026 degrees.
    return metres / (1.2742e7 / 2) * 180.0 / 3.141592653589793;
}
} // namespace

class TestAvatarBreadcrumb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so log lines from one case
    // can't leak into the next. The log gets a provider that returns no preferences.
    void init()
    {
        lines_.clear();
        log_ = std::make_unique<LogService>([]() -> AsyncPreferences* { return nullptr; });
        log_->setSink([this](const QString& line) { lines_.append(line); });
    }

    void cleanup() { log_.reset(); }

    // A latitude stored as text is still read as a number, and a missing accuracy becomes 999. The
    // two timestamps are strict: without startAt, or with lastRecordedAt as a plain number, there
    // is no breadcrumb at all. The last check demands that these refusals leave no log line.
    void reader()
    {
        const DocumentMap document { { "avatarId", "av1" }, { "deviceId", "d1" }, { "lat", "51.5" },
            { "lon", -0.12 }, { "startAt", at(0) }, { "lastRecordedAt", at(5) } };
        const auto crumb = AvatarBreadcrumb::fromDocumentSnapshot("b1", document, *log_);
        QVERIFY(crumb);
        QCOMPARE(crumb->id(), QString("b1"));
        QCOMPARE(crumb->fields().lat, 51.5);
        QCOMPARE(crumb->fields().lon, -0.12);
        QCOMPARE(crumb->fields().accuracy, 999.0);

        DocumentMap noStart = document;
        noStart.remove("startAt");
        QCOMPARE(AvatarBreadcrumb::fromDocumentSnapshot("b1", noStart, *log_), std::nullopt);
        DocumentMap endAsNumber = document;
        endAsNumber.insert("lastRecordedAt", kTen);
        QCOMPARE(AvatarBreadcrumb::fromDocumentSnapshot("b1", endAsNumber, *log_), std::nullopt);
        QVERIFY(lines_.isEmpty());
    }

    // Latitude is clamped to -90..90 while longitude wraps into -180 up to but not including 180.
    // So 190 becomes 190 - 360 = -170, and 180 itself turns into -180.
    void latLng_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("expectedLat");
        QTest::addColumn<double>("expectedLon");
        QTest::newRow("out of range both") << 95.0 << 190.0 << 90.0 << -170.0;
        QTest::newRow("180 wraps") << 10.0 << 180.0 << 10.0 << -180.0;
        QTest::newRow("-180 stays") << -95.0 << -180.0 << -90.0 << -180.0;
        QTest::newRow("far west") << 0.0 << -540.0 << 0.0 << -180.0;
    }

    void latLng()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, expectedLat);
        QFETCH(double, expectedLon);
        const MapLatLng position = stay(0, 1, lat, lon).latLng();
        QCOMPARE(position.latitude, expectedLat);
        QCOMPARE(position.longitude, expectedLon);
    }

    // One degree on this sphere is about 111,195 m. Dividing by 10, rounding and dividing by 100
    // leaves kilometres with two decimals, 111.19. At the equator a degree of longitude is as long
    // as one of latitude, so both directions share that number.
    void distance()
    {
        const AvatarBreadcrumb origin = stay(0, 1);
        QCOMPARE(std::round(origin.distanceTo({ 0, 1 }) / 10) / 100, 111.19);
        QCOMPARE(std::round(origin.distanceTo({ 1, 0 }) / 10) / 100, 111.19);
        QCOMPARE(origin.distanceTo({ 0, 0 }), 0.0);
    }

    // The rows bracket the permitted distance from both sides: between 29 and 31 m when the stays
    // touch, between 1790 and 1810 m after a 60 s gap. Overlapping stays have no gap and don't
    // merge even at the same place. Swapping the two stays changes nothing, and a NaN distance has
    // to count as too far.
    void gapsAndMerging_data()
    {
        // Two stays given in minutes after ten, the second north of the first.
        QTest::addColumn<QList<qint64>>("minutes");
        QTest::addColumn<double>("metres");
        QTest::addColumn<qint64>("gapMs"); // -1: no gap
        QTest::addColumn<bool>("mergeable");
        using Minutes = QList<qint64>;
        QTest::newRow("touching, 29 m apart") << Minutes { 0, 5, 5, 10 } << 29.0 << qint64(0) << true;
        QTest::newRow("touching, 31 m apart") << Minutes { 0, 5, 5, 10 } << 31.0 << qint64(0) << false;
        QTest::newRow("overlapping, same place") << Minutes { 0, 6, 5, 10 } << 0.0 << qint64(-1) << false;
        QTest::newRow("60 s gap, 1790 m") << Minutes { 0, 5, 6, 10 } << 1790.0 << kMinute << true;
        QTest::newRow("60 s gap, 1810 m") << Minutes { 0, 5, 6, 10 } << 1810.0 << kMinute << false;
        QTest::newRow("60 s gap, later one first") << Minutes { 6, 10, 0, 5 } << 1790.0 << kMinute << true;
        QTest::newRow("NaN position") << Minutes { 0, 5, 6, 10 } << std::nan("") << kMinute << false;
    }

    void gapsAndMerging()
    {
        QFETCH(QList<qint64>, minutes);
        QFETCH(double, metres);
        QFETCH(qint64, gapMs);
        QFETCH(bool, mergeable);
        const AvatarBreadcrumb first = stay(minutes[0], minutes[1]);
        const AvatarBreadcrumb second = stay(minutes[2], minutes[3], degreesFor(metres));
        const auto gap = first.timeGapTo(second);
        // Touching stays have a real gap of 0, so a missing gap needs a value of its own, -1, to
        // stay distinguishable.
        QCOMPARE(gap ? gap->count() : -1, gapMs);
        QCOMPARE(first.canMergeWith(second), mergeable);
    }

    // The later end comes first, and equal ends are settled by the later start: both stays ending
    // at minute 10 precede the one ending at 5, and the start at 3 beats the start at 1.
    void newestFirst()
    {
        QList<AvatarBreadcrumb> crumbs { stay(0, 5, 0, 0, "old"), stay(3, 10, 0, 0, "late start"),
            stay(1, 10, 0, 0, "early start") };
        std::sort(crumbs.begin(), crumbs.end(),
            [](const AvatarBreadcrumb& a, const AvatarBreadcrumb& b) { return a.compareByTimeTo(b) < 0; });
        QCOMPARE(crumbs.at(0).id(), QString("late start"));
        QCOMPARE(crumbs.at(1).id(), QString("early start"));
        QCOMPARE(crumbs.at(2).id(), QString("old"));
    }

    void copyAndTiming()
    {
        CurrentTimeZone::setZone(QTimeZone(3600));
        const AvatarBreadcrumb longer = stay(0, 5).copyWith(at(20));
        const auto timing = longer.getTiming();
        // Reset before the comparisons, because a failing QCOMPARE returns from the function at
        // once and would leave the changed zone to the following tests.
        CurrentTimeZone::reset();
        QCOMPARE(longer.lastRecordedAt(), at(20));
        QCOMPARE(timing.first().offsetFromUtc(), 3600);
        QCOMPARE(timing.third().count(), 20 * kMinute);
        QVERIFY(!(longer == stay(0, 5)));
    }

private:
    std::unique_ptr<LogService> log_;
    QStringList lines_;
};

QTEST_GUILESS_MAIN(TestAvatarBreadcrumb)
#include "test_avatar_breadcrumb.moc"
