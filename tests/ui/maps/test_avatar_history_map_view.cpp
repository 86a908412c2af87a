/*
 * Checks how the history map of one child turns recorded stays into markers, path lines, tooltips,
 * a track choice and a list of rows. Most tests go the same way: start a MapsRig, put stays at
 * ages counted back from rig.now(), open the view with showHistory, then settle until the answer
 * is drawn. The answer and the map arrive after the view is shown, so reading groups or markers
 * without settling would look at an unfinished view. The path line test needs no rig, since it
 * calls the static pathLines with crumbs built by hand.
 */
#include "support/ui/maps_rig.h"
#include "ui/maps/avatar_history_map_view.h"
#include "ui/maps/location_tooltip.h"
#include "ui/maps/map_address_label.h"
#include "ui/maps/map_current_marker_widget.h"
#include "ui/maps/map_stay_marker_widget.h"
#include "widgets/dialogs/dialog_title_row.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/layout/swapping_expandable_panel.h"
#include "widgets/maps/desktop_google_map_view.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

// Lets a QList of breadcrumbs travel as a test data column, which is stored in a QVariant and read
// back with QFETCH.
Q_DECLARE_METATYPE(zentavo::AvatarBreadcrumb)

namespace {

// The address labels are expected to print this point with four decimals, as "-37.8140, 144.9630",
// so changing it means changing those strings too.
constexpr double kLat = -37.814;
constexpr double kLng = 144.963;
constexpr qint64 kMinute = 60'000;
// About 1.1 km north.
constexpr double kFar = 0.01;
// About 30 m north.
constexpr double kNear = 0.0003;

// Needs a started rig, because rig.maps is dereferenced here. The pointer returned is for looking
// at the view; no test deletes it.
AvatarHistoryMapView* showHistory(MapsRig& rig, bool expanded = false)
{
    auto* view = new AvatarHistoryMapView(*rig.maps, PinFamily::kid, expanded);
    rig.show(view, 760);
    return view;
}

// Waits for an exact number of markers, the current place included, so one too many fails just as
// one too few does. The map is tested first, as callers go on to use view->map() without a check.
bool built(MapsRig& rig, AvatarHistoryMapView* view, int markers)
{
    return rig.settle([view, markers] { return view->map() && view->markers().size() == markers; });
}

// Longitude and accuracy are fixed, so two crumbs differ in place by latitude alone. The gap
// between two stays is the newer startMs minus the older lastMs.
AvatarBreadcrumb crumb(
    const QString& id, const QString& device, double latitude, qint64 startMs, qint64 lastMs)
{
    return AvatarBreadcrumb(id,
        AvatarBreadcrumb::Fields {
            .avatarId = PinFamily::kid,
            .deviceId = device,
            .lat = latitude,
            .lon = kLng,
            .accuracy = 10,
            .startAt = Timestamp::fromMillisecondsSinceEpoch(startMs),
            .lastRecordedAt = Timestamp::fromMillisecondsSinceEpoch(lastMs),
        });
}

// Clicks the middle of the marker and returns the tooltip that opens, or null if no visible window
// holds one. Callers check for null before reading its lines.
LocationTooltip* openTooltip(QWidget* marker)
{
    QTest::mouseClick(marker, Qt::LeftButton, {}, marker->rect().center());
    // The tooltip is sought in all top-level widgets because it need not sit below the marker's
    // own window. findChild looks at descendants only, so the visibility test is made on the
    // window around the tooltip.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* tooltip = top->findChild<LocationTooltip*>(); tooltip && top->isVisible())
            return tooltip;
    return nullptr;
}

} // namespace

// Qt Test runs each slot by itself and feeds it the rows of the slot with the same name plus
// _data, if there is one. No rig or view is kept between slots, so their order does not matter.
class TestAvatarHistoryMapView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutStaysNamesTheRange();
    void aSingleStayIsThePinAlone();
    void staysOfThreeWholeMinutesAreMarked_data();
    void staysOfThreeWholeMinutesAreMarked();
    void nearbyStaysShareOnePlace();
    void theCurrentPlaceTakesInANearbyOlderStay();
    void linesBreakAtGapsAndDevices_data();
    void linesBreakAtGapsAndDevices();
    void aStalePositionShowsItsTime();
    void anotherTrackIsChosenFromTheSelector();
    void anotherRangeAsksAgain();
    void theListNumbersTheStaysOldestFirst();
};

