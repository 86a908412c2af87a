/*
 * Drives a real FamilyMapView against a rig that supplies stored stays, a hub with the avatar
 * list, a movable clock and injected faults. It checks which members get a face on the map and
 * which fall into the strip of members without a location. Each test builds its own MapsRig, calls
 * start before it reads the hub or puts stays, shows the view, and then polls with settle until
 * the wanted state is reached. Changes go in through the avatar stream, the stored stays or the
 * clock, and come back out through markers, withoutLocation and the subscription counters.
 */
#include "cloud/fault_injector.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/maps_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/maps/family_map_view.h"
#include "widgets/maps/desktop_google_map_view.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

constexpr double kLat = -37.814;
constexpr double kLng = 144.963;

// The rig shows the view at a width of 700. Just the full type gets a fixed height of 560; a
// compact view keeps its own height, which the card test compares with compactMapHeight.
FamilyMapView* showMap(MapsRig& rig, FamilyMapViewType type)
{
    auto* view = new FamilyMapView(*rig.maps, type);
    rig.show(view, 700);
    if (type == FamilyMapViewType::FULL)
        view->setFixedHeight(560);
    return view;
}

// A hidden spinner is taken as the sign that the answers are in. The spinner is looked up by name
// at each poll, so the view must keep a child of that name even while it is not shown.
bool answered(MapsRig& rig, FamilyMapView* view)
{
    return rig.settle([view] { return !view->findChild<QWidget*>(QStringLiteral("spinner"))->isVisible(); });
}

// Reduces avatars to their ids but keeps their order, so a comparison of two results also checks
// the order.
QStringList ids(const QList<Avatar>& avatars)
{
    QStringList list;
    for (const Avatar& avatar : avatars)
        list.append(avatar.id());
    return list;
}

// child(1) has the id c1 and the name Child 1. Different numbers give different ids, which is what
// makes the view treat them as separate members.
Avatar child(int i)
{
    Avatar::Fields fields;
    fields.name = QStringLiteral("Child %1").arg(i);
    return Avatar(QStringLiteral("c%1").arg(i), fields);
}

// The full views opened in the window's popups.
QList<FamilyMapView*> fullViews()
{
    // Searches below each top-level widget, because popups may live outside the window that holds
    // the card. The visibility check drops a full view that is closed but not yet deleted, so the
    // result can become empty right after closing.
    QList<FamilyMapView*> found;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (FamilyMapView* view : top->findChildren<FamilyMapView*>())
            if (view->type() == FamilyMapViewType::FULL && view->isVisible())
                found.append(view);
    return found;
}

} // namespace

class TestFamilyMapView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stripShowsAtMostTwentyPictures();
    void waitsForEveryMembersAnswer();
    void allEmptyShowsThePanelAndEveryMemberInTheStrip();
    void aMemberWhoseAnswerTurnsEmptyJoinsTheStrip();
    void restartsQueriesOnlyWhenTheIdsChange();
    void aFailingQueryCountsAsNoLocation();
    void theCardOpensTheFullViewAndFacesOpenTheHistory();
};

void TestFamilyMapView::stripShowsAtMostTwentyPictures()
{
    // The two widths fit 32 for the first picture plus 18 for each further one: 32 + 19 * 18 =
    // 374.
    QCOMPARE(FamilyMapView::stripWidth(20), 374);
    QCOMPARE(FamilyMapView::stripWidth(1), 32);
    MapsRig rig;
    rig.pinEnglish();
    SelectedDependenciesService& hub = rig.start();
    FamilyMapView* view = showMap(rig, FamilyMapViewType::FULL);
    QList<Avatar> many;
    for (int i = 0; i < 25; ++i)
        many.append(child(i));
    // The 25 avatars take the place of the family the hub held. None of them has a stay, so all 25
    // end up without a location and belong in the strip.
    hub.streams().listOfAvatars.add(many);
    QVERIFY(answered(rig, view));
    QWidget* pictures = view->findChild<QWidget*>(QStringLiteral("family_map_strip_pictures"));
    QVERIFY(pictures);
    QCOMPARE(pictures->width(), 374);
    // children() counts all direct QObject children, so a layout or helper object put on this
    // widget would break the count as well as a 21st picture.
    QCOMPARE(pictures->children().size(), 20);
    // The label gives the full number of members, 25, and not the 20 that are drawn.
    QCOMPARE(view->findChild<QLabel*>(QStringLiteral("family_map_strip_count"))->text(),
        QStringLiteral("25 members"));
}

