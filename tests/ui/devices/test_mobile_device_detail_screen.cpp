/*
 * Drives the device popup's screen as a parent would, against a fake backend, and checks what it
 * shows and what ends up stored. Each test row gets a fresh rig. A test usually stores a device,
 * opens the screen on its id, clicks or types, and then waits with settle until the backend, the
 * hub's streams or the widgets show the result. Reads go two ways: stored() and actions() look at
 * the backend's documents, find() looks at the widgets under the screen. Confirmation dialogs go
 * through confirm() and then submit(), because their button is enabled only after a countdown.
 */
#include "cloud/fault_injector.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/action.h"
#include "model/desktop_data.h"
#include "model/device_location_data.h"
#include "model/device_session_info.h"
#include "model/mobile_data.h"
#include "model/user.h"
#include "services/device_service.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/finish_task.h"
#include "support/ui/devices_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/devices/device_health_widget.h"
#include "ui/devices/mobile_device_detail_screen.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/dialog_body.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/waiting/waiting_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

// These ids double as document names: a device with id "phone" is stored under "devices/phone",
// the path the deletion test makes fail.
const QString popupPhone = QStringLiteral("phone");
const QString popupBox = QStringLiteral("box");

} // namespace

// A parent's popup of one device: its title, what it writes, its sign-out and deletion.
class TestMobileDeviceDetailScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicesRig> rig_;
    // Raw pointer to the screen under test. cleanup() deletes it, so a test that lets something
    // else destroy the screen must set it back to null first.
    MobileDeviceDetailScreen* screen_ = nullptr;

    // Stores an Android device under the id "phone". The change callback edits the rig's default
    // fields before the device is built, so a test states only what matters to it. By default no
    // account is signed in, which noAccountNoSignOut relies on.
    void putPhone(const std::function<void(Device::Fields&)>& change = {},
        const QString& name = QStringLiteral("Sam's phone"))
    {
        // The fields come from a throwaway device, and the device stored below is built anew from
        // the edited copy.
        Device::Fields fields = DevicesRig::device(popupPhone, name, QStringLiteral("android")).fields();
        if (change)
            change(fields);
        rig_->putDevice(Device(popupPhone, name, fields));
    }

    // Stores the device as the backend would and waits until the hub lists it.
    void putListed(const Device& device)
    {
        // Written straight to the hub's backend, not through the app's device service, so the app
        // learns of it only through its list.
        rig_->pins.hub.put(QStringLiteral("devices/") + device.id(), device.forRequest());
        const QString id = device.id();
        QVERIFY(rig_->settle([this, &id] {
            // Before the first list has arrived there is no current value; the empty list in its
            // place counts as not listed yet, and the wait goes on.
            const QList<Device> listed
                = rig_->hub().streams().listOfDevices.currentValue().value_or(QList<Device> {});
            return std::any_of(
                listed.cbegin(), listed.cend(), [&id](const Device& d) { return d.id() == id; });
        }));
    }

    // Opens the screen and waits until it has both initialised and received its device. Tests of
    // the states before that, such as the spinner, must build the screen themselves. A failed
    // check in here leaves only this helper, not the test that called it.
    void open(const QString& id, bool scrollToEnd = false)
    {
        screen_ = new MobileDeviceDetailScreen(*rig_->services, id, scrollToEnd);
        rig_->show(screen_, 640);
        QVERIFY(rig_->settle([this] { return screen_->initialised() && screen_->device().has_value(); }));
    }

    // Looks up a descendant of the screen by object name, and by type when one is given. It does
    // not wait: null means that the widget is not there now, so a change that takes time needs a
    // settle around the call.
    template <class W = QWidget> W* find(const QString& id) const { return screen_->findChild<W*>(id); }

    QString shownTitle() const
    {
        auto* label = screen_->findChild<QLabel*>(QStringLiteral("dialog_title"));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // A device that is not stored gives an empty map, so lookups in it give empty values. Tests
    // that must tell a removed device from an empty one ask storedDevice() directly.
    DocumentMap stored(const QString& id) const { return rig_->storedDevice(id).value_or(DocumentMap {}); }

    // Reads the commands from the backend's store, under the account's "actions" collection, so a
    // test sees what was really written and not what the screen believes it sent.
    QList<Action> actions() const
    {
        QList<Action> found;
        for (const DocumentSnapshot& doc :
            rig_->pins.hub.store.readAll(FeatureScreenRig::accountPath(QStringLiteral("actions"))))
            found.append(Action::fromDocumentSnapshot(doc.id(), doc.data()));
        return found;
    }

    // Waits for a dialog with this object name. The search starts at the window, so the dialog
    // need not be a child of the screen. Null comes back when it does not appear in time; submit()
    // checks for that.
    MobileConfirmDialog* confirm(const QString& name) const
    {
        MobileConfirmDialog* dialog = nullptr;
        rig_->settle([&] {
            dialog = screen_->window()->findChild<MobileConfirmDialog*>(name);
            return dialog != nullptr;
        });
        return dialog;
    }

    // Waits out the dialog's countdown and presses its submit.
    void submit(MobileConfirmDialog* dialog)
    {
        QVERIFY(dialog);
        // The button stays disabled during the countdown, and a disabled button ignores clicks, so
        // the click has to wait for it.
        QVERIFY(rig_->advanceUntil([dialog] { return dialog->confirmButton()->isEnabled(); }, 250, 40));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    }

    // Sends one key at a time, as a user would, so the field can react to or refuse each
    // character. The text is added to what the field already holds: "12" followed by "34" gives
    // "1234".
    void type(InputField* field, const QString& text)
    {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
    }

private Q_SLOTS:
    // Qt Test runs this before each test row, so no stored device, toast or injected failure
    // passes from one row to the next.
    void init()
    {
        rig_ = std::make_unique<DevicesRig>();
        rig_->start();
    }
    void cleanup()
    {
        // The screen goes before the rig, because it was built on the rig's services. Deleting it
        // also takes it out of its parent widget, so the parent will not delete it again. After a
        // test that has set the pointer to null this does nothing.
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    void theTitleNamesTheDevice_data()
    {
        // An empty name means that no phone is stored and the rig's own computer is opened. The
        // other rows sit on both sides of the limit: 30 characters are shown whole, while 31 are
        // cut to the first 30 plus "…".
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("this computer")
            << PinFamily::pc << QString() << QStringLiteral("page_device_view::this_app_settings");
        QTest::newRow("31 characters") << popupPhone << QStringLiteral("A phone with a long name, 31 ch")
                                       << QStringLiteral("A phone with a long name, 31 c… global::settings");
        QTest::newRow("30 characters") << popupPhone << QStringLiteral("A phone with a long name, 30 c")
                                       << QStringLiteral("A phone with a long name, 30 c global::settings");
    }
    void theTitleNamesTheDevice()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        if (!name.isEmpty())
            putPhone({}, name);
        open(id);
        QCOMPARE(screen_->title(), expected);
        QCOMPARE(shownTitle(), expected);
        // The delete button is expected in each row, this computer included.
        QVERIFY(find(QStringLiteral("bar_right_side_action_page_device_view::delete_device")));
    }

    // Waiting until the first list; not found while the list lacks the device, the tabs again
    // when it comes back.
    void waitingNotFoundAndBack()
    {
        // Built by hand, because open() would wait for a device that is not stored yet. The two
        // checks below must run before the rig shows the screen and lets the lists arrive.
        screen_ = new MobileDeviceDetailScreen(*rig_->services, QStringLiteral("later"), false);
        // Before its lists: the spinner, not the not-found view.
        QVERIFY(screen_->findChild<WaitingScreen*>());
        QVERIFY(!find(QStringLiteral("device_not_found_card")));
        rig_->show(screen_, 640);
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("device_not_found_card")) != nullptr; }));
        // The spinner has to be gone once the list has answered, even though the answer was that
        // the device is missing.
        QVERIFY(!screen_->findChild<WaitingScreen*>());
        QVERIFY(find(QStringLiteral("global::btn_big_ok")));
        // The device turns up while the screen is open, and the same screen must replace the card
        // with its tabs without being opened again.
        rig_->putDevice(
            DevicesRig::device(QStringLiteral("later"), QStringLiteral("Later"), QStringLiteral("android")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("device_tabs")) != nullptr; }));
        // The removal goes through the device service and is finished before the wait, so what
        // follows tests how the screen takes the new list.
        QVERIFY(finish(rig_->services->devices.remove(QStringLiteral("later"))).ok());
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("device_not_found_card")) != nullptr; }));
    }

    void theSharedSwitchWritesItsMap_data()
    {
        // withDelay says whether the phone already has a stored delay of 600; delay is what the
        // record must hold after the click. Without a stored delay 300 is expected. The computer's
        // -1 is not compared with anything.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("withDelay");
        QTest::addColumn<qint64>("delay");
        QTest::newRow("phone without delay") << QStringLiteral("android") << false << qint64(300);
        QTest::newRow("phone with delay") << QStringLiteral("android") << true << qint64(600);
        QTest::newRow("computer") << QStringLiteral("Win32") << false << qint64(-1);
    }
    void theSharedSwitchWritesItsMap()
    {
        QFETCH(QString, platform);
        QFETCH(bool, withDelay);
        QFETCH(qint64, delay);
        // The platform picks the record to be written: "android" leads to mobileData, "Win32" to
        // desktopData.
        Device::Fields fields = DevicesRig::device(popupPhone, QStringLiteral("Shared"), platform).fields();
        fields.deviceUsageType = DeviceUsageType::MIXED;
        if (withDelay)
            fields.mobileData = MobileData(MobileData::Fields { .timeForLogout = 600 });
        putListed(Device(popupPhone, QStringLiteral("Shared"), fields));
        open(popupPhone);
        auto* toggle = find<SwitchTextField>(QStringLiteral("page_device_view::label_shared"));
        QVERIFY(toggle);
        // The switch starts off in each row, also when a mobileData record exists but was given no
        // shared flag.
        QVERIFY(!toggle->value());
        // The click lands 20 pixels in from the right edge, at half height, so it hits the switch
        // at the end of the row and not the label beside it.
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(toggle->width() - 20, toggle->height() / 2));
        const bool mobile = platform == QStringLiteral("android");
        const QString record = mobile ? QStringLiteral("mobileData") : QStringLiteral("desktopData");
        // A missing record or a missing flag reads as false here, so this waits until the flag has
        // really been written as true.
        QVERIFY(rig_->settle([&] {
            return stored(popupPhone).value(record).toMap().value(QStringLiteral("shared")).toBool();
        }));
        const DocumentMap sub = stored(popupPhone).value(record).toMap();
        // The 600 row shows that setting the flag keeps the delay already stored in the same
        // record. The 300 row shows that a phone without one gets the default. For a computer the
        // timeout may be left out, but if it is there it must be 300.
        if (mobile)
            QCOMPARE(sub.value(QStringLiteral("timeForLogout")).toInteger(), delay);
        else
            QVERIFY(!sub.contains(QStringLiteral("logoutTimeoutSeconds"))
                || sub.value(QStringLiteral("logoutTimeoutSeconds")).toInteger() == 300);
        // The delay row follows the flag.
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("label_time_for_logout")) != nullptr; }));
    }

    // The PIN is stored only as a verifier, only for 4 to 6 digits, and never shown back.
    void theUnlockPinIsStoredAsAVerifier()
    {
        // The stored value is remembered so that the test can tell "nothing written" from "written
        // anew", whatever the rig put there at the start.
        const DocumentValue before = stored(PinFamily::pc).value(QStringLiteral("unlockPin"));
        open(PinFamily::pc);
        auto* pin = find<InputField>(QStringLiteral("page_device_view::device_quit_pin"));
        QVERIFY(pin);
        QCOMPARE(pin->text(), QString());
        type(pin, QStringLiteral("12"));
        // Two digits are too few, so the error shows at once, while the user is still typing.
        QCOMPARE(
            pin->shownError(), std::optional<QString>(QStringLiteral("app_constants::error_message_pin")));
        // A write that must not happen cannot be waited for. The hub is given time to run instead,
        // and the stored value is then compared with the earlier one.
        rig_->pins.hub.pump(20);
        QCOMPARE(stored(PinFamily::pc).value(QStringLiteral("unlockPin")), before);
        // The letter is refused by the field itself, so the text stays "12" and the next two
        // digits complete "1234", the shortest PIN that is accepted.
        type(pin, QStringLiteral("x"));
        QCOMPARE(pin->text(), QStringLiteral("12"));
        type(pin, QStringLiteral("34"));
        QVERIFY(
            rig_->settle([&] { return stored(PinFamily::pc).value(QStringLiteral("unlockPin")) != before; }));
        const QString verifier = stored(PinFamily::pc).value(QStringLiteral("unlockPin")).toText();
        QVERIFY(verifier != QStringLiteral("1234"));
        QVERIFY(!verifier.contains(QStringLiteral("1234")));
        // The device used below is taken from the hub's list, which may lag behind the store.
        // Without this wait it could still carry the old verifier.
        QVERIFY(rig_->settle([&] {
            const auto listed = rig_->hub().streams().listOfDevices.currentValue().value_or(QList<Device> {});
            for (const Device& d : listed)
                if (d.id() == PinFamily::pc)
                    return d.unlockPin() == std::optional<QString>(verifier);
            return false;
        }));
        std::optional<Device> pc;
        for (const Device& d : rig_->hub().streams().listOfDevices.currentValue().value_or(QList<Device> {}))
            if (d.id() == PinFamily::pc)
                pc = d;
        // The stored text must work as a verifier: it accepts the PIN that was typed and refuses
        // another of the same length.
        QVERIFY(finish(pc->verifyUnlockPin(QStringLiteral("1234"))));
        QVERIFY(!finish(pc->verifyUnlockPin(QStringLiteral("4321"))));
        // The field holds "1234"; 5 and 6 fill it to six digits and the 7 is dropped.
        type(pin, QStringLiteral("567"));
        QCOMPARE(pin->text(), QStringLiteral("123456"));
        // Opened again: the field starts empty.
        QWidget* page = screen_->parentWidget();
        // The parent page was fetched above, before the screen that knows it is deleted. The new
        // screen is added to the same page and kept in screen_, so cleanup() deletes it like one
        // made by open().
        delete screen_;
        screen_ = new MobileDeviceDetailScreen(*rig_->services, PinFamily::pc, false, page);
        page->layout()->addWidget(screen_);
        screen_->show();
        QVERIFY(rig_->settle([this] {
            return find<InputField>(QStringLiteral("page_device_view::device_quit_pin")) != nullptr;
        }));
        QCOMPARE(find<InputField>(QStringLiteral("page_device_view::device_quit_pin"))->text(), QString());
    }

    // The account sign-out after its countdown: the pending row hides both buttons until the
    // command is cancelled, which writes the command back as failed.
    void aPendingSignOutHidesTheButtonsUntilCancelled()
    {
        // The last signed-in account is what the account button needs, as the tests below set
        // nothing else. This test also adds session info, since it expects the avatar button as
        // well.
        putPhone([](Device::Fields& f) {
            f.lastSignedAccountId = PinFamily::account;
            f.lastSessionInfo = std::make_shared<const DeviceSessionInfo>(
                false, false, Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs));
        });
        open(popupPhone);
        QVERIFY(find(QStringLiteral("drawer_mobile::menu_logout_avatar")));
        auto* account = find<ProgressButton>(QStringLiteral("drawer_mobile::menu_logout_account"));
        QVERIFY(account);
        QTest::mouseClick(account, Qt::LeftButton);
        submit(confirm(QStringLiteral("account_logout_confirm")));
        // First the screen's own state must report the pending command, then the row for it must
        // appear. Both follow from the written action coming back through the hub.
        QVERIFY(rig_->settle([this] { return screen_->pendingAccountLogout().has_value(); }));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("pending_account_logout")) != nullptr; }));
        QVERIFY(!find(QStringLiteral("drawer_mobile::menu_logout_account")));
        QVERIFY(!find(QStringLiteral("drawer_mobile::menu_logout_avatar")));
        // Exactly one command may be written for one confirmation, and it must name this device as
        // its target.
        QCOMPARE(actions().size(), 1);
        QCOMPARE(actions().first().action(), QStringLiteral("Device logout"));
        QCOMPARE(actions().first().targetDeviceId(), std::optional<QString>(popupPhone));

        // Cancelling does not delete the command: the same action gets a failure time and a
        // reason, which ends the pending state and brings both buttons back.
        QTest::mouseClick(
            find<ZtIconButton>(QStringLiteral("pending_account_logout_cancel")), Qt::LeftButton);
        QVERIFY(rig_->settle([this] { return actions().first().failedAt().has_value(); }));
        QCOMPARE(actions().first().failureReason(),
            std::optional<QString>(QStringLiteral("The action was canceled")));
        QVERIFY(rig_->settle(
            [this] { return find(QStringLiteral("drawer_mobile::menu_logout_account")) != nullptr; }));
        QVERIFY(find(QStringLiteral("drawer_mobile::menu_logout_avatar")));
    }

    // The device marks the sign-out done or failed; a refusal's reason reaches the parent, the
    // parent's own cancel does not come back as an error.
    void theDevicesAnswerToASignOutReachesTheParent_data()
    {
        // answer picks the branch in the test body; errors lists the error toasts expected in the
        // end. The refusal text is written out again in the body, so the two must stay the same.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("errors");
        const QString refusal = QStringLiteral("Refused: the sender is not a parent of this family");
        QTest::newRow("refused") << "refused" << QStringList { QStringLiteral("ERROR ") + refusal };
        QTest::newRow("carried out") << "done" << QStringList {};
        QTest::newRow("cancelled here") << "cancelled" << QStringList {};
    }
    void theDevicesAnswerToASignOutReachesTheParent()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, errors);
        putPhone([](Device::Fields& f) { f.lastSignedAccountId = PinFamily::account; });
        open(popupPhone);
        QTest::mouseClick(
            find<ProgressButton>(QStringLiteral("drawer_mobile::menu_logout_account")), Qt::LeftButton);
        submit(confirm(QStringLiteral("account_logout_confirm")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("pending_account_logout")) != nullptr; }));
        QCOMPARE(actions().size(), 1);
        // The answer is built as a copy of the action that was sent and stored under its id, so it
        // replaces that document as a reply from the device would, instead of adding a second
        // command.
        const Action sent = actions().first();
        const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs);
        if (answer == QLatin1String("cancelled")) {
            // This row uses the popup's own cancel button. That also marks the action as failed,
            // yet it must not show an error to the parent who pressed it.
            QTest::mouseClick(
                find<ZtIconButton>(QStringLiteral("pending_account_logout_cancel")), Qt::LeftButton);
        } else {
            const Action answered = answer == QLatin1String("done")
                ? sent.copyWith(Action::Changes { .doneAt = now })
                : sent.copyWith(Action::Changes { .failedAt = now,
                    .failureReason = QStringLiteral("Refused: the sender is not a parent of this family") });
            rig_->putInAccount(QStringLiteral("actions/") + *sent.id(), answered.forRequest());
        }
        // Whatever the answer, the command is no longer pending, so the sign-out button has to
        // return.
        QVERIFY(rig_->settle(
            [this] { return find(QStringLiteral("drawer_mobile::menu_logout_account")) != nullptr; }));
        // With an expected error this ends as soon as there are enough toasts. With none expected
        // the condition cannot become true, so the whole wait runs out and gives an unwanted toast
        // time to appear. The result is ignored because the comparison below decides.
        rig_->settle([&] { return rig_->toasts.shown.size() >= errors.size() && !errors.isEmpty(); });
        QStringList shown;
        // Only error toasts are compared; toasts of other kinds do not matter to this test.
        for (const QString& toast : rig_->toasts.shown)
            if (toast.startsWith(QStringLiteral("ERROR ")))
                shown.append(toast);
        QCOMPARE(shown, errors);
    }

    // A parent's web console selects nobody: the command goes in the signed-in parent's name,
    // which the device checks.
    void withNobodySelectedTheSignOutGoesInTheSignedInParentsName()
    {
        putPhone([](Device::Fields& f) { f.lastSignedAccountId = PinFamily::account; });
        open(popupPhone);
        // The selection is cleared after the screen has opened, so the sender has to be worked out
        // when the command is sent. With no avatar selected, the action must carry the parent's
        // user id.
        rig_->hub().streams().selectedAvatar.add(std::nullopt);
        rig_->hub().streams().selectedUser.add(
            User::getInstance(PinFamily::parentUser, UserType::ACCOUNT_MANAGER));
        QTest::mouseClick(
            find<ProgressButton>(QStringLiteral("drawer_mobile::menu_logout_account")), Qt::LeftButton);
        submit(confirm(QStringLiteral("account_logout_confirm")));
        QVERIFY(rig_->settle([this] { return actions().size() == 1; }));
        QCOMPARE(actions().first().userId(), PinFamily::parentUser);
        QCOMPARE(actions().first().action(), QStringLiteral("Device logout"));
    }

    void noAccountNoSignOut()
    {
        putPhone();
        open(popupPhone);
        QVERIFY(!find(QStringLiteral("drawer_mobile::menu_logout_account")));
        QVERIFY(!find(QStringLiteral("drawer_mobile::menu_logout_avatar")));
    }

    // Audit (when there is a current avatar), the child sign-out to the device, then the removal;
    // a failed removal keeps the popup with an error.
    void deletionWritesInOrder_data()
    {
        // withAvatar decides how many actions a successful deletion leaves: two with a current
        // avatar, one without. The failing row returns before that count is checked.
        QTest::addColumn<bool>("withAvatar");
        QTest::addColumn<bool>("fails");
        QTest::newRow("with the current avatar") << true << false;
        QTest::newRow("without a current avatar") << false << false;
        QTest::newRow("removal fails") << true << true;
    }
    void deletionWritesInOrder()
    {
        QFETCH(bool, withAvatar);
        QFETCH(bool, fails);
        putPhone();
        open(popupPhone);
        if (!withAvatar) {
            // Clearing the selection alone is not relied on: the logged-in user is cleared too,
            // and the check below confirms that no current avatar is left.
            rig_->hub().streams().selectedAvatar.add(std::nullopt);
            rig_->pins.holder().loggedUser().add(std::nullopt);
            QVERIFY(!rig_->hub().getCurrentAvatar());
        }
        // The spy has to exist before the click, as it records only signals sent after it was
        // made.
        QSignalSpy deleted(screen_, &MobileDeviceDetailScreen::deleted);
        QTest::mouseClick(
            find(QStringLiteral("bar_right_side_action_page_device_view::delete_device")), Qt::LeftButton);
        MobileConfirmDialog* dialog = confirm(QStringLiteral("delete_device_confirm"));
        // The failure is set up just before the submit and only for this device's document, so it
        // strikes the removal and not the writes of actions that come before it.
        if (fails)
            rig_->faults().failNext(FaultInjector::Operation::Write, QStringLiteral("devices/") + popupPhone,
                QStringLiteral("unavailable"));
        submit(dialog);
        if (fails) {
            // After a failed removal there is one error toast, the device is still stored and
            // deleted has not been emitted.
            QTRY_COMPARE(rig_->toasts.shown.size(), qsizetype(1));
            QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
            QVERIFY(rig_->storedDevice(popupPhone).has_value());
            QCOMPARE(deleted.size(), 0);
            return;
        }
        QVERIFY(rig_->settle([&deleted] { return deleted.size() == 1; }));
        QVERIFY(!rig_->storedDevice(popupPhone).has_value());
        QStringList kinds;
        for (const Action& action : actions())
            kinds.append(action.action());
        // The child sign-out is written with or without a current avatar. The second action, the
        // audit entry, is there only when an avatar can be named in it.
        QVERIFY(kinds.contains(QStringLiteral("Avatar logout")));
        QCOMPARE(kinds.size(), withAvatar ? 2 : 1);
        // The whole list is compared, so an extra toast would fail the test just as a missing one
        // would.
        QCOMPARE(
            rig_->toasts.shown, QStringList { QStringLiteral("SUCCESS report_issue_dialog::issue_deleted") });
    }

    void aBoxHasItsTabAndAScrollingBar()
    {
        Device::Fields fields
            = DevicesRig::device(popupBox, QStringLiteral("Box"), QStringLiteral("Zentavo Box")).fields();
        // With location data present the box tab must show its address row and not the "no data"
        // one.
        fields.locationData = std::make_shared<const DeviceLocationData>(
            QStringLiteral("203.0.113.9"), QStringLiteral("192.168.1.20"));
        putListed(Device(popupBox, QStringLiteral("Box"), fields));
        open(popupBox);
        QVERIFY(screen_->tabBarScrolls());
        // A box has four tabs where a phone has three for a parent who is not staff. The box's own
        // tab is the last, at index 3, and it is selected before its contents are looked for.
        QCOMPARE(screen_->tabs()->tabBar()->count(), 4);
        QVERIFY(!screen_->findChild<QWidget*>(QStringLiteral("DeviceTimeWidget")));
        screen_->tabs()->tabBar()->setCurrentIndex(3);
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("box_admin_link")) != nullptr; }));
        QVERIFY(find(QStringLiteral("box_external_address")));
        QVERIFY(!find(QStringLiteral("box_no_data")));
    }

    void onlyStaffSeeTheStaffTab()
    {
        putPhone();
        open(popupPhone);
        QVERIFY(!screen_->tabBarScrolls());
        QCOMPARE(screen_->tabs()->tabBar()->count(), 3);
        // The right is granted while the screen is open, so the fourth tab must appear without
        // reopening it. The wait asks for tabs() afresh each time and accepts null, rather than
        // holding on to an old pointer.
        rig_->pins.holder().publishIsSuperAdmin(true);
        QVERIFY(rig_->settle([this] { return screen_->tabs() && screen_->tabs()->tabBar()->count() == 4; }));
    }

    // The health panel stands in the general tab as high as what it shows: no blank under
    // it, no list of its own to scroll.
    // Shown as the program shows it, a popup over a window: the card ends inside the popup, so
    // its bottom corners are rounded like its top ones.
    void theCardKeepsItsBottomCornersInAPopup()
    {
        putPhone();
        // The rig's own window is used at a fixed size, so the room the popup has does not depend
        // on the machine running the test.
        QWidget* window = rig_->pins.window->window();
        window->resize(1280, 800);
        window->show();
        testing::WidgetTestWindow::settle();
        screen_ = new MobileDeviceDetailScreen(*rig_->services, popupPhone, false);
        WidgetExtension::openPopup(window, screen_);
        QVERIFY(rig_->settle([this] { return screen_->initialised() && screen_->device().has_value(); }));
        QVERIFY(
            rig_->settle([this] { return find<MaterialTabsNew>(QStringLiteral("device_tabs")) != nullptr; }));
        testing::WidgetTestWindow::settle();
        auto* card = screen_->findChild<DialogBody*>();
        QVERIFY(card);
        // The card's position is mapped to the screen's coordinates, because its own geometry is
        // relative to its direct parent and could not be compared with the screen's rectangle.
        const QRect placed(card->mapTo(screen_, QPoint()), card->size());
        QVERIFY2(screen_->rect().contains(placed),
            qPrintable(QStringLiteral("card %1,%2 %3x%4 in a popup of %5x%6")
                           .arg(placed.x())
                           .arg(placed.y())
                           .arg(placed.width())
                           .arg(placed.height())
                           .arg(screen_->width())
                           .arg(screen_->height())));
        // The image starts transparent, and the card is rendered without the window background
        // flag. A pixel that the card does not paint therefore keeps alpha 0.
        QImage drawn(card->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        card->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        const int bottom = drawn.height() - 1;
        // Transparent pixels in both bottom corners mean that they are rounded. The white pixel in
        // the middle, one row above the bottom, shows that the card does reach down there and was
        // not just left undrawn.
        QCOMPARE(drawn.pixelColor(0, bottom).alpha(), 0);
        QCOMPARE(drawn.pixelColor(drawn.width() - 1, bottom).alpha(), 0);
        QCOMPARE(drawn.pixelColor(drawn.width() / 2, bottom - 1), QColor(Qt::white));
        // The popup that encloses the screen is deleted and takes the screen with it. The pointer
        // must then be cleared, or cleanup() would delete the screen a second time.
        delete BlurredPopup::enclosing(screen_);
        screen_ = nullptr;
    }

    void theHealthPanelIsAsHighAsItsContent()
    {
        putPhone();
        open(popupPhone);
        auto* panel = find<DeviceHealthWidget>(QStringLiteral("DeviceHealthWidget"));
        QVERIFY(panel);
        // The panel's height means nothing while it is still loading, so the measurement waits for
        // its content and then for the layout.
        QVERIFY(rig_->settle([panel] { return !panel->isLoading(); }));
        testing::WidgetTestWindow::settle();
        auto* content = panel->findChild<QWidget*>(QStringLiteral("device_health_content"));
        QVERIFY(content && content->layout());
        // The stretch after the last control takes no room.
        QLayout* column = content->layout();
        // A stretch takes up the height that is left over. If it is 0 high, the panel is no taller
        // than its controls need.
        QLayoutItem* stretch = column->itemAt(column->count() - 1);
        QVERIFY(stretch && stretch->spacerItem());
        QVERIFY2(rig_->settle([stretch] { return stretch->geometry().height() == 0; }),
            qPrintable(QString::number(stretch->geometry().height())));
        QVERIFY(!panel->findChild<QScrollArea*>());
    }

    // A long name or value fits the popup (a value ends in "…", a sign-out button's label
    // wraps): its content never grows wider than the view, which would cut the buttons at the
    // right edge and let the wheel slide it sideways.
    void aLongValueKeepsThePopupWithinItsWidth()
    {
        // 160 wide letters without a space give no place to break the line, so the value has to be
        // shortened to fit.
        const QString longModel(160, QLatin1Char('M'));
        putPhone(
            [&longModel](Device::Fields& f) {
                f.model = longModel;
                f.lastSignedAccountId = PinFamily::account;
            },
            QStringLiteral(
                "PC-du-salon-de-la-famille-Dupont-au-rez-de-chaussée-à-côté-de-la-télévision-et-du-canapé"));
        open(popupPhone);
        QVERIFY(rig_->settle([this] { return screen_->generalScroll() != nullptr; }));
        testing::WidgetTestWindow::settle();
        QScrollArea* scroll = screen_->generalScroll();
        // The content may be as wide as the viewport but not wider; one pixel more would be enough
        // to allow sideways scrolling.
        QVERIFY2(scroll->widget()->width() <= scroll->viewport()->width(),
            qPrintable(
                QStringLiteral("%1 > %2").arg(scroll->widget()->width()).arg(scroll->viewport()->width())));
    }

    void scrollsToTheEndOnceTheSizeSettles()
    {
        putPhone([](Device::Fields& f) { f.lastSignedAccountId = PinFamily::account; });
        // Built by hand because the height is cut to 400 right after showing, which changes the
        // size while the request to scroll to the end is still open.
        screen_ = new MobileDeviceDetailScreen(*rig_->services, popupPhone, true);
        rig_->show(screen_, 640);
        screen_->resize(640, 400);
        QVERIFY(rig_->settle([this] { return screen_->generalScroll() != nullptr; }));
        QScrollBar* bar = screen_->generalScroll()->verticalScrollBar();
        // The maximum must be above 0, because with nothing to scroll both value and maximum are 0
        // and the comparison would pass without any scrolling.
        QVERIFY(rig_->advanceUntil(
            [bar] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 50, 200));
    }
};

// Supplies main(), with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMobileDeviceDetailScreen)
#include "test_mobile_device_detail_screen.moc"