void TestAvatarHistoryMapView::withoutStaysNamesTheRange()
{
    MapsRig rig;
    // The sentence compared below is English, so the language is set before the rig starts. A test
    // that skips this sees raw keys, such as family_map_view::now_label.
    rig.pinEnglish();
    rig.start();
    AvatarHistoryMapView* view = showHistory(rig);
    // An empty answer still counts as an answer: groups() has a value then, while before the
    // answer it has none. Waiting on markers would not do, as there are none in either case.
    QVERIFY(rig.settle([view] { return view->groups().has_value(); }));
    auto* description = view->findChild<QLabel*>(QStringLiteral("map_no_location_description"));
    QVERIFY(description && description->isVisible());
    QCOMPARE(description->text(), QStringLiteral("No location was shared in the last 12 hours."));
    QVERIFY(view->markers().isEmpty());
    QVERIFY(!view->findChild<QWidget*>(QStringLiteral("history_panel")));
    const QString name = PinFamily::kidAvatar().name();
    QVERIFY(view->findChild<DialogTitleRow*>()->titleLabel()->text().contains(name));
}

// One stay recorded a second ago gives a fresh pin under the avatar's id, with no path. Although
// the view is opened with expanded set to true, the panel has no header and stays closed.
void TestAvatarHistoryMapView::aSingleStayIsThePinAlone()
{
    MapsRig rig;
    rig.start();
    rig.putStay(QStringLiteral("s0"), PinFamily::kid, QString(), kLat, kLng, rig.now() - 10 * kMinute,
        rig.now() - 1000);
    AvatarHistoryMapView* view = showHistory(rig, true);
    QVERIFY(built(rig, view, 1));
    QCOMPARE(view->markers().first().id, PinFamily::kid);
    QCOMPARE(view->markers().first().width, 43.75);
    QCOMPARE(view->markers().first().height, 62.5);
    QCOMPARE(view->markers().first().alignment, Qt::Alignment(Qt::AlignTop | Qt::AlignHCenter));
    QVERIFY(view->lines().isEmpty());
    auto* panel = view->findChild<SwappingExpandablePanel*>();
    QVERIFY(panel);
    QVERIFY(!panel->header());
    QVERIFY(!panel->isExpanded());
    // Without an address the coordinates show.
    QVERIFY(rig.settle([view] { return !view->findChild<MapAddressLabel*>()->isPending(); }));
    QCOMPARE(view->findChild<MapAddressLabel*>()->text(),
        QStringLiteral("family_map_view::now_label -37.8140, 144.9630"));
    // The 30-second tick rebuilds the faces without framing the map again.
    QSignalSpy fits(view->map(), &DesktopGoogleMapView::cameraFitted);
    // The stay was 1 s old, and five ticks of 30 s make it 151 s old. That is past the two-minute
    // limit, so the pin grows from 62.5 to the stale height of 87.5. The spy was created after the
    // first build, so it counts only fits caused by the ticks, and the single subscription round
    // shows that nothing was asked again.
    rig.clock().advance(AvatarHistoryMapView::refreshMs * 5);
    QCOMPARE(view->markers().first().height, 87.5);
    QCOMPARE(fits.count(), 0);
    QCOMPARE(view->subscriptionRounds(), 1);
}

