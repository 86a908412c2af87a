#include "app/app_startup.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "backend/sample_data_seeder.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "widgets/maps/desktop_google_map_view.h"

#include <QTest>

using namespace zentavo;

namespace {

// The family's account id of the parent's address, or "".
QString accountOf(ProgramRig& rig)
{
    const std::optional<Identity> identity
        = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
    if (!identity)
        return {};
    const std::optional<DocumentMap> user = rig.document(QStringLiteral("users/") + identity->uid);
    return user ? user->value(QStringLiteral("accountsMap")).toMap().keys().value(0) : QString();
}

} // namespace

// From the parent's home, once the phones' stays are in: the family map's card opens the full
// map, and a child's face there opens the child's location history.
class TestMapsRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theFamilyMapLeadsToAChildsHistory()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        const QString account = accountOf(rig);
        QVERIFY(!account.isEmpty());
        const QString child = ProgramRoads::childAvatarId(rig);
        // The samples the backend writes for a family: a day of stays, the maps switched on.
        SampleDataSeeder seeder(rig.store());
        QVERIFY(finish(seeder.seedAll(account, rig.clock().nowMs())).ok());

        // The card's map, once every member answered, opens the full map from its ground.
        DesktopGoogleMapView* cardMap = nullptr;
        QVERIFY(rig.waitFor([&rig, &cardMap] {
            QWidget* card = rig.find(QStringLiteral("FamilyMapView"));
            cardMap = card ? card->findChild<DesktopGoogleMapView*>() : nullptr;
            return cardMap && cardMap->isVisible() && cardMap->isReady();
        }));
        QTest::mouseClick(cardMap, Qt::LeftButton, {}, QPoint(6, 6));
        QWidget* close = rig.waitForControl(QStringLiteral("family_map_full_view_close"));
        QVERIFY(close);
        QWidget* full = close->parentWidget();
        QWidget* face = nullptr;
        QVERIFY(rig.waitFor([full, &child, &face] {
            face = full->findChild<QWidget*>(QStringLiteral("map_marker_") + child);
            return face && face->isVisible();
        }));
        QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
        QVERIFY(rig.waitForControl(QStringLiteral("AvatarHistoryMapView")));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_history_expandable")));
    }
};

QTEST_MAIN(TestMapsRoad)
#include "test_maps_road.moc"
