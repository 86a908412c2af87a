#include "app/service_registry.h"
#include "hub/global_data_holder.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/app/shown_texts_walk.h"

#include <QTest>

using namespace zentavo;

// No screen of the PC's program shows a text's address ("page::key") where its text belongs:
// a walk through the parent's console (every section of the side menu, the top bar's menus
// and dialogs, a rule's and a mode's dialogs, and every view the screens open by name, over a
// family with a block, a session and its events) and on to the child's choice of mode and
// dashboard.
class TestShownTextsRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theProgramOnThePcShowsNoTextKey()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        ShownTextsWalk walk(rig);
        walk.look(QStringLiteral("parent home"));
        // A block makes a rule with its calendar; the parent's own session makes events.
        QVERIFY(ProgramRoads::blockChildFromHomeCard(rig));
        walk.look(QStringLiteral("parent home, child blocked"));
        walk.open(QStringLiteral("tid_session_button"), QStringLiteral("session started"), 1'500);
        walk.closePopups();
        walk.everySection();

        walk.open(QStringLiteral("app_constants::pagetitle_mode_rules"), QStringLiteral("mode rules"), 1'500);
        walk.open(QStringLiteral("tid_add_mode_rule"), QStringLiteral("new mode rule"));
        walk.open(
            QStringLiteral("tid_btn_show_calendar_dialog_mode_rule"), QStringLiteral("new rule's calendar"));
        walk.closePopups();
        walk.open(QStringLiteral("drawer_mobile::tid_modes_manage"), QStringLiteral("modes"), 1'000);
        walk.open(QStringLiteral("tid_mode_Free time_name"), QStringLiteral("mode view"), 1'000);
        for (const QString& tab : walk.tabIds())
            walk.open(tab, QStringLiteral("mode view tab ") + tab);
        walk.closePopups();

        walk.open(QStringLiteral("tid_balance_menu"), QStringLiteral("balance menu"));
        walk.closePopups();
        walk.open(QStringLiteral("tid_avatar_settings"), QStringLiteral("own settings"), 1'500);
        walk.closePopups();
        walk.open(QStringLiteral("tid_this_app_settings"), QStringLiteral("this PC's settings"), 1'500);
        walk.closePopups();
        walk.open(QStringLiteral("tid_session_button"), QStringLiteral("session stopped"), 1'500);
        walk.closePopups();

        const QString child = ProgramRoads::childAvatarId(rig);
        const QString parent = ProgramRoads::parentAvatarId(rig);
        GlobalDataHolder& holder = rig.services().get<GlobalDataHolder>();
        walk.everyNamedView(QVariantMap { { QStringLiteral("avatarId"), child },
            { QStringLiteral("targetAvatarId"), child }, { QStringLiteral("actingAvatarId"), parent },
            { QStringLiteral("deviceId"), holder.deviceId().currentValue().value_or(QString()) },
            { QStringLiteral("modeId"), QStringLiteral("starter-mode") } });

        // The child on this PC, blocked: the choice of mode says why.
        walk.open(QStringLiteral("global::change_user"), QStringLiteral("change of user"));
        QVERIFY(rig.click(QStringLiteral("tid_user_") + child));
        const QString mode = rig.testIdStartingWith(QStringLiteral("tid_select_mode_"));
        walk.look(QStringLiteral("child's modes"));
        if (!mode.isEmpty() && rig.click(mode)) {
            rig.wait(1'500);
            walk.look(QStringLiteral("child's dashboard"));
        }
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.report()));
    }
};

QTEST_MAIN(TestShownTextsRoad)
#include "test_shown_texts_road.moc"
