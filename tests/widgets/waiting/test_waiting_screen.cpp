/*
 * Drives a waiting screen through its tap-to-diagnose path and the re-login button that path
 * reveals. Every test gets a fresh rig, places the screen on the rig's page and taps or clicks it.
 * The outcome of a re-login is read from outside the screen: a splash entry in the hub's journal
 * means signed out, and an unlock dialog under the window means a PIN is wanted. The re-login
 * tests differ mainly in what is selected before the click.
 */
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "support/widgets/pin_services_rig.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/waiting_screen.h"

#include <QLineEdit>
#include <QTest>

using namespace zentavo;

// Lets the enum be held in a QVariant, which the test table's columns use. The macro belongs at
// global scope, hence the qualified name.
Q_DECLARE_METATYPE(zentavo::DesktopBackgroundType)

class TestWaitingScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<PinServicesRig> rig_;

    WaitingScreen* screen(DesktopBackgroundType background = DesktopBackgroundType::GRADIENT)
    {
        // One empty and one filled value, so the diagnostics must report both cases: "Account:
        // null" and "User: OK".
        const std::optional<QString> account;
        const std::optional<QString> user = QStringLiteral("u1");
        auto* waiting = new WaitingScreen(QStringLiteral("ChildDashboard"),
            { WaitingScreen::AwaitedValue::of(QStringLiteral("Account"), account),
                WaitingScreen::AwaitedValue::of(QStringLiteral("User"), user) },
            background, rig_->services.get(), rig_->window->page());
        waiting->resize(600, 500);
        waiting->show();
        return waiting;
    }

    // Six is the threshold: after five taps the diagnostics are still empty. Call this before
    // using reloginButton().
    static void tapSixTimes(WaitingScreen* waiting)
    {
        for (int i = 0; i < 6; ++i)
            waiting->tap();
    }

    // Relies on the rig being rebuilt for each test, so an entry from an earlier sign-out cannot
    // count.
    bool signedOut() const { return rig_->hub.journal.entries().contains(QStringLiteral("shell.splash")); }

    // Null while no dialog is open, so it serves as both presence check and accessor.
    UnlockPinDialog* unlockDialog() const { return rig_->window->window()->findChild<UnlockPinDialog*>(); }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<PinServicesRig>();
        rig_->putFamily();
        rig_->startHub();
    }

    // Qt Test also runs this after a failed check, so a broken test leaves no rig behind.
    void cleanup() { rig_.reset(); }

    void theSixthTapShowsWhatIsMissingAndTheWayOut()
    {
        WaitingScreen* waiting = screen();
        for (int i = 0; i < 5; ++i) {
            QTest::mouseClick(
                waiting->findChild<QWidget*>(QStringLiteral("tid_waiting_spinner")), Qt::LeftButton);
        }
        QVERIFY(waiting->diagnosticLines().isEmpty());
        QVERIFY(!rig_->window->find<ProgressButton>(QStringLiteral("itd_relogin")));
        QTest::mouseClick(
            waiting->findChild<QWidget*>(QStringLiteral("tid_waiting_spinner")), Qt::LeftButton);
        QCOMPARE(waiting->tapCount(), 6);
        QCOMPARE(waiting->diagnosticLines(),
            QStringList({ QStringLiteral("Class: ChildDashboard"), QStringLiteral("Account: null"),
                QStringLiteral("User: OK") }));
        ProgressButton* relogin = rig_->window->find<ProgressButton>(QStringLiteral("itd_relogin"));
        QVERIFY(relogin);
        QCOMPARE(relogin->text(), QStringLiteral("Re-Login"));
    }

    // Qt Test pairs this table with the test by the _data suffix and runs the test once per row.
    void theSpinnerTakesTheBackgroundsColour_data()
    {
        QTest::addColumn<DesktopBackgroundType>("background");
        QTest::addColumn<QColor>("spinner");
        QTest::newRow("gradient") << DesktopBackgroundType::GRADIENT << baseTheme().colorScheme().onPrimary;
        QTest::newRow("white") << DesktopBackgroundType::SOLID_WHITE << baseTheme().colorScheme().primary;
        QTest::newRow("transparent") << DesktopBackgroundType::TRANSPARENT
                                     << baseTheme().colorScheme().primary;
    }

    void theSpinnerTakesTheBackgroundsColour()
    {
        QFETCH(DesktopBackgroundType, background);
        QFETCH(QColor, spinner);
        QCOMPARE(screen(background)->spinnerColour(), spinner);
    }

    void reloginSignsOutAtOnceWithoutARegisteredPc()
    {
        WaitingScreen* waiting = screen();
        tapSixTimes(waiting);
        testing::WidgetTestWindow::click(waiting->reloginButton());
        QVERIFY(rig_->advanceUntil([this] { return signedOut(); }));
        // Checked after the sign-out, because straight after the click a dialog might merely not
        // have appeared yet.
        QVERIFY(!unlockDialog());
    }

    void reloginSignsOutAtOnceWhileAParentIsSelected()
    {
        rig_->selectChildOnPc();
        // The parent is added on top of a child's PC selection, so only the parent explains why no
        // PIN is asked.
        rig_->holder().userId().add(PinFamily::parentUser);
        rig_->holder().avatarId().add(PinFamily::parent);
        // Waits until the stream reports the parent; clicking earlier could still act on the
        // child.
        QVERIFY(rig_->hub.settle([this] {
            const auto& avatar = rig_->hub.hub->streams().selectedAvatar.currentValue();
            return avatar && avatar->id() == PinFamily::parent;
        }));
        WaitingScreen* waiting = screen();
        tapSixTimes(waiting);
        testing::WidgetTestWindow::click(waiting->reloginButton());
        QVERIFY(rig_->advanceUntil([this] { return signedOut(); }));
        QVERIFY(!unlockDialog());
    }

    void aChildOnARegisteredPcNeedsThePcsPin()
    {
        rig_->selectChildOnPc();
        // Without a selected device, re-login would sign out at once, as in the test without a PC.
        QVERIFY(rig_->hub.settle(
            [this] { return rig_->hub.hub->streams().selectedDevice.currentValue().has_value(); }));
        WaitingScreen* waiting = screen();
        tapSixTimes(waiting);
        testing::WidgetTestWindow::click(waiting->reloginButton());
        QTRY_VERIFY(unlockDialog());
        UnlockPinDialog* dialog = unlockDialog();
        QTest::keyClicks(dialog->field()->lineEdit(), QStringLiteral("0000"));
        testing::WidgetTestWindow::click(dialog->frame()->saveButton());
        QTRY_VERIFY(!dialog->frame()->saveButton()->isLoadingShown());
        // Lets pending hub work run, so a sign-out set off by the refused PIN would show before
        // the next check.
        rig_->hub.pump();
        QVERIFY(!signedOut());
        // Typed keys add to the existing text, so the refused "0000" must be cleared first.
        dialog->field()->setText(QString());
        QTest::keyClicks(dialog->field()->lineEdit(), PinFamily::unlockPin);
        testing::WidgetTestWindow::click(dialog->frame()->saveButton());
        QVERIFY(rig_->advanceUntil([this] { return signedOut(); }));
    }
};

QTEST_MAIN(TestWaitingScreen)
#include "test_waiting_screen.moc"
