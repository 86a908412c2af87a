/*
 * Drives the new-mode wizard in a test window, with a rig built anew for each test. open() puts
 * the wizard in a popup, press() clicks a button by its id, and the tests then read the wizard's
 * step and mode, the stored document, the saved signal and the closed_ flag. From the first step a
 * named mode takes two submits to reach the last step, and a third submit writes it. The clock
 * moves by hand, so the pause between the write and the signal can be checked on both sides.
 */
#include "cloud/fault_injector.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/modes_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/modes/create_mode_dialog.h"
#include "ui/modes/mode_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The new-mode wizard: its steps and their gate, and its save.
class TestModeDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;
    // A plain pointer: the wizard is handed to the popup in open(), and cleanup() just clears this
    // without deleting it.
    ModeDialog* wizard_ = nullptr;
    std::unique_ptr<QSignalSpy> saved_;
    bool closed_ = false;

    // Goes through rig_, so it may be used from init() until cleanup() resets the rig.
    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Call once per test, after init(). The spy is attached before the popup is shown, so no saved
    // signal can slip past it.
    void open(const Profile& mode)
    {
        window().window()->show();
        wizard_ = new ModeDialog(*rig_->services, mode);
        saved_ = std::make_unique<QSignalSpy>(wizard_, &ModeDialog::saved);
        // The continuation runs when the popup ends, whatever its result, so closed_ tells that
        // the wizard is gone but not whether it saved.
        WidgetExtension::showInPopup(window().page(), wizard_).then([this](const std::optional<QVariant>&) {
            closed_ = true;
        });
        WidgetTestWindow::settle();
    }
    void press(const char* id)
    {
        WidgetTestWindow::click(find(QString::fromLatin1(id)));
        WidgetTestWindow::settle();
        WidgetTestWindow::settle();
    }
    // The id is fixed, which lets the tests look up and fail the document "profiles/m-new" without
    // asking the wizard for it.
    Profile fresh(const QString& name = QString())
    {
        return CreateModeDialog::newMode(QStringLiteral("m-new"), name);
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ModesRig>();
        closed_ = false;
    }
    void cleanup()
    {
        // The spy and the pointer go before the rig, since both refer to a widget that lives in
        // the rig's window.
        saved_.reset();
        wizard_ = nullptr;
        rig_.reset();
    }

    // A blank name keeps the wizard on its first step; once named it goes on.
    void aNameIsNeeded()
    {
        open(fresh());
        press("tid_dialog_submit");
        QCOMPARE(wizard_->step(), 0);
        QVERIFY(find<InputField>(QStringLiteral("tid_mode_name_field"))->shownError().has_value());
        // A single space counts as blank: the save button is disabled rather than waiting for
        // another submit to complain.
        QTest::keyClicks(find<InputField>(QStringLiteral("tid_mode_name_field"))->lineEdit(), " ");
        QVERIFY(!wizard_->frame()->saveButton()->isEnabled());
        // These keys follow the space typed above, yet the mode's name below is "Reading" without
        // it, so a leading blank does not reach the mode.
        QTest::keyClicks(find<InputField>(QStringLiteral("tid_mode_name_field"))->lineEdit(), "Reading");
        press("tid_dialog_submit");
        QCOMPARE(wizard_->step(), 1);
        QCOMPARE(wizard_->mode().name(), QStringLiteral("Reading"));
    }

    // Back keeps what was edited.
    void backKeepsTheEdits()
    {
        open(fresh(QStringLiteral("Reading")));
        // A fresh mode allows concurrency, so one toggle must leave it false after going forward
        // and back.
        find<SwitchTextField>(QStringLiteral("modes_dialog::allow_concurrency"))->switchField()->toggle();
        press("tid_dialog_submit");
        QCOMPARE(wizard_->step(), 1);
        WidgetTestWindow::click(find(QStringLiteral("tid_mode_dialog_avatar_card_Sam")));
        WidgetTestWindow::settle();
        // On the second step cancel goes back one step, and the wizard stays open.
        press("tid_dialog_cancel");
        QCOMPARE(wizard_->step(), 0);
        QCOMPARE(find<InputField>(QStringLiteral("tid_mode_name_field"))->text(), QStringLiteral("Reading"));
        QVERIFY(!wizard_->mode().fields().allowConcurrency);
        // Sam's card stands for PinFamily::kid, and a link is the avatar's id behind "avat_".
        QCOMPARE(wizard_->mode().linkedSmartIds(), QStringList { QStringLiteral("avat_") + PinFamily::kid });
    }

    // The quick pick replaces the links, the whole account's included; a single switch
    // afterwards clears the shown group and keeps the other links.
    void theQuickPickReplacesTheLinks()
    {
        const QString account = QStringLiteral("acc_") + PinFamily::account;
        // Starting with an account link makes the replacement visible: had the pick merely added
        // links, this one would still be in the list.
        open(fresh(QStringLiteral("Reading"))
                 .copyWith(Profile::Changes { .linkedSmartIds = QStringList { account } }));
        press("tid_dialog_submit");
        auto* pick = find<InputDropdownFieldBase>(QStringLiteral("edit_mode::pre_select"));
        pick->choose(int(RegisteredAvatarsGroup::CHILDREN));
        WidgetTestWindow::settle();
        const QStringList children { QStringLiteral("avat_") + PinFamily::kid,
            QStringLiteral("avat_") + PinFamily::secondKid };
        // The links follow the order of the hub's avatar list, so the expected list is built from
        // that stream with the admins left out.
        QStringList inOrder;
        for (const Avatar& avatar : *rig_->screen.hub().streams().listOfAvatars.currentValue()) {
            if (!avatar.isAdmin())
                inOrder.append(QStringLiteral("avat_") + avatar.id());
        }
        QCOMPARE(wizard_->mode().linkedSmartIds(), inOrder);
        // The pick has already linked Sam, so this click unlinks him and leaves the second child.
        WidgetTestWindow::click(find(QStringLiteral("tid_mode_dialog_avatar_card_Sam")));
        WidgetTestWindow::settle();
        WidgetTestWindow::settle();
        QCOMPARE(
            wizard_->mode().linkedSmartIds(), QStringList { QStringLiteral("avat_") + PinFamily::secondKid });
        // An index of -1 means no group is shown, as the links no longer match the pick.
        QCOMPARE(find<InputDropdownFieldBase>(QStringLiteral("edit_mode::pre_select"))->currentIndex(), -1);
    }

    // Save writes the whole document (no "updatedAt"), and the pair follows 600 ms later.
    void saveWritesThenReportsAfterAPause()
    {
        open(fresh(QStringLiteral("Reading")));
        press("tid_dialog_submit");
        press("tid_dialog_submit");
        QCOMPARE(wizard_->step(), 2);
        press("tid_dialog_submit");
        QVERIFY(rig_->settle([this] { return rig_->stored(QStringLiteral("m-new")).has_value(); }));
        // Comparing the whole map catches extra fields as well as missing ones.
        QCOMPARE(*rig_->stored(QStringLiteral("m-new")), fresh(QStringLiteral("Reading")).forRequest());
        QCOMPARE(saved_->size(), 0);
        // 500 ms is still inside the 600 ms pause, and the pump lets anything already due arrive,
        // so a signal sent too early would be counted here.
        rig_->screen.clock().advance(500);
        rig_->screen.pins.hub.pump();
        QCOMPARE(saved_->size(), 0);
        QVERIFY(rig_->screen.advanceUntil([this] { return saved_->size() == 1; }));
        QCOMPARE(saved_->first().at(0).toString(), QStringLiteral("m-new"));
        QCOMPARE(saved_->first().at(1).toString(), QStringLiteral("Reading"));
        // The wizard closes by itself after reporting; nothing here clicks a close button.
        QVERIFY(rig_->settle([this] { return closed_; }));
    }

    // Closed during the pause: the mode is written, but nothing is reported.
    void closingDuringThePauseReportsNothing()
    {
        open(fresh(QStringLiteral("Reading")));
        press("tid_dialog_submit");
        press("tid_dialog_submit");
        press("tid_dialog_submit");
        // Wait for the write before closing: a close before it would test a different case.
        QVERIFY(rig_->settle([this] { return rig_->stored(QStringLiteral("m-new")).has_value(); }));
        WidgetTestWindow::click(find(QStringLiteral("tid_close")));
        QVERIFY(rig_->settle([this] { return closed_; }));
        // The condition is never true, so this just runs the clock on, giving a late signal the
        // chance to show up before the count is checked.
        rig_->screen.advanceUntil([] { return false; }, 100, 10);
        QCOMPARE(saved_->size(), 0);
    }

    // A failed write shows its error and keeps the wizard on its last step.
    void aFailedWriteKeepsTheWizard()
    {
        open(fresh(QStringLiteral("Reading")));
        press("tid_dialog_submit");
        press("tid_dialog_submit");
        // The fault has to be set before the last submit, and on the exact path of the new mode,
        // because that submit starts the write.
        rig_->screen.faults().failNext(FaultInjector::Operation::Write,
            FeatureScreenRig::accountPath(QStringLiteral("profiles/m-new")), QStringLiteral("unavailable"));
        press("tid_dialog_submit");
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        rig_->screen.advanceUntil([] { return false; }, 100, 10);
        QCOMPARE(saved_->size(), 0);
        QVERIFY(!closed_);
        QCOMPARE(wizard_->step(), 2);
        QVERIFY(!rig_->stored(QStringLiteral("m-new")));
    }
};

// Supplies the program's main(). The generated .moc file is included after it because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestModeDialog)
#include "test_mode_dialog.moc"
