/*
 * Checks the dialog frames BasicDialogHead, BasicDialogHeadless and BasicDialogHeadlessNew: which
 * buttons they show, when saving is allowed and what the popup returns on closing. Tests open a
 * frame through show(), which keeps the popup's eventual answer in a Shown record, and then press
 * buttons found by object name. Saving goes through stub actions that either succeed at once or
 * wait at a Gate, so a test can look at a frame while a save is still running.
 */
#include "support/foundation/fake_clock.h"
#include "support/foundation/gate.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {
// 2000 pixels is far more than a window 600 pixels high offers, so the height limit has to take
// hold.
QLabel* tallContent()
{
    auto* label = new QLabel(QStringLiteral("content"));
    label->setMinimumHeight(2000);
    return label;
}

AsyncAction succeeding(int* calls)
{
    return [calls]() -> QCoro::Task<Outcome<void>> {
        ++*calls;
        co_return Outcome<void>::success();
    };
}

// Builds a save that stays pending until the gate opens, then succeeds or fails. The captures
// belong to the lambda object and fail is read after the wait, so the action and the gate must
// live until the save has finished.
AsyncAction gated(Gate* gate, bool fail)
{
    return [gate, fail]() -> QCoro::Task<Outcome<void>> {
        co_await gate->passage();
        if (fail)
            co_return Error(QStringLiteral("unavailable"), QStringLiteral("The store is offline"));
        co_return Outcome<void>::success();
    };
}

struct Shown {
    // The outer optional tells whether the popup has answered, the inner one whether the answer
    // holds a value. Empty outside means no answer yet; filled with an empty inside means closed
    // without a value.
    std::optional<std::optional<QVariant>> result;
    std::optional<QCoro::Task<void>> task;
};

std::shared_ptr<Shown> show(WidgetTestWindow& w, QWidget* dialog)
{
    auto shown = std::make_shared<Shown>();
    // A popup still open when its test ends answers after the test's record is gone.
    shown->task.emplace(WidgetExtension::showInPopup(w.window(), dialog)
                            .then([weak = std::weak_ptr<Shown>(shown)](std::optional<QVariant> r) {
                                // Capturing a shared pointer instead would form a ring, as the
                                // record itself owns the task that holds this continuation.
                                if (const auto alive = weak.lock())
                                    alive->result = r;
                            }));
    WidgetTestWindow::settle();
    return shown;
}
} // namespace

