/*
 * Checks the tour at two levels: the panel's position is computed from plain rectangles, and the
 * tour itself runs in a DashboardScreenNew built on a MainScreenRig. showShell() brings the
 * parent's dashboard up and registers the widget the tour points at; cardsReady() then announces
 * that the cards are laid out, upon which the shell decides whether to show the tour. Conditions
 * must therefore be arranged between those two calls. The button's delay runs on the rig's clock,
 * which tests move forward by hand. The registered targets live in a shared instance that outlasts
 * a test, so cleanup() clears them.
 */
#include "foundation/app_shared_preferences.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/user_service.h"
#include "support/ui/main_screen_rig.h"
#include "ui/main/dashboard_coach_mark.h"
#include "ui/main/dashboard_coach_mark_layout.h"
#include "ui/main/dashboard_screen_new.h"
#include "widgets/buttons/floating_multi_actions_button.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/tour/dashboard_coach_mark_targets.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The parent dashboard's first-run tour: where its panel goes, when the shell shows it, its
// held-back button, and the seen flag written at its end.
class TestDashboardCoachMark : public QObject {
    Q_OBJECT

    std::unique_ptr<MainScreenRig> rig_;
    // Built from parts of rig_, so it must be destroyed first; one test resets it early to end a
    // tour halfway.
    std::unique_ptr<DashboardScreenNew> shell_;

    HubStreams& streams() { return rig_->pins.hub.hub->streams(); }

    // The parent's shell on "/main", the section's screen standing in for the learning cards.
    void showShell()
    {
        rig_->selectParentOnPc();
        // The shell is built only once the family's data is there.
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        shell_ = std::make_unique<DashboardScreenNew>(
            *rig_->shell, PinFamily::parent, rig_->pins.window->page());
        shell_->resize(1280, 800);
        rig_->pins.window->window()->resize(1280, 800);
        // The window is shown as well as the shell, since a Qt widget counts as visible only when
        // its parents are shown too.
        rig_->pins.window->window()->show();
        shell_->show();
        QTRY_VERIFY(!shell_->isWaiting());
        WidgetTestWindow::settle();
        // Comes after the wait, because it registers the section screen that exists at that
        // moment.
        DashboardCoachMarkTargets::instance().setLearningCards(shell_->sectionScreen());
    }
    void cardsReady()
    {
        DashboardCoachMarkTargets::instance().raiseLearningCardReady();
        WidgetTestWindow::settle();
    }
    // No selected user and a user without metadata both give nullopt, so callers cannot tell these
    // two apart.
    std::optional<DocumentMap> metadata() const
    {
        const std::optional<User>& user = rig_->pins.hub.hub->streams().selectedUser.currentValue();
        return user ? user->fields().metadata : std::nullopt;
    }
    bool seen() const
    {
        const std::optional<DocumentMap> data = metadata();
        // Only a stored true counts as seen; a missing key or false does not.
        return data && data->value(QStringLiteral("dashboardCoachMarkShownDesktop")) == DocumentValue(true);
    }
    void pressAfterTheDelay(DashboardCoachMark* tour)
    {
        // Advances by the whole delay from now, which is enough at either step however much of it
        // has already passed.
        rig_->pins.clock().advance(DashboardCoachMark::buttonDelayMs);
        QVERIFY(tour->isButtonEnabled());
        WidgetTestWindow::click(tour->button());
    }

private Q_SLOTS:
    void init()
    {
        ToastPresenter::setReducedMotion(true);
        rig_ = std::make_unique<MainScreenRig>();
    }
    void cleanup()
    {
        // The order matters: the shell refers to the rig's parts and sits in its window, so it
        // goes before them.
        shell_.reset();
        rig_.reset();
        // The shared instance would otherwise keep pointers to widgets that were destroyed with
        // the shell.
        DashboardCoachMarkTargets::instance().setLearningCards(nullptr);
        DashboardCoachMarkTargets::instance().setAiChatButton(nullptr);
    }

