/*
 * Tests the question asked before a mode is disabled, deleted or unlinked, through the same static
 * call its callers use. The call's answer lands in an optional, which lets the tests tell "not
 * answered yet" from yes and no. If no child would lose their last mode, the answer is yes with no
 * dialog left open; otherwise a confirmation appears and its buttons decide. The rig's clock is
 * moved by hand, so the hold needs no real waiting.
 */
#include "support/ui/modes_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/modes/last_available_mode_check_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"

#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The last-mode check as its callers meet it: it answers at once when nobody is affected, and
// otherwise holds its confirmation for three seconds.
class TestLastAvailableModeCheckDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;
    // Empty until the question is answered. It must be reset between tests, or an old answer would
    // satisfy the next wait.
    std::optional<bool> answer_;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    LastAvailableModeCheckDialog* dialog()
    {
        return window().find<LastAvailableModeCheckDialog>(QStringLiteral("LastAvailableModeCheckDialog"));
    }
    // Without an avatar the question is about everybody linked to the mode; with one it is about
    // that child. The mode must be in the hub's list, as the lookup is dereferenced.
    void ask(const QString& modeId, LastModeAction action, std::optional<QString> avatarId = std::nullopt)
    {
        window().window()->show();
        LastAvailableModeCheckDialog::ask(
            window().page(), *rig_->services, *rig_->listed(modeId), avatarId, action)
            .then([this](bool yes) { answer_ = yes; });
        WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ModesRig>();
        answer_.reset();
    }
    void cleanup() { rig_.reset(); }

    void nobodyAffectedAnswersYesAtOnce_data()
    {
        QTest::addColumn<QString>("mode");
        // The action travels through the table as an int and is cast back before the call.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("avatar");
        // The second child has both Games and Evening, so losing either one leaves the other.
        QTest::newRow("disable a second mode") << ModesRig::games << int(LastModeAction::DISABLE) << "";
        QTest::newRow("delete a mode nobody uses alone")
            << ModesRig::evening << int(LastModeAction::DELETE) << "";
        // School is the first child's only mode, but the child being unlinked is the second, who
        // does not use it.
        QTest::newRow("unlink somebody else")
            << ModesRig::school << int(LastModeAction::UNLINK) << PinFamily::secondKid;
    }
    void nobodyAffectedAnswersYesAtOnce()
    {
        QFETCH(QString, mode);
        QFETCH(int, action);
        QFETCH(QString, avatar);
        ask(mode, LastModeAction(action), avatar.isEmpty() ? std::nullopt : std::optional<QString>(avatar));
        QVERIFY(rig_->settle([this] { return answer_.has_value(); }));
        QVERIFY(*answer_);
        QVERIFY(!dialog());
    }

    // The confirmation's submit waits three seconds; confirming answers yes.
    void theConfirmationWaitsThreeSeconds()
    {
        ask(ModesRig::school, LastModeAction::DELETE);
        QVERIFY(rig_->settle([this] { return dialog() && dialog()->confirmation(); }));
        MobileConfirmDialog* confirm = dialog()->confirmation();
        // School is linked to the first child alone, so that child is the one affected.
        QCOMPARE(dialog()->affected().size(), 1);
        QCOMPARE(dialog()->affected().first().id(), PinFamily::kid);
        // 2,900 ms is just short of the three seconds, so the button is still held and the click
        // below must leave the question unanswered.
        rig_->screen.clock().advance(2'900);
        WidgetTestWindow::settle();
        QVERIFY(confirm->isHeld());
        WidgetTestWindow::click(confirm->confirmButton());
        QVERIFY(!answer_);
        // Moves the clock on until the hold ends; the same button then has to work, with no second
        // dialog.
        QVERIFY(rig_->screen.advanceUntil([confirm] { return !confirm->isHeld(); }, 50, 10));
        WidgetTestWindow::click(confirm->confirmButton());
        QVERIFY(rig_->settle([this] { return answer_.has_value(); }));
        QVERIFY(*answer_);
    }

    void closingAnswersNo()
    {
        ask(ModesRig::school, LastModeAction::DISABLE);
        QVERIFY(rig_->settle([this] { return dialog() && dialog()->confirmation(); }));
        // Closing has to deliver a no. Were the question left open, the caller would wait without
        // an answer, so the test first checks that there is one.
        WidgetTestWindow::click(window().find(QStringLiteral("global::close")));
        QVERIFY(rig_->settle([this] { return answer_.has_value(); }));
        QVERIFY(!*answer_);
    }
};

QTEST_MAIN(TestLastAvailableModeCheckDialog)
#include "test_last_available_mode_check_dialog.moc"