class TestDialogFrames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headSaveFollowsValidationAndChecksAgain()
    {
        FakeClock clock;
        WidgetTestWindow w;
        bool valid = false;
        int checks = 0;
        // -1 means that onSave hasn't run; afterwards it holds the number of checks made up to
        // that moment.
        int checksAtSave = -1;
        auto* head = new BasicDialogHead({
            .title = QStringLiteral("Edit"),
            .child = new QLabel(QStringLiteral("form")),
            .onSave = [&]() -> QCoro::Task<Outcome<void>> {
                checksAtSave = checks;
                co_return Outcome<void>::success();
            },
            .validation =
                [&] {
                    ++checks;
                    return valid;
                },
        });
        auto shown = show(w, head);
        ProgressButton* save = w.find<ProgressButton>(QStringLiteral("tid_dialog_submit"));
        QVERIFY(save);
        QVERIFY(!save->isEnabled());
        WidgetTestWindow::click(save);
        QCOMPARE(checksAtSave, -1);

        valid = true;
        // Changing the flag alone tells the frame nothing; rerender makes it ask validation again.
        head->rerender();
        QVERIFY(save->isEnabled());
        const int before = checks;
        WidgetTestWindow::click(save);
        // Checked once more when pressed, then saved; the frame stays open.
        QCOMPARE(checksAtSave, before + 1);
        QVERIFY(!shown->result);
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("tid_close")));
        QTRY_VERIFY(shown->result.has_value());
        QCOMPARE(*shown->result, std::optional<QVariant>());
    }

    void headBarLayouts()
    {
        FakeClock clock;
        WidgetTestWindow w;
        int saves = 0;
        auto* single = new BasicDialogHead({ .title = QStringLiteral("One"),
            .child = new QLabel,
            .onSave = succeeding(&saves),
            .id = QStringLiteral("bonus") });
        auto shown = show(w, single);
        // The id takes the place of "tid" in the button names, so "bonus" gives
        // bonus_dialog_submit.
        QVERIFY(!w.find<QWidget>(QStringLiteral("bonus_dialog_cancel")));
        ProgressButton* save = w.find<ProgressButton>(QStringLiteral("bonus_dialog_submit"));
        QVERIFY(save);
        QCOMPARE(save->width(), 320);
        BlurredPopup::close(single);
        WidgetTestWindow::settle();

        // With onCancel and no onSave, the bar has Cancel but no submit button.
        int cancels = 0;
        auto* cancelOnly = new BasicDialogHead(
            { .title = QStringLiteral("Two"), .child = new QLabel, .onCancel = [&cancels] { ++cancels; } });
        auto second = show(w, cancelOnly);
        QVERIFY(!w.find<QWidget>(QStringLiteral("tid_dialog_submit")));
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("tid_dialog_cancel")));
        QCOMPARE(cancels, 1);
        BlurredPopup::close(cancelOnly);
        WidgetTestWindow::settle();
    }

    void contentHeightDependsOnTheBar_data()
    {
        QTest::addColumn<bool>("withBar");
        QTest::addColumn<int>("limit");
        // The limit is a share of the window height of 600: 600 * 0.57 = 342 with a button bar,
        // 600 * 0.70 = 420 without.
        QTest::newRow("with bar: 57 %") << true << 342;
        QTest::newRow("without bar: 70 %") << false << 420;
    }

    void contentHeightDependsOnTheBar()
    {
        QFETCH(bool, withBar);
        FakeClock clock;
        WidgetTestWindow w(QSize(800, 600));
        int saves = 0;
        // An empty AsyncAction counts as no save, and with no cancel action either the frame has
        // no bar.
        auto* head = new BasicDialogHead({ .title = QStringLiteral("Tall"),
            .child = tallContent(),
            .onSave = withBar ? succeeding(&saves) : AsyncAction() });
        auto shown = show(w, head);
        QTEST(head->contentBox()->maximumHeight(), "limit");
        QVERIFY(head->contentBox()->height() <= head->contentBox()->maximumHeight());
        auto* headless = new BasicDialogHeadlessNew(
            { .child = tallContent(), .onSave = withBar ? succeeding(&saves) : AsyncAction() });
        // Opened while the first popup is still there; both kinds of frame must keep the same
        // limits.
        auto second = show(w, headless);
        QTEST(headless->contentBox()->maximumHeight(), "limit");
    }

    // No onCancel is given, so Cancel itself closes the popup with an answer that holds no value,
    // and nothing is saved.
    void headlessNewCancelWithoutActionCloses()
    {
        FakeClock clock;
        WidgetTestWindow w;
        int saves = 0;
        auto shown = show(w,
            new BasicDialogHeadlessNew({ .title = QStringLiteral("New"),
                .child = new QLabel,
                .onSave = succeeding(&saves),
                .showCancel = true }));
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("tid_dialog_cancel")));
        QTRY_VERIFY(shown->result.has_value());
        QCOMPARE(*shown->result, std::optional<QVariant>());
        QCOMPARE(saves, 0);
    }

    void headlessNewSaveStaysBusyAfterSuccessOnly_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("busyAfter");
        QTest::newRow("success keeps the button busy") << false << true;
        QTest::newRow("failure frees the button") << true << false;
    }

    // After success the button stays busy while the frame is still open; after a failure it is
    // free for another try. Neither outcome closes the popup by itself, which the last check
    // covers.
    void headlessNewSaveStaysBusyAfterSuccessOnly()
    {
        QFETCH(bool, fail);
        FakeClock clock;
        WidgetTestWindow w;
        Gate gate;
        auto* dialog = new BasicDialogHeadlessNew(
            { .title = QStringLiteral("Save"), .child = new QLabel, .onSave = gated(&gate, fail) });
        auto shown = show(w, dialog);
        ProgressButton* save = w.find<ProgressButton>(QStringLiteral("tid_dialog_submit"));
        WidgetTestWindow::click(save);
        QVERIFY(dialog->isSaving());
        QVERIFY(save->isLoadingShown());
        WidgetTestWindow::click(save);
        // Had the second click started another save, two would be waiting at the gate.
        QCOMPARE(gate.waiting(), 1);
        gate.open();
        WidgetTestWindow::settle();
        QTEST(dialog->isSaving(), "busyAfter");
        QTEST(save->isLoadingShown(), "busyAfter");
        QVERIFY(!shown->result);
    }

    // Looks at the outcome alone: with validation returning false, a click neither starts onSave
    // nor leaves the frame saving.
    void headlessNewValidationBlocksSave()
    {
        FakeClock clock;
        WidgetTestWindow w;
        int saves = 0;
        auto* dialog = new BasicDialogHeadlessNew(
            { .child = new QLabel, .onSave = succeeding(&saves), .validation = [] { return false; } });
        auto shown = show(w, dialog);
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("tid_dialog_submit")));
        QCOMPARE(saves, 0);
        QVERIFY(!dialog->isSaving());
    }

    // This frame shows loading as isLoading says, not by its own save. A true flag puts a spinner
    // up and leaves the buttons out; with false the button shows no loading even while a save
    // runs.
    void headlessLoadingStateBelongsToTheCaller()
    {
        FakeClock clock;
        WidgetTestWindow w;
        int saves = 0;
        auto* loading = new BasicDialogHeadless({ .title = QStringLiteral("Busy"),
            .child = new QLabel,
            .onSave = succeeding(&saves),
            .isLoading = true,
            .showCancel = true });
        auto first = show(w, loading);
        QVERIFY(loading->loadingSpinner() && loading->loadingSpinner()->isVisible());
        QVERIFY(!loading->saveButton());
        // Left out although showCancel is true.
        QVERIFY(!loading->cancelButton());
        BlurredPopup::close(loading);
        WidgetTestWindow::settle();

        Gate gate;
        auto* idle = new BasicDialogHeadless({ .child = new QLabel,
            .onSave = gated(&gate, false),
            .isLoading = false,
            .id = QStringLiteral("goal") });
        auto second = show(w, idle);
        ProgressButton* save = w.find<ProgressButton>(QStringLiteral("goal_dialog_submit"));
        WidgetTestWindow::click(save);
        QVERIFY(idle->isSaving());
        QVERIFY(!save->isLoadingShown());
        // Lets the pending save finish before the gate goes out of scope.
        gate.open();
        WidgetTestWindow::settle();
    }
};

QTEST_MAIN(TestDialogFrames)
#include "test_dialog_frames.moc"