void TestFamilyMapView::waitsForEveryMembersAnswer()
{
    MapsRig rig;
    SelectedDependenciesService& hub = rig.start();
    // Two of the three members get a stay that runs from 60 seconds to 1 second before the rig's
    // present time. The third has none, yet the map is shown, since an empty answer is an answer
    // too.
    rig.putStay(
        QStringLiteral("s1"), PinFamily::kid, QString(), kLat, kLng, rig.now() - 60'000, rig.now() - 1000);
    rig.putStay(QStringLiteral("s2"), PinFamily::secondKid, QString(), kLat + 0.01, kLng, rig.now() - 60'000,
        rig.now() - 1000);
    FamilyMapView* view = showMap(rig, FamilyMapViewType::COMPACT);
    QVERIFY(answered(rig, view));
    QCOMPARE(view->markers().size(), 2);
    QVERIFY(view->map()->isVisible());

    // A new member whose answer is still on its way: the whole map waits, though the others
    // keep their faces.
    rig.faults().setDeliveryDelay(5000);
    // Works on a copy of the hub's current list, so the old members keep their ids and places and
    // child(1) is the one addition.
    QList<Avatar> more = *hub.streams().listOfAvatars.currentValue();
    more.append(child(1));
    hub.streams().listOfAvatars.add(more);
    // There is no settle here: the spinner must be up as soon as the stream has delivered the new
    // list. Waiting could hide a moment in which the map showed an incomplete family.
    QVERIFY(view->findChild<QWidget*>(QStringLiteral("spinner"))->isVisible());
    QCOMPARE(view->markers().size(), 2);
    // The delay goes back to 0 before the clock moves, so later deliveries are not held up.
    // Advancing the rig's clock by the same 5000 ms then lets the delayed answer through without a
    // real wait.
    rig.faults().setDeliveryDelay(0);
    rig.clock().advance(5000);
    QVERIFY(answered(rig, view));
}

void TestFamilyMapView::allEmptyShowsThePanelAndEveryMemberInTheStrip()
{
    MapsRig rig;
    rig.pinEnglish();
    rig.start();
    FamilyMapView* view = showMap(rig, FamilyMapViewType::FULL);
    QVERIFY(answered(rig, view));
    QVERIFY(view->findChild<QWidget*>(QStringLiteral("map_no_location"))->isVisible());
    // No stay was put, so all three members of the rig's family come back without a location, and
    // the panel stands in for the map.
    QCOMPARE(view->withoutLocation().size(), 3);
    QCOMPARE(view->findChild<QLabel*>(QStringLiteral("family_map_strip_count"))->text(),
        QStringLiteral("3 members"));
}

void TestFamilyMapView::aMemberWhoseAnswerTurnsEmptyJoinsTheStrip()
{
    MapsRig rig;
    rig.start();
    rig.putStay(
        QStringLiteral("s1"), PinFamily::kid, QString(), kLat, kLng, rig.now() - 60'000, rig.now() - 1000);
    FamilyMapView* view = showMap(rig, FamilyMapViewType::FULL);
    // Waits for the marker itself and not for the spinner, because the lines below read the first
    // marker.
    QVERIFY(rig.settle([view] { return view->markers().size() == 1; }));
    QVERIFY(!ids(view->withoutLocation()).contains(PinFamily::kid));
    // The face is the full size: 44 while fresh; after the ticks, stale and 80 high.
    QCOMPARE(view->markers().first().height, 44.0);
    // Five refresh periods pass on the rig's clock with no new data, so the change in size comes
    // from the age of the stay alone.
    rig.clock().advance(FamilyMapView::refreshMs * 5);
    QCOMPARE(view->markers().first().height, 80.0);
    QCOMPARE(view->markers().first().width, 96.0);

    // The view is still listening, so removing the stored stay must reach it as an empty answer.
    // The child then moves from the markers to the strip, and as this was the last marker the
    // panel appears.
    rig.removeStay(QStringLiteral("s1"));
    QVERIFY(rig.settle([view] { return view->markers().isEmpty(); }));
    QVERIFY(ids(view->withoutLocation()).contains(PinFamily::kid));
    QVERIFY(view->findChild<QWidget*>(QStringLiteral("map_no_location"))->isVisible());
}

void TestFamilyMapView::restartsQueriesOnlyWhenTheIdsChange()
{
    MapsRig rig;
    SelectedDependenciesService& hub = rig.start();
    FamilyMapView* view = showMap(rig, FamilyMapViewType::COMPACT);
    QVERIFY(answered(rig, view));
    // The two counters differ: rounds grow by one with each restart, while the count is the number
    // of live queries, one per member. A restart that forgot to drop the old queries would leave 6
    // instead of 3.
    QCOMPARE(view->subscriptionRounds(), 1);
    QCOMPARE(view->subscriptionCount(), 3);
    // Held as a copy, because the view's own list is replaced further down.
    const QList<Avatar> held = *view->avatars();

    QList<Avatar> renamed;
    for (const Avatar& avatar : held)
        renamed.append(avatar.copyWith(Avatar::Changes { .name = QStringLiteral("Renamed") }));
    // The ids and their order are unchanged, so no new round starts. The view also keeps the
    // avatars it had, which is why the old name is still expected.
    hub.streams().listOfAvatars.add(renamed);
    QCOMPARE(view->subscriptionRounds(), 1);
    QCOMPARE(view->avatars()->first().name(), held.first().name());

    QList<Avatar> reordered = held;
    // The same three ids in reverse order count as a change: the round goes from 1 to 2 and the
    // view takes over the new order.
    std::reverse(reordered.begin(), reordered.end());
    hub.streams().listOfAvatars.add(reordered);
    QCOMPARE(view->subscriptionRounds(), 2);
    QCOMPARE(view->subscriptionCount(), 3);
    QCOMPARE(ids(*view->avatars()), ids(reordered));
}

void TestFamilyMapView::aFailingQueryCountsAsNoLocation()
{
    MapsRig rig;
    SelectedDependenciesService& hub = rig.start();
    const QList<Avatar> avatars = *hub.streams().listOfAvatars.currentValue();
    // Every member gets a stay, 0.01 degrees of latitude apart, so a member without a marker can
    // be explained by the failed query alone.
    for (int i = 0; i < avatars.size(); ++i)
        rig.putStay(QStringLiteral("s%1").arg(i), avatars.at(i).id(), QString(), kLat + i * 0.01, kLng,
            rig.now() - 60'000, rig.now() - 1000);
    // The fault must be armed before the view is shown, since that is when the queries start. It
    // hits one Listen on this collection, the first, which belongs to the first avatar.
    rig.faults().failNext(FaultInjector::Operation::Listen,
        MapsRig::accountPath(QStringLiteral("avatar_location_breadcrumbs")), QStringLiteral("unavailable"));
    FamilyMapView* view = showMap(rig, FamilyMapViewType::FULL);
    // One marker fewer than there are members shows that a failed query neither blocks the others
    // nor keeps the map waiting.
    QVERIFY(rig.settle([view, &avatars] { return view->markers().size() == avatars.size() - 1; }));
    QCOMPARE(ids(view->withoutLocation()), QStringList { avatars.first().id() });
}

void TestFamilyMapView::theCardOpensTheFullViewAndFacesOpenTheHistory()
{
    MapsRig rig;
    rig.start();
    rig.putStay(
        QStringLiteral("s1"), PinFamily::kid, QString(), kLat, kLng, rig.now() - 60'000, rig.now() - 1000);
    FamilyMapView* card = showMap(rig, FamilyMapViewType::COMPACT);
    // The map can be null until the answers are in, so it is tested before its marker is asked
    // for.
    QVERIFY(rig.settle([card] { return card->map() && card->map()->markerWidget(PinFamily::kid); }));
    QCOMPARE(card->findChild<QWidget*>(QStringLiteral("family_map_area"))->height(),
        FamilyMapView::compactMapHeight);
    QWidget* face = card->map()->markerWidget(PinFamily::kid);
    QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
    // The click on the face must stop at the face. If it went on to the map below, the card would
    // open the full view as well, which the next check rules out.
    QCOMPARE(rig.openers.calls, QStringList { QStringLiteral("AvatarHistoryMapView av-kid false") });
    QVERIFY(fullViews().isEmpty());

    // A point near the corner of the map hits the ground and not the child's face. On the compact
    // card that opens the full view in a popup.
    QTest::mouseClick(card->map(), Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(rig.settle([] { return fullViews().size() == 1; }));
    FamilyMapView* full = fullViews().first();
    // The full view is a second FamilyMapView with its own map, so its marker has to be waited for
    // again.
    QVERIFY(rig.settle([full] { return full->map() && full->map()->markerWidget(PinFamily::kid); }));
    // The full map's ground does nothing; its faces open the history.
    QTest::mouseClick(full->map(), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(fullViews().size(), 1);
    QWidget* bigFace = full->map()->markerWidget(PinFamily::kid);
    QTest::mouseClick(bigFace, Qt::LeftButton, {}, bigFace->rect().center());
    // The recorded calls add up: one from the card's face and one from this face.
    QCOMPARE(rig.openers.calls.size(), 2);
    QWidget* close = full->findChild<QWidget*>(QStringLiteral("family_map_full_view_close"));
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    QVERIFY(rig.settle([] { return fullViews().isEmpty(); }));
}

// QTEST_MAIN creates the QApplication that the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this .cpp file and not in a header.
QTEST_MAIN(TestFamilyMapView)
#include "test_family_map_view.moc"
