/*
 * Checks the map of one child's latest position: the look of the marker, the name of the reporting
 * device, the panel without a location, the taps that lead to the history, and what happens when
 * the list of children changes. Each test starts its own MapsRig, puts devices and stays, opens
 * the view through Shown and settles before it reads anything. Stays are dated relative to
 * rig.now(), and the rig's clock is moved by hand, so ages are exact and no test waits in real
 * time for a position to grow old.
 */
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/maps_rig.h"
#include "ui/maps/avatar_map_view.h"
#include "ui/maps/map_address_label.h"
#include "widgets/maps/desktop_google_map_view.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

constexpr double kLat = -37.814;
constexpr double kLng = 144.963;

// The view of the family's first child on a started rig, shown.
struct Shown {
    // The rig must be started first, because rig.maps is dereferenced here. Stays may already be
    // in it, as the view asks for them itself.
    explicit Shown(MapsRig& rig)
        : view(new AvatarMapView(*rig.maps, PinFamily::kid))
    {
        rig.show(view, 900);
    }
    // Not deleted by Shown, which has no destructor.
    AvatarMapView* view;
};

// A missing label gives an empty string, so a comparison with real text fails cleanly instead of
// reading through null.
QString labelText(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// Looks the label up again on every poll, so it can be called before the panel with the address
// exists. It returns only once the address is no longer pending, when the text is final enough to
// compare.
bool addressShown(MapsRig& rig, QWidget* root)
{
    return rig.settle([root] {
        auto* address = root->findChild<MapAddressLabel*>();
        return address && !address->isPending();
    });
}

// Starts from the rig's usual device fields and changes two of them. Tracking has three states:
// on, off, and nullopt for never set.
Device childPhone(const QString& id, std::optional<bool> tracking, bool childDevice)
{
    Device::Fields fields
        = DevicesRig::device(id, QStringLiteral("Sam's phone"), QStringLiteral("android")).fields();
    fields.enableTimeTracking = tracking;
    fields.childDevice = childDevice;
    return Device(id, QStringLiteral("Sam's phone"), fields);
}

} // namespace

class TestAvatarMapView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freshnessDecidesTheFace_data();
    void freshnessDecidesTheFace();
    void turnsStaleOnTheTickWithoutAnAnswer();
    void namesTheReportingDevice_data();
    void namesTheReportingDevice();
    void withoutStaysShowsTheNoLocationPanel();
    void tapsOpenTheHistory();
    void followsTheChildList();
};

