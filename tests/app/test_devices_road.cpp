/*
 * Follows a family's devices through the running program: a chart that opens and closes over a
 * device, a rename with the device's tabs and confirmations, and a sign-out sent from a browser to
 * a PC. The first two tests stay within one rig, where the number of open dialogs tells how deep
 * the popups are stacked. The third runs two rigs one after the other on the same folder, so that
 * what one stores the other finds. Effects are polled for in the store or the widgets, because
 * they come later than the click.
 */
#include "app/app_startup.h"
#include "app/service_registry.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "backend/outbox.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/query_snapshot.h"
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "model/session.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "ui/devices/mobile_device_detail_screen.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/navigation/desktop_router.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>

using namespace zentavo;

// From the parent's home to the family's devices: this PC opened, renamed, and its tabs.
class TestDevicesRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The heartbeat chart of this PC, from its health panel: the whole chart, its range and its
    // close button inside the sheet; the close button and Escape close it back to the device.
    void theHeartbeatChartClosesWithItsButtonAndWithEscape()
    {
        // The rig is new for each test, so the family has just this one PC and item_0 can only be
        // its row.
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("app_constants::pagetitle_devices")));
        QVERIFY(rig.waitForControl(QStringLiteral("DevicesScreenMobileWeb")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("item_0")));
        // The device popup counts as one dialog. The loop below opens the chart over it and
        // expects to come back to this same count.
        QVERIFY(rig.waitFor([&rig] { return rig.dialogsShown() == 1; }));
        // The chart is opened twice, closed once by its button and once by Escape, which also
        // shows that it can be opened again after a close.
        for (const bool withEscape : { false, true }) {
            QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_btn_show_device_heartbeat_metrics")));
            QVERIFY(rig.waitForControl(QStringLiteral("DeviceHeartbeatMetricsDialog")));
            QVERIFY(rig.waitForControl(QStringLiteral("tid_custom_range")));
            // Collects what is cut off in the open dialogs, so a failure names the controls
            // instead of only saying that there were some.
            const QStringList cut = rig.cutOffInDialogs();
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
            if (withEscape) {
                QWidget* chart = rig.find(QStringLiteral("DeviceHeartbeatMetricsDialog"));
                // The key goes to the native window's handle rather than to a widget, so it takes
                // Qt's usual way through shortcuts and focus, as a real key press does.
                QTest::keyClick(chart->window()->windowHandle(), Qt::Key_Escape);
            } else {
                QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("close_heartbeat_metrics_dialog")));
            }
            QVERIFY2(rig.waitFor(
                         [&rig] { return !rig.find(QStringLiteral("DeviceHeartbeatMetricsDialog")); }, 5'000),
                withEscape ? "still open after Escape" : "still open after its close button");
            // The device's popup stays; the next Escape closes it.
            QCOMPARE(rig.dialogsShown(), qsizetype(1));
        }
        QWidget* device = rig.find(QStringLiteral("device_tabs"));
        QVERIFY(device);
        QTest::keyClick(device->window()->windowHandle(), Qt::Key_Escape);
        QVERIFY(rig.waitFor([&rig] { return rig.dialogsShown() == 0; }, 5'000));
    }

    void theParentRenamesThisPc()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        // The road ends with the child selected, which is why the user has to be changed before
        // the devices can be reached as a parent.
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        // A child at the keyboard: the parent proves it is them on the way to the home.
        QVERIFY(ProgramRoads::changeUserToParent(rig));
        // The change of user went back to the first route: the switch closed with it.
        QVERIFY(rig.waitFor([&rig] { return !rig.find(QStringLiteral("MobileSwitchUserView")); }, 5000));
        QVERIFY(ProgramRoads::finishCoachTour(rig));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("app_constants::pagetitle_devices")));
        QVERIFY(rig.waitForControl(QStringLiteral("DevicesScreenMobileWeb")));
        // The family has one device: this PC.
        const QString deviceId
            = rig.services().get<GlobalDataHolder>().deviceId().currentValue().value_or(QString());
        // An empty id would turn the path used below into "devices/", which names no document.
        QVERIFY(!deviceId.isEmpty());
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("item_0")));
        QVERIFY(rig.waitForControl(QStringLiteral("page_device_view::device_name")));
        auto* name = qobject_cast<InputField*>(rig.find(QStringLiteral("page_device_view::device_name")));
        QVERIFY(name && name->lineEdit());
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("page_device_view::device_name")));
        // The old name is selected so that the first key replaces it; without this the typed name
        // would be mixed with the old one.
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Study PC"));
        // No save button is pressed: the field itself has to bring the new name into the store.
        QVERIFY(rig.waitFor([&rig, &deviceId] {
            const auto device = rig.document(QStringLiteral("devices/") + deviceId);
            return device && device->value(QStringLiteral("name")).toText() == QStringLiteral("Study PC");
        }));
        // The row follows (after the table's pause for lists of the same length).
        QVERIFY(rig.waitFor(
            [&rig] { return rig.find(QStringLiteral("tid_device_name_Study PC")) != nullptr; }, 30'000));
        auto* tabs = qobject_cast<MaterialTabsNew*>(rig.find(QStringLiteral("device_tabs")));
        QVERIFY(tabs);
        // Tab 0 is left out here and clicked further down, when the test returns to it from tab 2.
        for (int index : { 1, 2 }) {
            QWidget* tab = tabs->tabBar()->tab(index);
            QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
            // The index can change before the content exists, so the wait asks for both the
            // selected tab and a view inside it.
            QVERIFY(
                rig.waitFor([tabs, index] { return tabs->selectedIndex() == index && tabs->currentView(); }));
        }
        QVERIFY(rig.waitForControl(QStringLiteral("device_tabs")));

        // Its confirmations draw their own card over the popup.
        QWidget* general = tabs->tabBar()->tab(0);
        QTest::mouseClick(general, Qt::LeftButton, {}, general->rect().center());
        QVERIFY(rig.waitFor([tabs] { return tabs->selectedIndex() == 0 && tabs->currentView(); }));
        // Only the start of this id is known to the test, so the full one is looked up among the
        // controls on screen, while the first tab is showing.
        const QString deleting = rig.testIdStartingWith(QStringLiteral("bar_right_side_action_"));
        QVERIFY(!deleting.isEmpty());
        for (const QString& asking : { QStringLiteral("drawer_mobile::menu_logout_account"), deleting }) {
            QWidget* control = rig.waitForControl(asking);
            QVERIFY2(control,
                qPrintable(
                    asking + QStringLiteral(" among ") + rig.visibleTestIds().join(QStringLiteral(", "))));
            // Climbs from the control to the nearest scroll area around it and scrolls there. A
            // control below the fold has no visible part for the click to hit.
            for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                    scroll->ensureWidgetVisible(control);
                    break;
                }
            }
            QVERIFY(ProgramRoads::clickOrTell(rig, asking));
            // Two dialogs: the device popup and the confirmation over it.
            QVERIFY(rig.waitFor([&rig] { return rig.dialogsShown() == 2; }));
            QStringList faults;
            // The result of the wait is ignored on purpose of the check after it: faults keeps the
            // last poll's list, so a card still settling gets up to three seconds, and a lasting
            // fault is reported by name.
            rig.waitFor(
                [&rig, &faults] {
                    faults = rig.dialogFaults();
                    return faults.isEmpty();
                },
                3000);
            QVERIFY2(
                faults.isEmpty(), qPrintable(asking + QStringLiteral(": ") + faults.join(QLatin1Char('\n'))));
            // Cancelling leaves the device in place, so the second confirmation can be opened from
            // the same popup.
            QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_cancel")));
            QVERIFY(rig.waitFor([&rig] { return rig.dialogsShown() == 1; }));
        }

        // The child plays on another PC of the family: the backend sums up its sessions on the
        // device, and the devices row shows the child and that the PC is in use.
        const QString account = rig.document(QStringLiteral("devices/") + deviceId)
                                    ->value(QStringLiteral("accountIds"))
                                    .toList()
                                    .value(0)
                                    .toText();
        // The second PC and its session below are filed under this account; under any other id
        // they would not belong to the family on screen.
        QVERIFY(!account.isEmpty());
        const QString otherPc = QStringLiteral("Play PC");
        // Written straight to the store, since no second program runs here; the record alone has
        // to produce a row in the table.
        QVERIFY(finish(rig.store()
                           ->doc(QStringLiteral("devices/other-pc"))
                           .set(DocumentMap { { QStringLiteral("accountIds"), DocumentList { account } },
                               { QStringLiteral("name"), otherPc },
                               { QStringLiteral("platform"), QStringLiteral("win32") },
                               { QStringLiteral("platformVersion"), QStringLiteral("10.0") } }))
                    .ok());
        Session::Fields session;
        session.avatarId = ProgramRoads::childAvatarId(rig);
        session.userId = QStringLiteral("child-user");
        session.deviceId = QStringLiteral("other-pc");
        // The session began a minute ago and was updated just now by the rig's clock, so it reads
        // as one still going on.
        session.createdAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs() - 60'000);
        session.updatedAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
        QVERIFY(
            finish(rig.store()
                       ->doc(QStringLiteral("accounts/") + account + QStringLiteral("/sessions/on-other-pc"))
                       .set(Session(QStringLiteral("on-other-pc"), session).forRequest()))
                .ok());
        // The expected words come from the same key and are not written out here, so a change of
        // wording does not break the test.
        const QString inUse = LocKey(QStringLiteral("page_device_view"), QStringLiteral("in_use")).text();
        // A key without a text reads as the key itself.
        QVERIFY2(!inUse.contains(QLatin1String("in_use")), qPrintable(inUse));
        QVERIFY(rig.waitFor([&rig, &otherPc, &inUse] {
            const QWidget* user = rig.find(QStringLiteral("tid_user_name_") + otherPc);
            const QWidget* lastSession = rig.find(QStringLiteral("tid_device_last_session_") + otherPc);
            // A cell can be absent while the table is being rebuilt, which counts as not shown.
            // Any label inside the cell may carry the text, so the cell's layout does not matter.
            const auto shows = [](const QWidget* cell, const QString& text) {
                if (!cell)
                    return false;
                const QList<QLabel*> labels = cell->findChildren<QLabel*>();
                return std::any_of(labels.cbegin(), labels.cend(),
                    [&text](const QLabel* label) { return label->text() == text; });
            };
            // Both cells must be right in the same poll: the child's name, and the text for a
            // device in use.
            return shows(user, ProgramRoads::childName) && shows(lastSession, inUse);
        }));
    }

    // The parent's web console signs a family PC out: the command goes in the signed-in
    // parent's name (the console selects nobody and is no device), and the PC obeys it.
    void aWebConsoleSignsThePcOut()
    {
        // Declared before both rigs and so removed after them; the folder is what carries the
        // family from the PC to the console and back.
        QTemporaryDir family;
        ProgramRig pc;
        // The folder has to be set before start, on both rigs, so that each of them opens the same
        // data.
        pc.setFamilyFolder(family.path());
        QVERIFY(pc.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(pc));
        // The parent chooses a password through the welcome mail, for the browser.
        std::optional<Outbox::Mail> welcome;
        // The loop does not stop at the first hit, so the latest welcome mail in the outbox's
        // order is the one used.
        for (const Outbox::Mail& mail : pc.outbox().all())
            if (mail.subject.startsWith(QLatin1String("Welcome")))
                welcome = mail;
        QVERIFY(welcome && !welcome->links.isEmpty());
        const QString password = QStringLiteral("console-pw-1");
        // The code is cut out of the mail's link and redeemed together with the new password,
        // which saves opening the link in a page.
        QVERIFY(finish(pc.startup()->cloud()->auth().auth()->confirmPasswordReset(
                           FirebaseAuth::actionCodeOf(welcome->links.first()), password))
                    .ok());
        // Held as a value of its own, because it is needed for comparison after the PC has been
        // stopped.
        const std::optional<Identity> parent
            = pc.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
        QVERIFY(parent);
        const QString account = parent->claims.value(QStringLiteral("account_id")).toText();
        // The PC stops before the console starts, and the console's block ends before the PC
        // starts again, so the two never work on the folder at the same time.
        pc.stop();

        {
            ProgramRig console(ProgramRig::Build::web);
            console.setFamilyFolder(family.path());
            QVERIFY(console.start());
            QVERIFY(console.waitFor([&] { return console.route() == DesktopRouter::authRoute; }));
            QVERIFY(console.type(QStringLiteral("page_login::hint_email_text"), ProgramRoads::email));
            QVERIFY(console.type(QStringLiteral("page_login::hint_password_text"), password));
            QVERIFY(ProgramRoads::clickOrTell(console, QStringLiteral("mobile_tutorial::sign_in")));
            // Leaving the sign-in route is the sign that the password was accepted; only then is
            // the devices address opened.
            QVERIFY(console.waitFor([&] { return console.route() != DesktopRouter::authRoute; }));
            QVERIFY(ProgramRoads::openWebAddress(console, QStringLiteral("/devices")));
            QVERIFY(ProgramRoads::clickOrTell(console, QStringLiteral("item_0")));
            QVERIFY(ProgramRoads::clickOrTell(console, QStringLiteral("drawer_mobile::menu_logout_account")));
            QVERIFY(console.waitForControl(QStringLiteral("account_logout_confirm")));
            // The confirmation counts down before it takes the click.
            console.wait(3'500);
            QVERIFY(ProgramRoads::clickOrTell(console, QStringLiteral("tid_dialog_submit")));
            QVERIFY(console.waitFor([&] {
                // The collection is read again on every poll, and a failed read just means another
                // try.
                const Outcome<QuerySnapshot> actions = finish(
                    console.store()
                        ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/actions"))
                        .get());
                if (!actions.ok())
                    return false;
                for (const DocumentSnapshot& action : actions.value().documents()) {
                    const DocumentMap& data = action.data();
                    // The first sign-out command found decides. It must name the parent as its
                    // user, leave the sending device empty, and name the PC as its target.
                    if (data.value(QStringLiteral("action")).toText() == QLatin1String("Device logout"))
                        return data.value(QStringLiteral("userId")).toText() == parent->uid
                            && data.value(QStringLiteral("deviceId")).toText().isEmpty()
                            && data.value(QStringLiteral("targetDeviceId")).toText() == ProgramRig::deviceId;
                }
                return false;
            }));
        }

        // The PC, started again, finds the command and signs itself out.
        QVERIFY(pc.start());
        // Nothing is clicked on the PC. Reaching the sign-in route by itself is the proof that the
        // command was obeyed, with up to thirty seconds allowed for it.
        QVERIFY(pc.waitFor([&] { return pc.route() == DesktopRouter::authRoute; }, 30'000));
    }
};

// These tests click and type into real widgets, so the main here creates a full QApplication.
QTEST_MAIN(TestDevicesRoad)
#include "test_devices_road.moc"
