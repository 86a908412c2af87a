/*
 * Drives the whole program through the life of one mode: creating it, renaming it, choosing its
 * apps setting and finding that choice again after a restart. Actions go through clicks and keys
 * on named controls, and their effect is checked both on the screen and in the stored documents.
 * The steps depend on each other, as the mode stored as Reading becomes Homework and is looked up
 * by that name from then on. Saving runs behind the screens, so the stored state is mostly polled
 * with waitFor.
 */
#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query_snapshot.h"
#include "foundation/loc_key.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "ui/modes/mobile_mode_view.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/radio_field.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"

#include <QLineEdit>
#include <QTest>

using namespace zentavo;

namespace {

// The stored mode of that name, as the family's documents hold it.
std::optional<DocumentMap> storedMode(ProgramRig& rig, const QString& name)
{
    // The path runs from the mail address to the identity's uid, then to users/uid, whose
    // accountsMap keys are the account ids. A missing link gives nullopt, the same answer as for a
    // mode not found, so callers can poll this until the mode appears.
    const std::optional<Identity> identity
        = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
    if (!identity)
        return std::nullopt;
    const std::optional<DocumentMap> user = rig.document(QStringLiteral("users/") + identity->uid);
    if (!user)
        return std::nullopt;
    for (const QString& account : user->value(QStringLiteral("accountsMap")).toMap().keys()) {
        const Outcome<QuerySnapshot> modes
            = finish(rig.store()
                         ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/profiles"))
                         .get());
        // A failed read of one account's modes does not end the search; the next account is still
        // tried.
        if (!modes.ok())
            continue;
        for (const DocumentSnapshot& mode : modes.value().documents()) {
            if (mode.data().value(QStringLiteral("name")).toText() == name)
                return mode.data();
        }
    }
    return std::nullopt;
}

// Opens the mode's view from its row and shows its apps tab.
bool openAppsTab(ProgramRig& rig, const QString& name)
{
    if (!rig.waitForControl(QStringLiteral("tid_mode_") + name + QStringLiteral("_name"))
        || !ProgramRoads::clickOrTell(rig, QStringLiteral("tid_mode_") + name + QStringLiteral("_name")))
        return false;
    // Looked up anew on each call, so this also works after a restart. The view can be there
    // before its tabs are, hence the wait for a non-null tabs() before anything below uses it.
    auto* view = qobject_cast<MobileModeView*>(rig.waitForControl(QStringLiteral("MobileModeView")));
    if (!view || !rig.waitFor([view] { return view->tabs() != nullptr; }))
        return false;
    // The tab is found by its localised title rather than by a fixed position, so reordering the
    // tabs does not break the test. indexOf gives -1 when no title matches, and tabRect must not
    // be asked for that.
    const QString apps
        = LocKey(QStringLiteral("page_mode_detail_view"), QStringLiteral("app_tab_title")).text();
    const int index = static_cast<int>(view->tabTitles().indexOf(apps));
    if (index < 0)
        return false;
    MaterialTabBar* bar = view->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    // Waiting for the card as well as the tab lets the caller click or read it straight away.
    return rig.waitForControl(QStringLiteral("MobileModeAppsTab")) != nullptr
        && rig.waitForControl(QStringLiteral("tid_apps_manage_mode_RESTRICT_SOME_APPS")) != nullptr;
}

} // namespace

// The family's modes from the parent's side menu: a mode made through the wizard, opened from
// its row and renamed, and its apps tab's choice kept over a restart.
class TestModesRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNewModeIsMadeOpenedAndRenamed()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("drawer_mobile::tid_modes_manage")));
        QVERIFY(rig.waitForControl(QStringLiteral("ModesScreenMobileWeb")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("modes_dialog::add_a_mode")));
        QVERIFY(rig.type(QStringLiteral("global::search"), QStringLiteral("Reading")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("add_mode::add_mode_x")));
        // Three submits take the wizard from its first step to the saved mode. The button has the
        // same name in each round, so finding it does not show that the next step has arrived; the
        // short pause gives the dialog time to change.
        for (int step = 0; step < 3; ++step) {
            QVERIFY(rig.waitFor([&rig] {
                auto* wizard = rig.find(QStringLiteral("ModeDialog"));
                return wizard && wizard->findChild<QWidget*>(QStringLiteral("tid_dialog_submit"));
            }));
            rig.wait(200);
            QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        }
        QVERIFY(rig.waitFor([&rig] { return storedMode(rig, QStringLiteral("Reading")).has_value(); }));
        // The mode being stored does not mean the dialog has gone, so its closing is awaited
        // before the row is clicked.
        QVERIFY(rig.waitFor([&rig] { return !rig.find(QStringLiteral("CreateModeDialog")); }));
        // The row opens the mode view through the program's openers, on its first tab.
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_mode_Reading_name")));
        QVERIFY(rig.waitForControl(QStringLiteral("MobileModeView")));
        auto* view = qobject_cast<MobileModeView*>(rig.find(QStringLiteral("MobileModeView")));
        QVERIFY(view);
        QVERIFY(rig.waitFor([view] { return view->tabs() && view->tabs()->selectedIndex() == 0; }));
        auto* name = qobject_cast<InputField*>(rig.waitForControl(QStringLiteral("tid_mode_name_field")));
        QVERIFY(name);
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_mode_name_field")));
        // Selecting the old text first makes the typing replace it; otherwise the new name would
        // be added to Reading.
        QTest::keyClick(name->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Homework"));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("manage_mode_close")));
        QVERIFY(rig.waitFor([&rig] { return storedMode(rig, QStringLiteral("Homework")).has_value(); }));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_mode_Homework_name")));
        // With Homework already stored, the absence of Reading shows that the mode was renamed and
        // not copied under a second name.
        QVERIFY(!storedMode(rig, QStringLiteral("Reading")));

        // Its apps tab: the block-some-apps card is stored as its four flags and is still the
        // chosen card after a restart.
        QVERIFY(openAppsTab(rig, QStringLiteral("Homework")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_apps_manage_mode_RESTRICT_SOME_APPS")));
        // All four flags are read from one snapshot, so a half-changed mode does not pass: only
        // simpleRestrictApps may be true. Waiting here also makes sure the choice is stored before
        // the restart.
        QVERIFY(rig.waitFor([&rig] {
            const std::optional<DocumentMap> mode = storedMode(rig, QStringLiteral("Homework"));
            return mode && mode->value(QStringLiteral("simpleRestrictApps")).toBool()
                && !mode->value(QStringLiteral("simpleAllowApps")).toBool()
                && !mode->value(QStringLiteral("restrictApps")).toBool()
                && !mode->value(QStringLiteral("allowApps")).toBool();
        }));
        QVERIFY(rig.restart());
        QVERIFY(rig.waitForControl(QStringLiteral("drawer_mobile::tid_modes_manage")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("drawer_mobile::tid_modes_manage")));
        QVERIFY(openAppsTab(rig, QStringLiteral("Homework")));
        // The card can be present before the stored choice has reached it, so its value is polled
        // instead of read once.
        QVERIFY(rig.waitFor([&rig] {
            auto* radio = qobject_cast<RadioField*>(
                rig.find(QStringLiteral("tid_apps_manage_mode_RESTRICT_SOME_APPS")));
            return radio && radio->value();
        }));
    }
};

QTEST_MAIN(TestModesRoad)
#include "test_modes_road.moc"