// The limit is inclusive: exactly 180 s earns a marker beside the current pin, one second less
// leaves the pin alone.
void TestAvatarHistoryMapView::staysOfThreeWholeMinutesAreMarked_data()
{
    QTest::addColumn<qint64>("lengthMs");
    QTest::addColumn<int>("markers");
    QTest::newRow("180 s") << qint64(180'000) << 2;
    QTest::newRow("179 s") << qint64(179'000) << 1;
}

// The older stay begins 60 minutes ago and the current one 59 minutes ago, on the same device.
// With either length the first ends after the second begins, so no time gap can break the line and
// only the marker count may differ between the rows.
void TestAvatarHistoryMapView::staysOfThreeWholeMinutesAreMarked()
{
    QFETCH(qint64, lengthMs);
    QFETCH(int, markers);
    MapsRig rig;
    rig.start();
    const qint64 now = rig.now();
    rig.putStay(QStringLiteral("s1"), PinFamily::kid, QStringLiteral("d1"), kLat + kFar, kLng,
        now - 60 * kMinute, now - 60 * kMinute + lengthMs);
    rig.putStay(QStringLiteral("s0"), PinFamily::kid, QStringLiteral("d1"), kLat, kLng, now - 59 * kMinute,
        now - 1000);
    AvatarHistoryMapView* view = showHistory(rig);
    QVERIFY(built(rig, view, markers));
    // The path passes through the short stay all the same.
    QCOMPARE(view->lines().size(), 1);
    QCOMPARE(view->lines().first().id, QStringLiteral("seg_0"));
    QVERIFY(view->lines().first().isPathSegment);
    // Index 0 is the current place and index 1 the older stay, which exists only in the 180 s row.
    // Reading at(1) in the other row would run past the end of the list.
    if (markers == 2) {
        auto* stay = qobject_cast<MapStayMarkerWidget*>(
            view->map()->markerWidget(view->markers().at(1).id)->findChild<MapStayMarkerWidget*>());
        QVERIFY(stay);
        QCOMPARE(stay->label(), QStringLiteral("1"));
    }
}

// Two older stays about 30 m apart become one marker, and the current place 1.1 km away is the
// second. A marker that stands for several stays has an empty label; their numbers appear in its
// tooltip, the higher one first.
void TestAvatarHistoryMapView::nearbyStaysShareOnePlace()
{
    MapsRig rig;
    rig.start();
    const qint64 now = rig.now();
    rig.putStay(QStringLiteral("s2"), PinFamily::kid, QStringLiteral("d1"), kLat + kFar, kLng,
        now - 120 * kMinute, now - 100 * kMinute);
    rig.putStay(QStringLiteral("s1"), PinFamily::kid, QStringLiteral("d1"), kLat + kFar + kNear, kLng,
        now - 90 * kMinute, now - 70 * kMinute);
    rig.putStay(QStringLiteral("s0"), PinFamily::kid, QStringLiteral("d1"), kLat, kLng, now - 30 * kMinute,
        now - 1000);
    AvatarHistoryMapView* view = showHistory(rig);
    QVERIFY(built(rig, view, 2));
    auto* stay = view->map()->markerWidget(view->markers().at(1).id)->findChild<MapStayMarkerWidget*>();
    QCOMPARE(stay->label(), QString());
    LocationTooltip* tooltip = openTooltip(stay);
    QVERIFY(tooltip);
    const QStringList lines = tooltip->stayLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("2. ")));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("1. ")));
}

// The older stay ended 40 minutes before the current one began, yet it lies about 30 m away and so
// joins the current pin. Nearness in place decides here, not in time, and the pin's tooltip lists
// both stays.
void TestAvatarHistoryMapView::theCurrentPlaceTakesInANearbyOlderStay()
{
    MapsRig rig;
    rig.start();
    const qint64 now = rig.now();
    rig.putStay(QStringLiteral("s1"), PinFamily::kid, QStringLiteral("d1"), kLat + kNear, kLng,
        now - 90 * kMinute, now - 70 * kMinute);
    rig.putStay(QStringLiteral("s0"), PinFamily::kid, QStringLiteral("d1"), kLat, kLng, now - 30 * kMinute,
        now - 1000);
    AvatarHistoryMapView* view = showHistory(rig);
    QVERIFY(built(rig, view, 1));
    auto* pin = view->map()->markerWidget(PinFamily::kid)->findChild<MapCurrentMarkerWidget*>();
    LocationTooltip* tooltip = openTooltip(pin);
    QVERIFY(tooltip);
    QCOMPARE(tooltip->stayLines().size(), 2);
}

