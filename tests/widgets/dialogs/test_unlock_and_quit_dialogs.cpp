/*
 * Tests the dialog that asks for the unlock PIN and the one that takes a code or PIN to quit, on a
 * rig that supplies the window, the services, the store and a clock moved by hand. init() puts a
 * child on the PC. Tests that need the PC's record call waitForPc() first, while others delay the
 * record or publish another device id. The unlock dialog answers through the result of its popup,
 * the quit dialog through its `valid` signal. Wrong entries in either one are counted in the rig's
 * `unlockPins`, which the lock-out follows.
 */
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/quit_shortcut_service.h"
#include "services/unlock_pin_code_service.h"
#include "support/model/captured_log.h"
#include "support/widgets/pin_services_rig.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/dialogs/quit_shortcut_dialog.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

// Expected messages are looked up by key, so the tests do not depend on their wording.
QString constantsText(const char* key)
{
    return LocKey(QStringLiteral("app_constants"), QString::fromLatin1(key)).text();
}

// The message shown during a lock-out, with the minutes still to wait filled in.
QString waitText(int minutes)
{
    return StringExtensions::inject(constantsText("try_in_n_minutes"), minutes);
}

} // namespace

class TestUnlockAndQuitDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<PinServicesRig> rig_;

    // `result` has two levels: the outer optional is set once the popup has closed, the inner one
    // holds the value it closed with, if there was one. After that `dialog` must not be used,
    // because the popup deletes it.
    struct OpenDialog {
        UnlockPinDialog* dialog = nullptr;
        std::shared_ptr<std::optional<std::optional<QVariant>>> result;
    };

    OpenDialog openUnlock()
    {
        OpenDialog open { new UnlockPinDialog(rig_->services.get()),
            std::make_shared<std::optional<std::optional<QVariant>>>() };
        // The continuation shares ownership of the result, so it can still write there after this
        // function has returned and `shown` is gone.
        auto shown = WidgetExtension::showInPopup(rig_->window->page(), open.dialog)
                         .then([result = open.result](
                                   std::optional<QVariant> value) { *result = std::move(value); });
        testing::WidgetTestWindow::settle();
        return open;
    }

    // Types the PIN, presses the save button and waits until the check is over.
    void save(UnlockPinDialog* dialog, const QString& pin)
    {
        // Typing adds to the text that is there, so an entry left from the attempt before is
        // cleared first.
        dialog->field()->setText(QString());
        QTest::keyClicks(dialog->field()->lineEdit(), pin);
        // A right PIN closes the dialog, and its popup deletes it.
        const QPointer<ProgressButton> button = dialog->frame()->saveButton();
        testing::WidgetTestWindow::click(button);
        // A null button means that the PIN was right and the dialog is gone; otherwise the check
        // is over when the button stops showing that it is loading.
        QTRY_VERIFY(!button || !button->isLoadingShown());
    }

    // Runs the hub until the record of the selected PC has arrived. Before that a PIN has nothing
    // to be compared with, and the dialog would keep waiting for the record.
    void waitForPc()
    {
        QVERIFY(rig_->hub.settle(
            [this] { return rig_->hub.hub->streams().selectedDevice.currentValue().has_value(); }));
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<PinServicesRig>();
        rig_->startWithChildOnPc();
    }

    void cleanup() { rig_.reset(); }

    void wrongPinsLockForThreeMinutesAndNoDigitsAreLogged()
    {
        waitForPc();
        // Starts before the dialog opens, so that whatever is logged about the entries is
        // captured.
        testing::CapturedLog log;
        OpenDialog open = openUnlock();
        QCOMPARE(open.dialog->frame()->saveButton()->text(), constantsText("quit").toUpper());
        save(open.dialog, QStringLiteral("1111"));
        QCOMPARE(open.dialog->errorText(), constantsText("wrong_pin_code"));
        QCOMPARE(open.dialog->field()->shownError(), constantsText("wrong_pin_code"));
        save(open.dialog, QStringLiteral("2222"));
        QCOMPARE(open.dialog->errorText(), constantsText("wrong_pin_code"));
        save(open.dialog, QStringLiteral("3333"));
        // The third wrong PIN starts the lock-out, so the time to wait takes the place of the
        // message about a wrong PIN.
        QCOMPARE(open.dialog->errorText(), waitText(3));
        // 61 of the 180 seconds have passed and 119 are left, which rounds up to 2 minutes. Even
        // the right PIN is turned away now.
        rig_->clock().advance(61'000);
        save(open.dialog, PinFamily::unlockPin);
        QCOMPARE(open.dialog->errorText(), waitText(2));
        // 121 seconds after the third wrong PIN, 59 are left: 1 minute.
        rig_->clock().advance(60'000);
        save(open.dialog, PinFamily::unlockPin);
        QCOMPARE(open.dialog->errorText(), waitText(1));
        QVERIFY(!open.result->has_value());
        // 181 seconds after the third wrong PIN the lock-out is over. The entries made meanwhile
        // have not prolonged it.
        rig_->clock().advance(60'000);
        save(open.dialog, PinFamily::unlockPin);
        QTRY_VERIFY(open.result->has_value());
        // **open.result is the inner optional: it must hold a value, and that value must be true.
        QVERIFY(**open.result && (**open.result)->toBool());
        for (const QString& typed : { QStringLiteral("1111"), QStringLiteral("2222"), QStringLiteral("3333"),
                 PinFamily::unlockPin }) {
            QCOMPARE(log.count(typed), qsizetype(0));
        }
        // Shows that the check did write to the log; with an empty log the zero counts above would
        // prove nothing.
        QVERIFY(log.count(QStringLiteral("_validatePinCode")) > 0);
    }

    void cancelClosesWithoutAValue()
    {
        OpenDialog open = openUnlock();
        testing::WidgetTestWindow::click(open.dialog->frame()->cancelButton());
        QTRY_VERIFY(open.result->has_value());
        // The popup has ended, but without a value, which is how a caller tells Cancel from a
        // right PIN.
        QVERIFY(!**open.result);
    }

    void theCheckWaitsForThePcsRecord()
    {
        // The PC is held, but its record arrives only later.
        rig_->hub.store.store->faults().setDeliveryDelay(3'000);
        // waitForPc() is left out on purpose: the PIN has to be entered while the record is still
        // on its way.
        rig_->hub.pump();
        OpenDialog open = openUnlock();
        QTest::keyClicks(open.dialog->field()->lineEdit(), QStringLiteral("0000"));
        testing::WidgetTestWindow::click(open.dialog->frame()->saveButton());
        QVERIFY(open.dialog->frame()->saveButton()->isLoadingShown());
        // Moves the rig's clock on until the record is there and the check can finish. Only then
        // is the entry found wrong and counted.
        QVERIFY(rig_->advanceUntil([&] { return !open.dialog->frame()->saveButton()->isLoadingShown(); }));
        QCOMPARE(open.dialog->errorText(), constantsText("wrong_pin_code"));
        QCOMPARE(rig_->unlockPins->wrongAttempts(), 1);
        QVERIFY(!open.result->has_value());
    }

    void withoutTheRecordNothingPassesAndNothingIsCounted()
    {
        // An id for which no record arrives, so the dialog has to give up by itself.
        rig_->holder().publishDeviceId(QStringLiteral("pc-nowhere"));
        OpenDialog open = openUnlock();
        QTest::keyClicks(open.dialog->field()->lineEdit(), PinFamily::unlockPin);
        testing::WidgetTestWindow::click(open.dialog->frame()->saveButton());
        // 100 ms before the limit the dialog must still be waiting; the step after this one takes
        // it past the limit.
        rig_->clock().advance(UnlockPinDialog::recordWaitMs - 100);
        rig_->hub.pump(5);
        QVERIFY(open.dialog->frame()->saveButton()->isLoadingShown());
        QVERIFY(rig_->advanceUntil([&] { return !open.dialog->frame()->saveButton()->isLoadingShown(); }));
        QCOMPARE(open.dialog->errorText(), constantsText("wrong_pin_code"));
        // The PIN typed was the right one but could not be compared, so it is refused without
        // bringing the lock-out nearer.
        QCOMPARE(rig_->unlockPins->wrongAttempts(), 0);
        QVERIFY(!open.result->has_value());
    }

    void withoutADeviceIdAnyEntryPasses()
    {
        rig_->holder().publishDeviceId(std::nullopt);
        OpenDialog open = openUnlock();
        testing::WidgetTestWindow::click(open.dialog->frame()->saveButton());
        QTRY_VERIFY(open.result->has_value());
        QVERIFY(**open.result && (**open.result)->toBool());
    }

    void minutesToWait_data()
    {
        QTest::addColumn<int>("secondsSinceThird");
        QTest::addColumn<int>("minutes");
        // The rest of the three minutes is rounded up and is never less than 1. After 59 s, 121 s
        // are left, which gives 3; after 61 s, 119 s give 2; after 180 s nothing is left and the
        // answer is still 1.
        QTest::newRow("at once") << 0 << 3;
        QTest::newRow("59 s") << 59 << 3;
        QTest::newRow("61 s") << 61 << 2;
        QTest::newRow("121 s") << 121 << 1;
        QTest::newRow("three minutes") << 180 << 1;
    }

    void minutesToWait()
    {
        QFETCH(int, secondsSinceThird);
        QFETCH(int, minutes);
        const QDateTime third = QDateTime::fromMSecsSinceEpoch(1'767'358'245'000, QTimeZone::utc());
        QCOMPARE(UnlockPinDialog::minutesToWait(third, third.addSecs(secondsSinceThird)), minutes);
    }

    void theQuitCodeTakesTenDigitsAndTheRightOneQuits()
    {
        waitForPc();
        auto* dialog = new QuitShortcutDialog(rig_->services.get());
        QSignalSpy valid(dialog, &QuitShortcutDialog::valid);
        auto shown = WidgetExtension::showInPopup(rig_->window->page(), dialog);
        testing::WidgetTestWindow::settle();
        QLineEdit* edit = dialog->field()->lineEdit();
        // It may be the PC's PIN: never shown while typed.
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // The letters are dropped, which leaves eleven digits, and the eleventh does not fit:
        // 1234567890 remains.
        QTest::keyClicks(edit, QStringLiteral("12ab345678901"));
        QCOMPARE(edit->text(), QStringLiteral("1234567890"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!dialog->isChecking());
        QCOMPARE(valid.size(), 0);
        // A refused entry is cleared and the focus stays, so the next one can be typed straight
        // away.
        QCOMPARE(edit->text(), QString());
        QVERIFY(edit->hasFocus());
        // The refusal says why.
        QVERIFY(dialog->messageLabel()->isVisible());
        QCOMPARE(dialog->messageLabel()->text(), QuitShortcutDialog::wrongEntry);
        // Typing again takes the message away.
        QTest::keyClicks(edit, QStringLiteral("1"));
        QVERIFY(!dialog->messageLabel()->isVisible());
        // Removes the "1" typed just before, which would otherwise stand in front of the code.
        dialog->field()->setText(QString());

        QTest::keyClicks(edit, rig_->quitCodes->getCurrentSecretCode());
        testing::WidgetTestWindow::click(dialog->quitButton());
        // Exactly one signal in the whole test: the refused entry above sent none.
        QTRY_COMPARE(valid.size(), 1);
        // The dialog stays: the forced exit ends the program.
        QVERIFY(dialog->isVisible());
    }

    // The dialog says both ways out, and the quit PIN chosen when the PC was set up is one of
    // them, as is the day's code.
    void theSetUpPinOrTheDaysCodeQuits_data()
    {
        // Chooses what is typed: the PC's PIN or the code that the service gives for today.
        QTest::addColumn<bool>("byPin");
        QTest::newRow("the PC's quit PIN") << true;
        QTest::newRow("today's code") << false;
    }

    void theSetUpPinOrTheDaysCodeQuits()
    {
        QFETCH(bool, byPin);
        waitForPc();
        auto* dialog = new QuitShortcutDialog(rig_->services.get());
        QSignalSpy valid(dialog, &QuitShortcutDialog::valid);
        auto shown = WidgetExtension::showInPopup(rig_->window->page(), dialog);
        testing::WidgetTestWindow::settle();
        QCOMPARE(dialog->hintLabel()->text(), QuitShortcutDialog::howToQuit);
        QTest::keyClicks(dialog->field()->lineEdit(),
            byPin ? PinFamily::unlockPin : rig_->quitCodes->getCurrentSecretCode());
        QTest::keyClick(dialog->field()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(valid.size(), 1);
        QVERIFY(!dialog->messageLabel()->isVisible());
        // Today's code is not the PIN, but as it is accepted it must not be counted as a wrong PIN
        // either.
        QCOMPARE(rig_->unlockPins->wrongAttempts(), 0);
    }

    void quitCodesShareThePinsLockOut()
    {
        waitForPc();
        auto* dialog = new QuitShortcutDialog(rig_->services.get());
        QSignalSpy valid(dialog, &QuitShortcutDialog::valid);
        auto shown = WidgetExtension::showInPopup(rig_->window->page(), dialog);
        testing::WidgetTestWindow::settle();
        for (int i = 0; i < 3; ++i) {
            // No clearing is needed between the rounds, because the dialog empties the field after
            // a refusal.
            QTest::keyClicks(dialog->field()->lineEdit(), QStringLiteral("0"));
            // The task is kept in a variable while the check runs, and isChecking() tells when it
            // is over.
            auto checking = dialog->validateAndAct();
            QTRY_VERIFY(!dialog->isChecking());
        }
        // One wrong entry counts once, though it is neither the code nor the PIN.
        QCOMPARE(rig_->unlockPins->wrongAttempts(), 3);
        QVERIFY(dialog->messageLabel()->isVisible());
        QCOMPARE(dialog->messageLabel()->text(), waitText(3));
        // During the lock-out both right entries get the time to wait instead of quitting. The
        // count stays at 3 below, so entries refused this way are not added.
        for (const QString& right : { rig_->quitCodes->getCurrentSecretCode(), PinFamily::unlockPin }) {
            QTest::keyClicks(dialog->field()->lineEdit(), right);
            auto checking = dialog->validateAndAct();
            QTRY_VERIFY(!dialog->isChecking());
            QCOMPARE(dialog->messageLabel()->text(), waitText(3));
        }
        QCOMPARE(valid.size(), 0);
        QCOMPARE(rig_->unlockPins->wrongAttempts(), 3);
    }

    void aPinThatCannotBeCheckedIsRefusedWithoutCounting()
    {
        rig_->holder().publishDeviceId(QStringLiteral("pc-nowhere"));
        auto* dialog = new QuitShortcutDialog(rig_->services.get());
        QSignalSpy valid(dialog, &QuitShortcutDialog::valid);
        auto shown = WidgetExtension::showInPopup(rig_->window->page(), dialog);
        testing::WidgetTestWindow::settle();
        QTest::keyClicks(dialog->field()->lineEdit(), PinFamily::unlockPin);
        auto checking = dialog->validateAndAct();
        // The wait for the record follows the rig's clock, which has to be moved on for the check
        // to end.
        QVERIFY(rig_->advanceUntil([dialog] { return !dialog->isChecking(); }));
        QCOMPARE(valid.size(), 0);
        // The dialog says that the PIN could not be checked, which is a different message from the
        // one for a wrong entry.
        QCOMPARE(dialog->messageLabel()->text(), QuitShortcutDialog::notChecked);
        QCOMPARE(rig_->unlockPins->wrongAttempts(), 0);
    }

    void withoutASecretOnlyThePcsQuitPinQuits()
    {
        // init() has already built a rig. It is released before the next one is built, so the two
        // never exist side by side.
        rig_.reset();
        rig_ = std::make_unique<PinServicesRig>(PinServicesRig::defaultNowMs, nullptr, QByteArray());
        rig_->startWithChildOnPc();
        waitForPc();
        // Placed directly on the page and not in a popup, so the test deletes it itself at the
        // end, while the rig's services are still there.
        auto* dialog = new QuitShortcutDialog(rig_->services.get(), rig_->window->page());
        QSignalSpy valid(dialog, &QuitShortcutDialog::valid);
        QCOMPARE(dialog->hintLabel()->text(), QuitShortcutDialog::howToQuitWithoutCode);
        // A code computed for a day by codeFor() is refused here just like a made-up one, and the
        // message is the one for a dialog without codes.
        for (const QString& code : { QStringLiteral("0000"),
                 QuitShortcutService::codeFor(PinServicesRig::quitSecret, QDate(2026, 1, 2)) }) {
            QTest::keyClicks(dialog->field()->lineEdit(), code);
            auto checking = dialog->validateAndAct();
            QTRY_VERIFY(!dialog->isChecking());
            QCOMPARE(dialog->messageLabel()->text(), QuitShortcutDialog::wrongEntryWithoutCode);
        }
        QCOMPARE(valid.size(), 0);
        QTest::keyClicks(dialog->field()->lineEdit(), PinFamily::unlockPin);
        auto checking = dialog->validateAndAct();
        QTRY_COMPARE(valid.size(), 1);
        delete dialog;
    }

    void enterInTheUnlockPinFieldQuits()
    {
        waitForPc();
        OpenDialog open = openUnlock();
        QTest::keyClicks(open.dialog->field()->lineEdit(), PinFamily::unlockPin);
        // Return in the field has to do the same as a click on the save button.
        QTest::keyClick(open.dialog->field()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(open.result->has_value());
        QVERIFY(**open.result && (**open.result)->toBool());
    }
};

QTEST_MAIN(TestUnlockAndQuitDialogs)
#include "test_unlock_and_quit_dialogs.moc"