    void panelPlacement_data()
    {
        using L = DashboardCoachMarkLayout;
        QTest::addColumn<QRectF>("hole");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<int>("step");
        QTest::addColumn<QRectF>("panel");
        QTest::addColumn<double>("maxHeight");
        QTest::addColumn<bool>("below");
        const QSizeF wide(1280, 800);
        // The panel starts 16 below the hole: 100 + 100 + 16 = 216. It is centred on x = 800, and
        // 800 - 610 = 190 is half its width of 380. The height left is 800 - 216 - 16 = 568.
        QTest::newRow("room below: under the hole, centred")
            << QRectF(700, 100, 200, 100) << wide << 0 << QRectF(610, 216, L::panelWidth, 218) << 568.0
            << true;
        // Below the hole only 800 - 716 - 16 = 68 would remain, too little for 218. Above, the gap
        // is 18: 500 - 18 - 218 = 264, and the largest height is 500 - 18 - 12 = 470.
        QTest::newRow("near the bottom: above it") << QRectF(700, 500, 200, 200) << wide << 0
                                                   << QRectF(610, 264, L::panelWidth, 218) << 470.0 << false;
        // Centring on x = 50 would give 50 - 190 = -140, so the left edge is held at 20.
        QTest::newRow("second step: always above")
            << QRectF(20, 700, 60, 60) << wide << 1 << QRectF(20, 464, L::panelWidth, 218) << 670.0 << false;
        // 500 - 40 = 460 is less than the usual 380 plus nothing to spare at the sides, so the
        // panel runs from 20 to 480.
        QTest::newRow("narrow window: its width less 40") << QRectF(100, 100, 100, 50) << QSizeF(500, 900)
                                                          << 0 << QRectF(20, 166, 460, 218) << 718.0 << true;
        // Centred on x = 1240 the panel would start at 1050 and leave the window; 1280 - 20 - 380
        // = 880 is the furthest right it may start.
        QTest::newRow("at the right edge: kept 20 inside")
            << QRectF(1200, 100, 80, 80) << wide << 0 << QRectF(880, 196, L::panelWidth, 218) << 588.0
            << true;
        // Neither side has room. 60 - 18 - 218 = -176 is raised to 12, and the height of 60 - 30 =
        // 30 is raised to the floor of 120.
        QTest::newRow("above, near the top: the floor and the top clamp")
            << QRectF(700, 60, 200, 700) << wide << 0 << QRectF(610, 12, L::panelWidth, 218) << 120.0
            << false;
    }
    void panelPlacement()
    {
        QFETCH(QRectF, hole);
        QFETCH(QSizeF, window);
        QFETCH(int, step);
        QFETCH(QRectF, panel);
        QFETCH(double, maxHeight);
        QFETCH(bool, below);
        const DashboardCoachMarkLayout layout = DashboardCoachMarkLayout::compute(
            { .hole = hole, .window = window, .panelHeight = 218, .step = step });
        QCOMPARE(layout.panel, panel);
        QCOMPARE(layout.maxHeight, maxHeight);
        QCOMPARE(layout.below, below);
    }

