#include "foundation/loc_key.h"
#include "host/native_names.h"
#include "model/device_usage_type.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/widgets/accessibility_walk.h"
#include "widgets/navigation/desktop_router.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

// Friday 2 January 2026, 21:58 UTC: two minutes before the family's first mode closes (22:00).
constexpr qint64 twoMinutesBeforeTheModeClosesMs = 1'767'391'080'000;

const QString sendCode = QStringLiteral("mobile_pin_verify::send_verification_code");

// A parent is proving it is them: the PIN pad with the parent's PIN, or (for a parent without
// one) the mailed code before a first PIN.
bool parentIsAskedToProveIt(ProgramRig& rig)
{
    return rig.waitFor(
        [&rig] { return rig.find(sendCode) || rig.find(QStringLiteral("tid_pin_btn_1")); }, 10'000);
}

// Every shown control of the window has a name and a control's role, and Tab reaches each.
bool everyControlIsNamedAndReachedByTab(QWidget* window)
{
    namespace walk = testing::AccessibilityWalk;
    const QStringList faults = walk::unnamedOrRoleless(window);
    if (!faults.isEmpty()) {
        qWarning("%s", qPrintable(faults.join(QStringLiteral("; "))));
        return false;
    }
    const QList<QWidget*> chain = walk::tabChain(window);
    QStringList missed;
    for (const walk::Control& control : walk::focusableControls(window)) {
        if (!chain.contains(control.widget))
            missed.append(control.describe + QStringLiteral(" (") + control.name + QLatin1Char(')'));
    }
    if (!missed.isEmpty())
        qWarning("Tab never reached: %s", qPrintable(missed.join(QStringLiteral("; "))));
    return missed.isEmpty();
}

} // namespace