// Fresh means younger than 120 s: 119 s passes and 120 s does not. A negative age puts the last
// record a minute into the future, which counts as fresh.
void TestAvatarMapView::freshnessDecidesTheFace_data()
{
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<bool>("fresh");
    QTest::newRow("119 s") << qint64(119'000) << true;
    QTest::newRow("120 s") << qint64(120'000) << false;
    QTest::newRow("a minute ahead") << qint64(-60'000) << true;
}

void TestAvatarMapView::freshnessDecidesTheFace()
{
    QFETCH(qint64, ageMs);
    QFETCH(bool, fresh);
    MapsRig rig;
    rig.start();
    rig.putStay(QStringLiteral("s1"), PinFamily::kid, QStringLiteral("nowhere"), kLat, kLng,
        rig.now() - ageMs - 600'000, rig.now() - ageMs);
    Shown shown(rig);
    QVERIFY(rig.settle([&] { return shown.view->marker().has_value(); }));
    const DesktopMapMarker& marker = *shown.view->marker();
    QCOMPARE(marker.id, PinFamily::kid);
    // A fresh face is a plain 32 by 32 square. A stale one needs 68 by 80 because the time pill
    // checked below is part of it.
    QCOMPARE(marker.width, fresh ? 32.0 : 68.0);
    QCOMPARE(marker.height, fresh ? 32.0 : 80.0);
    QCOMPARE(marker.alignment, Qt::Alignment(Qt::AlignCenter));
    QVERIFY(addressShown(rig, shown.view));
    const QString label = fresh ? QStringLiteral("family_map_view::now_label")
                                : QStringLiteral("family_map_view::last_known_label");
    QCOMPARE(
        shown.view->findChild<MapAddressLabel*>()->text(), label + QStringLiteral(" -37.8140, 144.9630"));
    QWidget* face = shown.view->map()->markerWidget(PinFamily::kid);
    QVERIFY(face);
    QCOMPARE(face->findChild<QWidget*>(QStringLiteral("avatar_marker_time_pill")) != nullptr, !fresh);
    QVERIFY(labelText(shown.view, QStringLiteral("map_last_update")).contains(QStringLiteral(", ")));
}

void TestAvatarMapView::turnsStaleOnTheTickWithoutAnAnswer()
{
    MapsRig rig;
    rig.start();
    rig.putStay(
        QStringLiteral("s1"), PinFamily::kid, QString(), kLat, kLng, rig.now() - 60'000, rig.now() - 1000);
    Shown shown(rig);
    QVERIFY(rig.settle([&] { return shown.view->marker().has_value(); }));
    QCOMPARE(shown.view->marker()->height, 32.0);
    // The stay is 1 s old and turns stale at 120 s, so four ticks have to cover at least 119 s. A
    // refreshMs much below 30 s would leave the face fresh and fail the test.
    rig.clock().advance(AvatarMapView::refreshMs * 4);
    QCOMPARE(shown.view->marker()->height, 80.0);
}

// An unset tracking flag is decided by whose device it is: untracked for the parent's p1, not for
// the child's p2. An explicit false wins over that, so p3 is untracked although it is the child's.
// An id that matches no device gets the placeholder name and no untracked note.
void TestAvatarMapView::namesTheReportingDevice_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("untracked");
    QTest::newRow("unknown device") << QStringLiteral("gone")
                                    << QStringLiteral("family_map_view::unknown_device") << false;
    QTest::newRow("tracking unset, parent's device")
        << QStringLiteral("p1") << QStringLiteral("Sam's phone") << true;
    QTest::newRow("tracking unset, child's device")
        << QStringLiteral("p2") << QStringLiteral("Sam's phone") << false;
    QTest::newRow("tracking off") << QStringLiteral("p3") << QStringLiteral("Sam's phone") << true;
}

void TestAvatarMapView::namesTheReportingDevice()
{
    QFETCH(QString, deviceId);
    QFETCH(QString, name);
    QFETCH(bool, untracked);
    MapsRig rig;
    rig.start();
    // All three phones are present in every row and share one name, so it is the stay's device id
    // that picks the right one, and the untracked note tells them apart.
    rig.putDevice(childPhone(QStringLiteral("p1"), std::nullopt, false));
    rig.putDevice(childPhone(QStringLiteral("p2"), std::nullopt, true));
    rig.putDevice(childPhone(QStringLiteral("p3"), false, true));
    rig.putStay(
        QStringLiteral("s1"), PinFamily::kid, deviceId, kLat, kLng, rig.now() - 60'000, rig.now() - 1000);
    Shown shown(rig);
    QVERIFY(rig.settle([&] { return shown.view->findChild<QWidget*>(QStringLiteral("avatar_map_panel")); }));
    QCOMPARE(labelText(shown.view, QStringLiteral("map_device_name")), name);
    QCOMPARE(shown.view->findChild<QLabel*>(QStringLiteral("map_device_untracked")) != nullptr, untracked);
}

void TestAvatarMapView::withoutStaysShowsTheNoLocationPanel()
{
    MapsRig rig;
    rig.start();
    Shown shown(rig);
    // Waits for the answer itself, since an empty one never yields a marker or a map to wait for.
    QVERIFY(rig.settle([&] { return shown.view->hasLocationAnswer(); }));
    QVERIFY(shown.view->findChild<QWidget*>(QStringLiteral("map_no_location"))->isVisible());
    QVERIFY(!shown.view->findChild<QWidget*>(QStringLiteral("avatar_map_panel")));
    QVERIFY(!shown.view->map());
}

void TestAvatarMapView::tapsOpenTheHistory()
{
    MapsRig rig;
    rig.start();
    rig.putStay(
        QStringLiteral("s1"), PinFamily::kid, QString(), kLat, kLng, rig.now() - 60'000, rig.now() - 1000);
    Shown shown(rig);
    QVERIFY(rig.settle([&] { return shown.view->map() && shown.view->map()->markerWidget(PinFamily::kid); }));
    QWidget* face = shown.view->map()->markerWidget(PinFamily::kid);
    QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
    QWidget* link = shown.view->findChild<QWidget*>(QStringLiteral("view_history"));
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    QTest::mouseClick(shown.view->map(), Qt::LeftButton, {}, QPoint(10, 10));
    // The calls are recorded in click order: marker, link, map. The last word is the flag for
    // opening the history expanded, which is true for the link alone.
    QCOMPARE(rig.openers.calls,
        QStringList({ QStringLiteral("AvatarHistoryMapView av-kid false"),
            QStringLiteral("AvatarHistoryMapView av-kid true"),
            QStringLiteral("AvatarHistoryMapView av-kid false") }));
}

void TestAvatarMapView::followsTheChildList()
{
    MapsRig rig;
    SelectedDependenciesService& hub = rig.start();
    rig.putStay(
        QStringLiteral("s1"), PinFamily::kid, QString(), kLat, kLng, rig.now() - 60'000, rig.now() - 1000);
    Shown shown(rig);
    QVERIFY(rig.settle([&] { return shown.view->marker().has_value(); }));
    // A copy of the current list with the original names; it is cut down further below, after the
    // renamed list has been sent.
    QList<Avatar> avatars = *hub.streams().listOfAvatars.currentValue();

    // The same child renamed: kept, not asked again.
    QList<Avatar> renamed;
    for (const Avatar& avatar : avatars)
        renamed.append(avatar.id() == PinFamily::kid
                ? avatar.copyWith(Avatar::Changes { .name = QStringLiteral("Samuel") })
                : avatar);
    hub.streams().listOfAvatars.add(renamed);
    // Checked straight after add, without settling: the new name must be in place while the
    // subscription and the earlier answer are still held.
    QVERIFY(shown.view->isSubscribed());
    QVERIFY(shown.view->hasLocationAnswer());
    QCOMPARE(shown.view->avatar()->name(), QStringLiteral("Samuel"));

    // Removed: everything cleared, the spinner back.
    avatars.removeIf([](const Avatar& avatar) { return avatar.id() == PinFamily::kid; });
    hub.streams().listOfAvatars.add(avatars);
    QVERIFY(!shown.view->isSubscribed());
    QVERIFY(!shown.view->hasLocationAnswer());
    QVERIFY(!shown.view->marker());
    QVERIFY(shown.view->findChild<QWidget*>(QStringLiteral("spinner"))->isVisible());
    QVERIFY(!shown.view->findChild<QWidget*>(QStringLiteral("avatar_map_panel")));
}

// Defines main for this test class, so these tests need an executable of their own, apart from the
// history map tests.
QTEST_MAIN(TestAvatarMapView)
#include "test_avatar_map_view.moc"