    // Each row takes away one condition from a dashboard that is otherwise ready, so a tour that
    // still appears points to that one check.
    void shownOnlyWhenEverythingIsThere_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("automation runs") << QStringLiteral("automation");
        QTest::newRow("another section") << QStringLiteral("section");
        QTest::newRow("already seen") << QStringLiteral("seen");
        QTest::newRow("cards not laid out") << QStringLiteral("cards");
        QTest::newRow("no AI button") << QStringLiteral("button");
    }
    void shownOnlyWhenEverythingIsThere()
    {
        QFETCH(QString, missing);
        showShell();
        if (missing == QLatin1String("automation")) {
            static_cast<void>(rig_->pins.preferences().setAutomation(true));
            QVERIFY(rig_->pins.hub.settle([this] { return rig_->pins.preferences().isAutomationEnabled(); }));
        } else if (missing == QLatin1String("section")) {
            // The target is registered again after the switch; if it still pointed at the former
            // screen, the tour could stay away for that reason and not because of the section.
            rig_->pins.holder().desktopSection().add(
                GlobalDataHolder::DesktopSection(QStringLiteral("/modes"), DocumentMap {}));
            WidgetTestWindow::settle();
            // The section's screen changed: point at something shown.
            DashboardCoachMarkTargets::instance().setLearningCards(shell_->sectionScreen());
        } else if (missing == QLatin1String("seen")) {
            // The dotted name sets a single field inside the metadata map. The wait makes sure the
            // change has reached the selected user, where seen() reads it.
            static_cast<void>(rig_->pins.hub.users->update(PinFamily::parentUser,
                DocumentMap { { QStringLiteral("metadata.dashboardCoachMarkShownDesktop"), true } }));
            QVERIFY(rig_->pins.hub.settle([this] { return seen(); }));
        } else if (missing == QLatin1String("cards")) {
            shell_->sectionScreen()->hide();
        } else {
            DashboardCoachMarkTargets::instance().aiChatButton()->hide();
        }
        cardsReady();
        QCOMPARE(shell_->coachMark(), nullptr);
    }

    // One modal at a time: the tour waits for a dialog that is open, and comes when it closes.
    void anOpenDialogHoldsTheTourBack()
    {
        showShell();
        auto* content = new QLabel(QStringLiteral("A dialog"));
        BlurredPopup* dialog = WidgetExtension::openPopup(shell_.get(), content);
        WidgetTestWindow::settle();
        cardsReady();
        QCOMPARE(shell_->coachMark(), nullptr);
        dialog->finish();
        // There is no second cardsReady() here: closing the dialog alone has to bring the tour
        // that was held back.
        QTRY_VERIFY(shell_->coachMark() != nullptr);
    }

    void shownOnceAndTheSeenFlagWrittenAtTheEnd()
    {
        showShell();
        // Another metadata field is stored first, so that the end of the test can show that
        // writing the seen flag leaves it in place.
        static_cast<void>(rig_->pins.hub.users->update(PinFamily::parentUser,
            DocumentMap { { QStringLiteral("metadata.other"), QStringLiteral("kept") } }));
        QVERIFY(rig_->pins.hub.settle([this] { return metadata().has_value(); }));
        cardsReady();
        DashboardCoachMark* tour = shell_->coachMark();
        QVERIFY(tour);
        QCOMPARE(tour->step(), 0);
        // The hole is the section screen's rectangle in window coordinates, widened by 4 pixels on
        // every side.
        QCOMPARE(tour->shownHole()->rect,
            QRectF(shell_->sectionScreen()->mapTo(tour->window(), QPoint(0, 0)),
                QSizeF(shell_->sectionScreen()->size()))
                .adjusted(-4, -4, 4, 4));
        // A press in the first 3 s does nothing.
        rig_->pins.clock().advance(DashboardCoachMark::buttonDelayMs - 100);
        // 100 ms short of the delay the click must change nothing; the 100 ms added afterwards
        // reach the delay exactly, and the same click then moves on.
        QVERIFY(!tour->isButtonEnabled());
        WidgetTestWindow::click(tour->button());
        QCOMPARE(tour->step(), 0);
        rig_->pins.clock().advance(100);
        WidgetTestWindow::click(tour->button());
        QCOMPARE(tour->step(), 1);
        // The delay starts anew at the second step, so a quick double click cannot end the tour.
        QVERIFY(!tour->isButtonEnabled());
        QVERIFY(!tour->layout().below);
        // Another raise shows nothing more.
        cardsReady();
        QCOMPARE(shell_->coachMark(), tour);
        QVERIFY(!seen());

        // QPointer turns null when the tour is destroyed, which `tour` itself would not show; it
        // must not be followed after the last press.
        QPointer<DashboardCoachMark> alive(tour);
        pressAfterTheDelay(tour);
        QVERIFY(rig_->pins.hub.settle([this] { return seen(); }));
        QCOMPARE(metadata()->value(QStringLiteral("other")), DocumentValue(QStringLiteral("kept")));
        WidgetTestWindow::settle();
        QVERIFY(alive.isNull());
    }

    void aTourClosedEarlyWritesNothing()
    {
        showShell();
        cardsReady();
        QVERIFY(shell_->coachMark());
        // One press only reaches the second step; the shell is then destroyed with the tour still
        // open.
        pressAfterTheDelay(shell_->coachMark());
        shell_.reset();
        // Lets a write that was wrongly started arrive before the flag is read. seen() asks the
        // rig's hub, so it works without the shell.
        rig_->pins.hub.pump();
        QVERIFY(!seen());
    }

    void tapsOutsideThePanelAreSwallowed()
    {
        showShell();
        cardsReady();
        DashboardCoachMark* tour = shell_->coachMark();
        QVERIFY(tour);
        // childAt() gives the topmost child at that point. Getting the tour itself near the
        // window's corner shows that it covers the dashboard there, away from its panel.
        QWidget* below = tour->window()->childAt(QPoint(5, 5));
        QCOMPARE(below, tour);
        QVERIFY(!tour->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
};

QTEST_MAIN(TestDashboardCoachMark)
#include "test_dashboard_coach_mark.moc"