// The family's PC as its people share it: who may take the parent's console (which has no
// limits) when a child may be at the keyboard, what a start finds after the parent left the
// program, and a family whose last mode is gone.
class TestSharedPcRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The PC set up for parents only (its first card chosen), the child chosen on it anyway;
    // her mode closes and the PC locks. "Change user" then offers the parent, who has no PIN
    // yet: the parent proves it is them by the mailed code before anything opens, and the
    // child is not let into the console.
    void aLockedChildsChangeOfUserAsksForTheParentsProof()
    {
        ProgramRig rig(ProgramRig::Build::desktop, twoMinutesBeforeTheModeClosesMs);
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::signUpByEmail(rig));
        QVERIFY(ProgramRoads::finishWizardWithOneChild(rig));
        QVERIFY(ProgramRoads::setUpThisPc(rig, DeviceUsageType::ONLY_PARENT));
        QVERIFY(ProgramRoads::chooseChild(rig));
        QVERIFY(rig.waitForControl(QStringLiteral("global::change_user")));
        rig.fastForward(3 * 60'000);
        QVERIFY(rig.waitFor([&rig] { return rig.screenLocked(); }));

        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::change_user")));
        const QString parentRow = QStringLiteral("tid_user_") + ProgramRoads::parentAvatarId(rig);
        QVERIFY(ProgramRoads::clickOrTell(rig, parentRow));
        QVERIFY(parentIsAskedToProveIt(rig));
        QVERIFY(!rig.find(QStringLiteral("SwitchProfileView")));
        rig.wait(1'000);
        QVERIFY(rig.screenLocked());
        QVERIFY(!rig.find(QStringLiteral("drawer_mobile::tid_modes_manage")));
    }

    // On a PC only children use, the parent (after proving it) uses the console and closes
    // the window: no PIN is asked of a parent, so the program quits at once. The next start
    // does not open the console to whoever sits there: it asks who uses the PC, and the
    // parent's row asks for the parent's PIN.
    void aParentLeftInUseOnAChildrensPcIsNotTakenAtTheNextStart()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::signUpByEmail(rig));
        QVERIFY(ProgramRoads::finishWizardWithOneChild(rig));
        QVERIFY(ProgramRoads::setUpThisPc(rig, DeviceUsageType::ONLY_CHILD));
        QVERIFY(ProgramRoads::chooseParent(rig));
        rig.host().sendEvent(NativeNames::closeWindowClick);
        QVERIFY(rig.waitFor([&rig] { return rig.host().count(NativeNames::quit) == 1; }));

        QVERIFY(rig.restart());
        QVERIFY(rig.waitFor([&rig] {
            return rig.route() == DesktopRouter::selectUserRoute || rig.route() == DesktopRouter::mainRoute;
        }));
        rig.wait(1'000);
        QCOMPARE(rig.route(), DesktopRouter::selectUserRoute);
        QVERIFY(rig.screenLocked());
        QVERIFY(
            ProgramRoads::clickOrTell(rig, QStringLiteral("tid_user_") + ProgramRoads::parentAvatarId(rig)));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_pin_btn_1")));
        QCOMPARE(rig.route(), DesktopRouter::selectUserRoute);
    }

    // A parent without a mouse at a PC the children use: Tab reaches the cards of "Who is using
    // this computer?" (behind "other" where the PC lists it so), Enter on the parent's card opens the
    // parent's proof, the mailed code and the new PIN are typed (digits, Enter), and the
    // parent's home opens. The lock screen's and the pad's controls have names a screen reader
    // reads.
    void theLockScreenWorksWithTheKeyboardAlone()
    {
        namespace walk = testing::AccessibilityWalk;
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::signUpByEmail(rig));
        QVERIFY(ProgramRoads::finishWizardWithOneChild(rig));
        QVERIFY(ProgramRoads::setUpThisPc(rig, DeviceUsageType::ONLY_CHILD));
        const QString childRow = QStringLiteral("tid_user_") + ProgramRoads::childAvatarId(rig);
        QVERIFY(rig.waitForControl(childRow));
        QWidget* window = rig.find(childRow)->window();
        const QStringList faults = walk::unnamedOrRoleless(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        const QString parentRow = QStringLiteral("tid_user_") + ProgramRoads::parentAvatarId(rig);
        if (!rig.find(parentRow)) {
            QVERIFY(ProgramRoads::tabTo(rig, QStringLiteral("tid_user_other")));
            QVERIFY(rig.press(Qt::Key_Return));
        }
        QVERIFY(ProgramRoads::tabTo(rig, parentRow));
        QVERIFY(rig.press(Qt::Key_Return));
        QVERIFY(ProgramRoads::tabTo(rig, sendCode));
        QVERIFY(rig.press(Qt::Key_Space));
        QString code;
        QVERIFY(rig.waitFor([&] { return !(code = ProgramRoads::mailedPinCode(rig)).isEmpty(); }));
        QVERIFY(ProgramRoads::tabTo(rig, QStringLiteral("mobile_pin_verify::enter_verification_code")));
        QVERIFY(rig.keyIn(code));
        QVERIFY(ProgramRoads::tabTo(rig, QStringLiteral("mobile_pin_verify::verify_code")));
        QVERIFY(rig.press(Qt::Key_Space));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_pin_btn_1")));
        const QStringList padFaults = walk::unnamedOrRoleless(window);
        QVERIFY2(padFaults.isEmpty(), qPrintable(padFaults.join(QStringLiteral("; "))));
        for (int round = 0; round < 2; ++round) {
            QVERIFY(rig.keyIn(ProgramRoads::parentPin));
            QVERIFY(rig.press(Qt::Key_Return));
            rig.wait(300);
        }
        QVERIFY(rig.waitFor([&rig] { return rig.route() == DesktopRouter::mainRoute; }));
    }

    // The child's dashboard with the keyboard alone: every control is named and Tab reaches
    // each of them.
    void theChildsDashboardWorksWithTheKeyboardAlone()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        QVERIFY(rig.waitForControl(QStringLiteral("global::change_user")));
        rig.wait(500);
        QVERIFY(
            everyControlIsNamedAndReachedByTab(rig.find(QStringLiteral("global::change_user"))->window()));
    }

    // The parent's home with the keyboard alone: every control is named and Tab reaches each
    // of them.
    void theParentsHomeWorksWithTheKeyboardAlone()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_home")));
        rig.wait(500);
        QVERIFY(everyControlIsNamedAndReachedByTab(rig.find(QStringLiteral("tid_home"))->window()));
    }

    // The parent's sections a screen reader walks: every shown control of each has a name and
    // a control's role.
    void everyControlOfTheParentsSectionsIsNamed()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QWidget* window = rig.waitForControl(QStringLiteral("tid_home"));
        QVERIFY(window);
        window = window->window();
        QStringList faults;
        for (const char* section : { "global::activities", "global::goals", "global::transactions",
                 "global::sessions", "drawer_mobile::manage_users", "app_constants::pagetitle_devices",
                 "drawer_mobile::tid_modes_manage", "drawer_mobile::menu_rewards",
                 "drawer_mobile::menu_bonuses", "drawer_mobile::menu_account_settings" }) {
            const QString id = QString::fromLatin1(section);
            if (!ProgramRoads::clickOrTell(rig, id)) {
                faults.append(id + QStringLiteral(": not opened"));
                continue;
            }
            rig.wait(1'000);
            for (const QString& fault : testing::AccessibilityWalk::unnamedOrRoleless(window))
                faults.append(id + QStringLiteral(": ") + fault);
        }
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), "the controls above have no name or no control's role");
    }

    // The parent deletes the family's only mode from the console, through both warnings and
    // the countdown. The PC asks who uses it: the parent's choice says there is no mode and
    // goes on to the console, whose Modes offers to add one, also after a restart; the
    // child is told that a parent must add a mode.
    void theLastModeDeletedLeavesTheParentAWayToTheConsole()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("drawer_mobile::tid_modes_manage")));
        const QString modeRow = rig.testIdStartingWith(QStringLiteral("tid_mode_"));
        QVERIFY(modeRow.endsWith(QStringLiteral("_name")));
        QVERIFY(ProgramRoads::clickOrTell(rig, modeRow));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("manage_mode_delete")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        // The second warning counts down before its Delete takes a click.
        QVERIFY(rig.waitForControl(QStringLiteral("LastAvailableModeCheckDialog")));
        rig.wait(3'500);
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));

        const QString parentRow = QStringLiteral("tid_user_") + ProgramRoads::parentAvatarId(rig);
        const auto goOnToTheConsole = [&rig, &parentRow] {
            return rig.waitFor([&rig] { return rig.route() == DesktopRouter::selectUserRoute; })
                && ProgramRoads::clickOrTell(rig, parentRow)
                && rig.waitForControl(QStringLiteral("select_mode_none"))
                && ProgramRoads::clickOrTell(rig, QStringLiteral("page_splash::go_on_without_mode"))
                && rig.waitFor([&rig] { return rig.route() == DesktopRouter::mainRoute; })
                && rig.waitForControl(QStringLiteral("drawer_mobile::tid_modes_manage"));
        };
        QVERIFY(goOnToTheConsole());
        // The host hears of a lock's end a moment after the console shows (requests are
        // debounced), so the unlock is waited for, not looked for at once.
        QVERIFY(rig.waitFor([&rig] { return !rig.screenLocked(); }));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("drawer_mobile::tid_modes_manage")));
        QVERIFY(rig.waitForControl(QStringLiteral("modes_dialog::add_a_mode")));

        QVERIFY(rig.restart());
        QVERIFY(goOnToTheConsole());

        // The child's row, from the choice of user the parent's sign-out leads to.
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_log_out")));
        QVERIFY(rig.waitFor([&rig] { return rig.route() == DesktopRouter::selectUserRoute; }));
        QVERIFY(
            ProgramRoads::clickOrTell(rig, QStringLiteral("tid_user_") + ProgramRoads::childAvatarId(rig)));
        auto* message = qobject_cast<QLabel*>(rig.waitForControl(QStringLiteral("select_mode_none_message")));
        QVERIFY(message);
        QCOMPARE(message->text(),
            LocKey(QStringLiteral("page_splash"), QStringLiteral("no_mode_in_family_kid")).text());
        QVERIFY(!rig.find(QStringLiteral("page_splash::go_on_without_mode")));
        QCOMPARE(rig.route(), DesktopRouter::selectUserRoute);
    }
};

QTEST_MAIN(TestSharedPcRoad)
#include "test_shared_pc_road.moc"
