/*
 * Walks the add-user wizard from the parent's side menu to the stored child, then restarts the
 * program and looks for the child again. The two helpers wrap the rig's clicks: one reports what
 * was visible when a click missed, the other presses the wizard's forward button. Every wizard
 * step depends on the page before it, so the order of the calls is the order of the pages.
 */
#include "app/app_startup.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"

#include <QTest>

using namespace zentavo;

namespace {

bool usersRoadClick(ProgramRig& rig, const QString& id)
{
    if (rig.click(id))
        return true;
    // A miss prints the ids that were visible, which shows the page the walk had stopped on.
    qWarning("missed %s; visible: %s", qPrintable(id),
        qPrintable(rig.visibleTestIds().join(QStringLiteral(", "))));
    return false;
}

bool usersRoadNext(ProgramRig& rig)
{
    // Every page's forward button has the same id, so waiting for the button could not tell a new
    // page from the old one; a short pause comes first instead.
    rig.wait(200);
    return usersRoadClick(rig, QStringLiteral("user_dialog_dialog_submit"));
}

} // namespace

// The family's members from the parent's side menu: a child added through the wizard is
// stored, listed, and still listed after a restart.
class TestUsersRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aChildIsAddedThroughTheWizard()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(usersRoadClick(rig, QStringLiteral("drawer_mobile::manage_users")));
        QVERIFY(rig.waitForControl(QStringLiteral("AvatarsScreenMobileWeb")));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_avatar_name_") + ProgramRoads::childName));
        QVERIFY(usersRoadClick(rig, QStringLiteral("global::add_user")));
        QVERIFY(rig.waitForControl(QStringLiteral("AddUserDialog")));
        QVERIFY(rig.type(QStringLiteral("page_group_view::name"), QStringLiteral("Noah Example")));
        QVERIFY(rig.type(QStringLiteral("page_group_view::avatar_name"), QStringLiteral("Noah")));
        QVERIFY(rig.type(QStringLiteral("page_group_view::key_pin"), QStringLiteral("1470")));
        QVERIFY(usersRoadNext(rig));
        QVERIFY(rig.waitForControl(QStringLiteral("user_dialog_dialog_cancel")));
        QVERIFY(usersRoadNext(rig));
        // The full id is found by its prefix, so the test need not know which modes are offered.
        const QString mode = rig.testIdStartingWith(QStringLiteral("select_mode_"));
        QVERIFY(!mode.isEmpty());
        QVERIFY(usersRoadClick(rig, mode));
        QVERIFY(usersRoadNext(rig));
        // Monday's row is given 5 s; if it does not come, a row of another day is enough to show
        // the page.
        QVERIFY(rig.waitForControl(QStringLiteral("tid_free_time_") + QStringLiteral("Monday"), 5'000)
            || !rig.testIdStartingWith(QStringLiteral("tid_free_time_")).isEmpty());
        QVERIFY(usersRoadNext(rig));
        // The child has to have an avatar id before the list is checked and the program restarted.
        QVERIFY(rig.waitFor(
            [&rig] { return !ProgramRoads::childAvatarId(rig, QStringLiteral("Noah")).isEmpty(); }));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_avatar_name_Noah")));
        // What is listed after this comes from what was stored, not from the first run's memory.
        QVERIFY(rig.restart());
        QVERIFY(rig.waitForControl(QStringLiteral("drawer_mobile::manage_users")));
        QVERIFY(usersRoadClick(rig, QStringLiteral("drawer_mobile::manage_users")));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_avatar_name_Noah")));
    }
};

QTEST_MAIN(TestUsersRoad)
#include "test_users_road.moc"
