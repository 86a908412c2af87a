#include "support/app/program_rig.h"
#include "support/app/program_roads.h"

#include <QTest>

using namespace zentavo;

// The dialogs a family meets on its first road, in the whole program: each draws an opaque
// card centred in the window.
class TestDialogLooks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theFirstRoadsDialogsAreOpaqueAndCentred()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));

        // The change-user dialog.
        QVERIFY(rig.click(QStringLiteral("global::change_user")));
        QVERIFY(rig.waitForControl(QStringLiteral("drawer_mobile::menu_switch_mode")));
        rig.wait(800);
        QCOMPARE(rig.dialogsShown(), 1);
        QStringList faults = rig.dialogFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(rig.click(QStringLiteral("choose_bonus_close")));
        QVERIFY(rig.waitFor([&] { return !rig.find(QStringLiteral("drawer_mobile::menu_switch_mode")); }));

        // The child's history of activities.
        QVERIFY(rig.click(QStringLiteral("activity_mobile_widget::my_activities_history")));
        QVERIFY(rig.waitFor([&] { return rig.dialogsShown() == 1; }));
        rig.wait(800);
        faults = rig.dialogFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestDialogLooks)
#include "test_dialog_looks.moc"
