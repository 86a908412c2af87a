/*
 * Opens the confirm, action, text entry and OK dialogs in a test window, works them through clicks
 * and typed keys, and checks what they show and report back. A typical test installs the texts,
 * creates the fake clock and the window, shows the dialog, lets it settle, and then presses its
 * buttons. Countdowns move when the test advances the fake clock, so no real seconds are spent.
 * Answers arrive through callbacks and continuations that write to locals of the test, and those
 * locals must still exist whenever a dialog may report.
 */
#include "support/foundation/fake_clock.h"
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/actions_dialog.h"
#include "widgets/dialogs/enter_text_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/dialogs/new_confirm_dialog.h"
#include "widgets/dialogs/ok_cancel_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;
using zentavo::testing::WidgetTestWindow;

namespace {
// Each row is group, key and text. Labels expected by the tests come from here, so a changed text
// changes assertions too. "OK" and "Ok" belong to different keys, so the exact comparison in the
// row without a submit type shows that btn_big_ok was used.
ScopedLocalisations::Rows texts()
{
    const QString g = QStringLiteral("global");
    return {
        { g, QStringLiteral("delete"), QStringLiteral("Delete") },
        { g, QStringLiteral("button_yes"), QStringLiteral("Yes") },
        { g, QStringLiteral("no_button"), QStringLiteral("No") },
        { g, QStringLiteral("btn_big_ok"), QStringLiteral("OK") },
        { g, QStringLiteral("send"), QStringLiteral("Send") },
        { g, QStringLiteral("cancel"), QStringLiteral("Cancel") },
        { g, QStringLiteral("close"), QStringLiteral("Close") },
        { g, QStringLiteral("ok"), QStringLiteral("Ok") },
        { g, QStringLiteral("action_cannot_be_undone"), QStringLiteral("This action cannot be undone.") },
        { g, QStringLiteral("error_empty_value"), QStringLiteral("Please enter a value") },
        { g, QStringLiteral("decoration_please_enter_value"), QStringLiteral("Enter a value") },
        { QStringLiteral("app_constants"), QStringLiteral("logout"), QStringLiteral("Log out") },
    };
}

// Builds an action that counts its runs. The counter goes up before the outcome is chosen, so a
// failing run counts as well. The action keeps the bare pointer, so the counter must outlive any
// dialog that can still run it.
AsyncAction counting(int* calls, bool fail = false)
{
    return [calls, fail]() -> QCoro::Task<Outcome<void>> {
        ++*calls;
        if (fail)
            co_return Error(QStringLiteral("failed"), QStringLiteral("no network"));
        co_return Outcome<void>::success();
    };
}
} // namespace

class TestConfirmDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void confirmButtonBySubmitTypeAndSeconds_data()
    {
        QTest::addColumn<int>("type"); // -1: none
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("firstLabel");
        QTest::addColumn<bool>("enabledAtOnce");
        QTest::addColumn<bool>("note");
        // A delay type with seconds left starts disabled, with the count in front of its label.
        // The note goes with the delete types, delayed or not, and not with the delay.
        QTest::newRow("DELETE_DELAY 10")
            << int(ConfirmDialogSubmitType::DELETE_DELAY) << 10 << "(10) Delete" << false << true;
        QTest::newRow("DELETE 10") << int(ConfirmDialogSubmitType::DELETE) << 10 << "Delete" << true << true;
        QTest::newRow("YES_DELAY 0") << int(ConfirmDialogSubmitType::YES_DELAY) << 0 << "Yes" << true
                                     << false;
        // A negative count acts like zero: no prefix, and the button works at once.
        QTest::newRow("YES_DELAY -3")
            << int(ConfirmDialogSubmitType::YES_DELAY) << -3 << "Yes" << true << false;
        QTest::newRow("LOGOUT_DELAY 3")
            << int(ConfirmDialogSubmitType::LOGOUT_DELAY) << 3 << "(3) Log out" << false << false;
        QTest::newRow("YES 10") << int(ConfirmDialogSubmitType::YES) << 10 << "Yes" << true << false;
        QTest::newRow("SEND 5") << int(ConfirmDialogSubmitType::SEND) << 5 << "Send" << true << false;
        QTest::newRow("no type") << -1 << 10 << "OK" << true << false;
    }

    // Follows the confirm button through its whole countdown where there is one. Rows that start
    // enabled skip that block and go straight to the final click, which must run the confirm
    // action in both cases.
    void confirmButtonBySubmitTypeAndSeconds()
    {
        QFETCH(int, type);
        QFETCH(int, seconds);
        QFETCH(QString, firstLabel);
        QFETCH(bool, enabledAtOnce);
        QFETCH(bool, note);
        ScopedLocalisations loc(texts());
        FakeClock clock;
        WidgetTestWindow w;
        auto* dialog = new MobileConfirmDialog({
            .title = QStringLiteral("Delete the bonus?"),
            .submitType = type < 0 ? std::nullopt : std::optional(ConfirmDialogSubmitType(type)),
            .seconds = seconds,
        });
        bool confirmed = false;
        auto task = MobileConfirmDialog::showConfirmDialog(
            w.window(), dialog, [&confirmed]() -> QCoro::Task<Outcome<void>> {
                confirmed = true;
                co_return Outcome<void>::success();
            }).then([](bool) {});
        WidgetTestWindow::settle();
        ProgressButton* confirm = dialog->confirmButton();
        QCOMPARE(confirm->text(), firstLabel);
        QCOMPARE(confirm->isEnabled(), enabledAtOnce);
        QCOMPARE(w.find<QLabel>(QStringLiteral("cannot_undo_note")) != nullptr, note);
        if (!enabledAtOnce) {
            // Cuts after the first space only, so "(10) Delete" leaves "Delete" and "(3) Log out"
            // keeps both words.
            const QString bare = firstLabel.mid(firstLabel.indexOf(QLatin1Char(' ')) + 1);
            clock.advance(1000);
            QCOMPARE(confirm->text(), QStringLiteral("(%1) %2").arg(seconds - 1).arg(bare));
            WidgetTestWindow::click(confirm);
            QVERIFY(!confirmed);
            // Stops one millisecond short of the end. With 10 seconds, 1000 ms are gone and 8999
            // more make 9999, so the next single millisecond enables the button.
            clock.advance(1000 * (seconds - 1) - 1);
            QVERIFY(!confirm->isEnabled());
            clock.advance(1);
            QCOMPARE(confirm->text(), bare);
            QVERIFY(confirm->isEnabled());
            QCOMPARE(w.find<QLabel>(QStringLiteral("cannot_undo_note")) != nullptr, note);
        }
        WidgetTestWindow::click(confirm);
        QTRY_VERIFY(confirmed);
    }

    // Buttons are given by object name. The close button must end like Cancel: false, with the
    // cancel action run once.
    void resultsRunTheRightAction_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("confirms");
        QTest::addColumn<int>("cancels");
        QTest::newRow("confirm") << "tid_dialog_submit" << true << 1 << 0;
        QTest::newRow("cancel") << "tid_dialog_cancel" << false << 0 << 1;
        QTest::newRow("close button") << "global::close" << false << 0 << 1;
    }

    void resultsRunTheRightAction()
    {
        QFETCH(QString, button);
        ScopedLocalisations loc(texts());
        FakeClock clock;
        WidgetTestWindow w;
        int confirms = 0;
        int cancels = 0;
        // Empty until the dialog answers, which keeps "no answer yet" apart from the answer false.
        std::optional<bool> result;
        auto task = MobileConfirmDialog::showConfirmDialog(w.window(),
            new MobileConfirmDialog({ .title = QStringLiteral("Send?"),
                .message = QStringLiteral("Send the **report** now"),
                .submitType = ConfirmDialogSubmitType::SEND }),
            counting(&confirms), counting(&cancels))
                        .then([&result](bool r) { result = r; });
        WidgetTestWindow::settle();
        QVERIFY(w.find<QWidget>(QStringLiteral("dialog_title_Send?")));
        QVERIFY(w.find<QWidget>(QStringLiteral("dialog_message")));
        WidgetTestWindow::click(w.find<QWidget>(button));
        QTRY_VERIFY(result.has_value());
        QTEST(*result, "result");
        QTEST(confirms, "confirms");
        QTEST(cancels, "cancels");
    }

    // showClose has no effect without showCancel: the close button is missing here although it was
    // asked for, and submit is the one left of the three.
    void closeNeedsCancel()
    {
        ScopedLocalisations loc(texts());
        FakeClock clock;
        WidgetTestWindow w;
        auto* dialog = new MobileConfirmDialog(
            { .title = QStringLiteral("Only confirm"), .showCancel = false, .showClose = true });
        auto task = MobileConfirmDialog::showConfirmDialog(w.window(), dialog, {}).then([](bool) {});
        WidgetTestWindow::settle();
        QVERIFY(!w.find<QWidget>(QStringLiteral("global::close")));
        QVERIFY(!w.find<QWidget>(QStringLiteral("tid_dialog_cancel")));
        QVERIFY(w.find<QWidget>(QStringLiteral("tid_dialog_submit")));
    }

    // A failed onSubmit counts as no answer: the confirm action isn't run, the result stays empty
    // and the button is released for another press. The second click proves that a retry really
    // starts onSubmit anew.
    void failingSubmitKeepsTheDialogOpen()
    {
        ScopedLocalisations loc(texts());
        FakeClock clock;
        // What the open dialog reports into outlives the window that closes it.
        int submits = 0;
        int confirms = 0;
        std::optional<bool> result;
        WidgetTestWindow w;
        auto* dialog = new MobileConfirmDialog({
            .title = QStringLiteral("Delete?"),
            .submitType = ConfirmDialogSubmitType::DELETE,
            .onSubmit = counting(&submits, true),
            .submitTestId = QStringLiteral("tid_confirm_delete"),
        });
        auto task = MobileConfirmDialog::showConfirmDialog(w.window(), dialog, counting(&confirms))
                        .then([&result](bool r) { result = r; });
        WidgetTestWindow::settle();
        // submitTestId takes the place of the usual tid_dialog_submit name.
        ProgressButton* confirm = w.find<ProgressButton>(QStringLiteral("tid_confirm_delete"));
        WidgetTestWindow::click(confirm);
        QCOMPARE(submits, 1);
        QVERIFY(!result);
        QVERIFY(!confirm->isLoadingShown());
        QVERIFY(confirm->isEnabled());
        WidgetTestWindow::click(confirm);
        QCOMPARE(submits, 2);
        QCOMPARE(confirms, 0);
    }

    // Saves a picture in the temp folder, replacing an earlier one of that name. The test checks
    // that saving works, not what the pixels show.
    void screenshotOfADeleteConfirmation()
    {
        ScopedLocalisations loc(texts());
        FakeClock clock;
        WidgetTestWindow w(QSize(700, 500));
        auto* dialog = new MobileConfirmDialog({
            .title = QStringLiteral("Delete the reward?"),
            .message = QStringLiteral("The reward **Cinema** is removed for every child."),
            .submitType = ConfirmDialogSubmitType::DELETE_DELAY,
            .seconds = 5,
        });
        auto task = MobileConfirmDialog::showConfirmDialog(w.window(), dialog, {}).then([](bool) {});
        WidgetTestWindow::settle();
        // Two of the five seconds pass first, so the picture catches a running countdown: 5 - 2
        // leaves "(3) Delete".
        clock.advance(2000);
        const QString path = QDir::temp().filePath(QStringLiteral("zentavo_confirm_dialog.png"));
        QVERIFY(w.window()->grab().save(path));
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("(3) Delete"));
    }

    // The white card is the dialog's own, whatever name its caller gives it for its tests;
    // over the blurred page only its rounded corners let the page through.
    void theCardIsDrawnWhateverTheDialogIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("as the kit names it") << QString();
        QTest::newRow("named by its caller") << QStringLiteral("delete_device_confirm");
    }

    void theCardIsDrawnWhateverTheDialogIsNamed()
    {
        QFETCH(QString, name);
        ScopedLocalisations loc(texts());
        MobileConfirmDialog dialog({ .title = QStringLiteral("Sign out?"), .seconds = 0 });
        if (!name.isEmpty())
            dialog.setObjectName(name);
        dialog.resize(dialog.sizeHint());
        QImage drawn(dialog.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so without this fill the corner checks below would
        // prove nothing.
        drawn.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground leaves out the window's own backdrop, which
        // would otherwise fill the corners and hide the rounding.
        dialog.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        // The middle of the top and left edges, two pixels in, must belong to the card; the
        // outermost corner pixels must lie outside its rounding.
        QCOMPARE(drawn.pixelColor(drawn.width() / 2, 2), QColor(Qt::white));
        QCOMPARE(drawn.pixelColor(2, drawn.height() / 2), QColor(Qt::white));
        QCOMPARE(drawn.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(drawn.pixelColor(drawn.width() - 1, drawn.height() - 1).alpha(), 0);
    }

    // Covers two ways out: Yes passes true to onResult once, and a dismissal passes nothing. Both
    // dialogs share one list, so the last size check would also catch a late second answer from
    // the first.
    void newConfirmDialogAnswersThroughTheCallback()
    {
        ScopedLocalisations loc(texts());
        FakeClock clock;
        WidgetTestWindow w;
        QList<bool> answers;
        auto onResult = [&answers](bool value) -> QCoro::Task<void> {
            answers.append(value);
            co_return;
        };
        auto* dialog = new NewConfirmDialog({ .onResult = onResult,
            .title = QStringLiteral("Sure?"),
            .message = QStringLiteral("*plain*"),
            .seconds = 2 });
        dialog->showConfirmDialog(w.window());
        WidgetTestWindow::settle();
        QCOMPARE(dialog->yesButton()->text(), QStringLiteral("(2) Yes"));
        QVERIFY(!dialog->yesButton()->isEnabled());
        clock.advance(2000);
        QVERIFY(dialog->yesButton()->isEnabled());
        // The click may delete the dialog, so a guarded pointer is read afterwards; deleted and
        // hidden both count as closed.
        QPointer<NewConfirmDialog> guard(dialog);
        WidgetTestWindow::click(dialog->yesButton());
        QCOMPARE(answers, QList<bool> { true });
        QVERIFY(!guard || !guard->isVisible());

        // Closed from outside: nothing is called.
        auto* other = new NewConfirmDialog(
            { .onResult = onResult, .title = QStringLiteral("Again?"), .message = QString() });
        other->showConfirmDialog(w.window());
        WidgetTestWindow::settle();
        // Fetched before the click, because afterwards the dialog may already be gone.
        QPointer<BlurredPopup> popup = BlurredPopup::enclosing(other);
        WidgetTestWindow::click(popup, QPoint(3, 3));
        // A finished popup deletes itself.
        QVERIFY(!popup || popup->isFinished());
        QCOMPARE(answers.size(), 1);
    }

    // Checks the order from inside the action, which looks at its own popup while it runs. The
    // first dialog covers an entry with no action, which must simply close; the second runs a real
    // one.
    void actionsDialogClosesBeforeRunning()
    {
        FakeClock clock;
        WidgetTestWindow w;
        bool closedFirst = false;
        // The action captures this pointer by reference and reads it when pressed, well after the
        // assignment. As a QPointer it also turns null once the dialog is deleted, which the first
        // half relies on.
        QPointer<ActionsDialog> dialog = new ActionsDialog(QStringLiteral("Choose"),
            { { QStringLiteral("Archive"),
                  [&] { closedFirst = BlurredPopup::enclosing(dialog)->isFinished(); } },
                { QStringLiteral("Nothing"), {} } });
        dialog->showConfirmDialog(w.window());
        WidgetTestWindow::settle();
        const QList<TextButtonT*> buttons
            = dialog->findChildren<TextButtonT*>(QStringLiteral("tid_btn_action_dialog"));
        // Both entries carry the same object name, so they are told apart by index: 0 is Archive,
        // 1 is Nothing.
        QCOMPARE(buttons.size(), 2);
        QVERIFY(dialog->findChild<TextButtonT*>(QStringLiteral("tid_btn_close_action_dialog")));
        WidgetTestWindow::click(buttons.at(1));
        QVERIFY(!dialog);

        QPointer<ActionsDialog> second = new ActionsDialog(QStringLiteral("Choose"),
            { { QStringLiteral("Archive"),
                [&] { closedFirst = BlurredPopup::enclosing(second)->isFinished(); } } });
        second->showConfirmDialog(w.window());
        WidgetTestWindow::settle();
        WidgetTestWindow::click(second->findChild<TextButtonT*>(QStringLiteral("tid_btn_action_dialog")));
        // Archive in the first dialog was never pressed, so closedFirst can have turned true only
        // inside this action.
        QVERIFY(closedFirst);
    }

    // Blanks alone count as empty, but an accepted text is handed over as typed, without trimming.
    void enterTextRefusesBlanks()
    {
        ScopedLocalisations loc(texts());
        FakeClock clock;
        WidgetTestWindow w;
        QStringList submitted;
        EnterTextDialog dialog(
            [&submitted](const QString& text) { submitted.append(text); }, QStringLiteral("Name the list"));
        bool closed = false;
        auto task = dialog.show(w.window()).then([&closed] { closed = true; });
        WidgetTestWindow::settle();
        QLineEdit* edit = dialog.field()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("   "));
        QCOMPARE(dialog.field()->errorLabel()->text(), QStringLiteral("Please enter a value"));
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("global::ok")));
        QVERIFY(!closed);
        QVERIFY(submitted.isEmpty());
        // Typed behind the three blanks already in the field, hence the leading spaces in the text
        // expected below.
        QTest::keyClicks(edit, QStringLiteral("Groceries"));
        QVERIFY(dialog.field()->errorLabel()->isHidden());
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("global::ok")));
        QTRY_VERIFY(closed);
        QCOMPARE(submitted, QStringList { QStringLiteral("   Groceries") });
    }

    // The dialog's task carries no value; finishing is the whole answer. No Cancel button is
    // shown, despite the class name.
    void okCancelDialogCompletesOnOk()
    {
        ScopedLocalisations loc(texts());
        FakeClock clock;
        WidgetTestWindow w;
        auto* dialog = new OkCancelDialog(QStringLiteral("Done"), QStringLiteral("All **set**"));
        bool done = false;
        auto task = dialog->showConfirmDialog(w.window()).then([&done] { done = true; });
        WidgetTestWindow::settle();
        QVERIFY(!w.find<QWidget>(QStringLiteral("global::cancel")));
        WidgetTestWindow::click(dialog->okButton());
        QTRY_VERIFY(done);
    }
};

QTEST_MAIN(TestConfirmDialogs)
#include "test_confirm_dialogs.moc"