// Rows are newest first, the order pathLines is given. A pause of exactly 120000 ms still joins
// two stays and one millisecond more separates them.
void TestAvatarHistoryMapView::linesBreakAtGapsAndDevices_data()
{
    QTest::addColumn<QList<AvatarBreadcrumb>>("newestFirst");
    QTest::addColumn<int>("lines");
    const qint64 t = 1'767'358'245'000;
    QTest::newRow("gap of 120000 ms")
        << QList { crumb("b", "d1", 1.001, t + 120'000, t + 200'000), crumb("a", "d1", 1, t - 60'000, t) }
        << 1;
    QTest::newRow("gap of 120001 ms")
        << QList { crumb("b", "d1", 1.001, t + 120'001, t + 200'000), crumb("a", "d1", 1, t - 60'000, t) }
        << 0;
    // From newest to oldest the devices run d2, d1, d1, d2. Only the middle pair shares a device,
    // and c starts 500 ms after b ends, so one line is left; d and a stay unconnected although
    // both belong to d2.
    QTest::newRow("interleaved devices") << QList { crumb("d", "d2", 1.003, t + 3000, t + 3500),
        crumb("c", "d1", 1.002, t + 2000, t + 2500), crumb("b", "d1", 1.001, t + 1000, t + 1500),
        crumb("a", "d2", 1, t, t + 500) } << 1;
    // A line needs two stays, so one alone yields an empty list and not a line with a single
    // point.
    QTest::newRow("a single stay") << QList { crumb("a", "d1", 1, t, t + 500) } << 0;
}

void TestAvatarHistoryMapView::linesBreakAtGapsAndDevices()
{
    QFETCH(QList<AvatarBreadcrumb>, newestFirst);
    QFETCH(int, lines);
    const QList<DesktopMapPolyline> drawn = AvatarHistoryMapView::pathLines(newestFirst);
    QCOMPARE(drawn.size(), lines);
    // Ids count up from seg_0 without holes. The loop does not run for rows that expect no line;
    // the size check before it covers those.
    for (int i = 0; i < drawn.size(); ++i) {
        QCOMPARE(drawn.at(i).id, QStringLiteral("seg_%1").arg(i));
        QCOMPARE(drawn.at(i).color, DesktopMapPolyline::pathColor);
        QCOMPARE(drawn.at(i).width, 4.0);
    }
    // Two points are drawn straight; the run of two in the device case is c → b.
    if (QTest::currentDataTag() == QByteArray("interleaved devices"))
        QCOMPARE(drawn.first().points.size(), 2);
}

// At 121 s the position counts as stale: the marker widens from 43.75 to 96 to carry the time
// pill, and the address is introduced as last known instead of now.
void TestAvatarHistoryMapView::aStalePositionShowsItsTime()
{
    MapsRig rig;
    rig.start();
    rig.putStay(QStringLiteral("s0"), PinFamily::kid, QString(), kLat, kLng, rig.now() - 10 * kMinute,
        rig.now() - 121'000);
    AvatarHistoryMapView* view = showHistory(rig);
    QVERIFY(built(rig, view, 1));
    QCOMPARE(view->markers().first().width, 96.0);
    QCOMPARE(view->markers().first().height, 87.5);
    QWidget* face = view->map()->markerWidget(PinFamily::kid);
    QVERIFY(face->findChild<QWidget*>(QStringLiteral("map_current_time_pill")));
    QVERIFY(rig.settle([view] { return !view->findChild<MapAddressLabel*>()->isPending(); }));
    QVERIFY(view->findChild<MapAddressLabel*>()->text().startsWith(
        QStringLiteral("family_map_view::last_known_label ")));
}

void TestAvatarHistoryMapView::anotherTrackIsChosenFromTheSelector()
{
    MapsRig rig;
    rig.start();
    const qint64 now = rig.now();
    // Two phones 1 km apart at the same time: their stays cannot be one track.
    rig.putStay(QStringLiteral("a1"), PinFamily::kid, QStringLiteral("d1"), kLat, kLng, now - 40 * kMinute,
        now - 20 * kMinute);
    rig.putStay(QStringLiteral("a0"), PinFamily::kid, QStringLiteral("d1"), kLat + 0.002, kLng,
        now - 19 * kMinute, now - 1000);
    rig.putStay(QStringLiteral("b0"), PinFamily::kid, QStringLiteral("d2"), kLat + kFar, kLng,
        now - 30 * kMinute, now - 2000);
    // Device d2 reports from 30 minutes ago until 2 s ago, which overlaps both stays of d1, so the
    // answer splits into two groups.
    AvatarHistoryMapView* view = showHistory(rig);
    QVERIFY(rig.settle([view] { return view->groups() && view->groups()->size() == 2 && view->map(); }));
    auto* tracks = view->findChild<InputDropdownFieldBase*>(QStringLiteral("track_selector"));
    QVERIFY(tracks);
    const QString first = view->selectedDeviceId().value();
    QCOMPARE(view->trackLabel(0), QStringLiteral("Main track (") + first + QLatin1Char(')'));
    QVERIFY(view->trackLabel(1).startsWith(QStringLiteral("Track: ")));
    DesktopGoogleMapView* before = view->map();
    tracks->choose(1);
    // The selected device changes at once, but the map is replaced later. That is why the old map
    // pointer was kept and the next line waits for a different one.
    QVERIFY(view->selectedDeviceId() != first);
    QVERIFY(rig.settle([view, before] { return view->map() != before; }));
    // Breadcrumbs within a group are newest first, so the first one must be where the current
    // marker of the chosen track stands.
    const MapLatLng newest = view->groups()->at(1).breadcrumbs.first().latLng();
    QCOMPARE(view->markers().first().latitude, newest.latitude);
    // A new answer keeps the chosen track.
    const QString chosen = view->selectedDeviceId().value();
    // This stay is put while the view is open and reaches it through the running subscription.
    // Waiting for four stays over all groups (a0, a1, a2 and b0) makes sure the new answer has
    // arrived; otherwise the last check could pass on the old one.
    rig.putStay(QStringLiteral("a2"), PinFamily::kid, QStringLiteral("d1"), kLat - 0.003, kLng,
        now - 50 * kMinute, now - 45 * kMinute);
    QVERIFY(rig.settle([view] {
        qsizetype stays = 0;
        for (const BreadcrumbDeviceGroup& group : *view->groups())
            stays += group.breadcrumbs.size();
        return stays == 4;
    }));
    QCOMPARE(view->selectedDeviceId().value(), chosen);
}

// The stay lasted from 20 to 19 hours ago, outside the initial 12 hours but inside 24. Choosing
// the range already set must not subscribe again, so the rounds stay at 1 and reach 2 only with
// the real change.
void TestAvatarHistoryMapView::anotherRangeAsksAgain()
{
    MapsRig rig;
    rig.start();
    const qint64 now = rig.now();
    rig.putStay(QStringLiteral("old"), PinFamily::kid, QString(), kLat, kLng, now - 20 * 60 * kMinute,
        now - 19 * 60 * kMinute);
    AvatarHistoryMapView* view = showHistory(rig);
    QVERIFY(rig.settle([view] { return view->groups().has_value(); }));
    QVERIFY(view->markers().isEmpty());
    auto* ranges = view->findChild<InputDropdownFieldBase*>(QStringLiteral("time_range_selector"));
    QVERIFY(ranges);
    ranges->choose(int(Range::HOURS_12));
    QCOMPARE(view->subscriptionRounds(), 1);
    ranges->choose(int(Range::HOURS_24));
    QCOMPARE(view->range(), Range::HOURS_24);
    QCOMPARE(view->subscriptionRounds(), 2);
    QVERIFY(built(rig, view, 1));
}

// The three places lie about 1.1 km apart, so none are merged and each has its own marker. With
// more than one stay the panel has a header; it starts closed here, and a click opens it.
void TestAvatarHistoryMapView::theListNumbersTheStaysOldestFirst()
{
    MapsRig rig;
    rig.start();
    const qint64 now = rig.now();
    rig.putStay(QStringLiteral("s2"), PinFamily::kid, QString(), kLat + 2 * kFar, kLng, now - 120 * kMinute,
        now - 100 * kMinute);
    rig.putStay(QStringLiteral("s1"), PinFamily::kid, QString(), kLat + kFar, kLng, now - 90 * kMinute,
        now - 70 * kMinute);
    rig.putStay(QStringLiteral("s0"), PinFamily::kid, QString(), kLat, kLng, now - 30 * kMinute, now - 1000);
    AvatarHistoryMapView* view = showHistory(rig);
    QVERIFY(built(rig, view, 3));
    // On the map the stay before the current place is 1.
    QCOMPARE(view->map()->markerWidget(view->markers().at(1).id)->findChild<MapStayMarkerWidget*>()->label(),
        QStringLiteral("1"));
    auto* panel = view->findChild<SwappingExpandablePanel*>();
    QVERIFY(panel && panel->header());
    QTest::mouseClick(panel->header(), Qt::LeftButton, {}, panel->header()->rect().center());
    QVERIFY(panel->isExpanded());
    // The current stay has a row too, hence three rows and not two.
    QCOMPARE(view->findChildren<QWidget*>(QStringLiteral("history_row")).size(), 3);
}

// The class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestAvatarHistoryMapView)
#include "test_avatar_history_map_view.moc"
