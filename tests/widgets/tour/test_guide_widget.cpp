/*
 * Drives a tour target end to end in a real test window. TourPage puts a GuideWidget with one key
 * on a page; a test publishes a step on the holder's stream, the widget answers a step of its key
 * by opening a GuideOverlay, and clicks on the popup's buttons write back to the holder. Tests
 * look up the overlay and its buttons by object name. Retries run on the FakeClock, so time passes
 * only when a test advances it, and settle() lets queued work finish before the checks.
 */
#include "support/foundation/fake_clock.h"
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/tour/guide_data_holder.h"
#include "widgets/tour/guide_overlay.h"
#include "widgets/tour/guide_widget.h"
#include "widgets/tour/guide_wrapper.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;
using zentavo::testing::WidgetTestWindow;

namespace {

const QString activityTab = QStringLiteral("mobile_guide_activities_activity_tab");
const QString templateTab = QStringLiteral("mobile_guide_activities_template_tab");
const QString insertText = QStringLiteral("mobile_guide_create_activity_insert_text");

// These must equal the holder's own steps in position and count as well as key, since the holder
// ignores a step that is not in its tours. They are built from the keys above, so they have to
// stay below them.
const GuideEntity firstOfTwo(activityTab, 1, 2, false);
const GuideEntity lastOfTwo(templateTab, 2, 2, true);

// A 1200 x 700 desktop window whose page carries one tour target at `place`.
struct TourPage {
    // The default place is the base for the expected numbers in the tests: the target covers x 100
    // to 200 and y 100 to 140.
    explicit TourPage(const QString& key, QRect place = QRect(100, 100, 100, 40))
        : window(QSize(1200, 700))
    {
        auto* button = new QPushButton(QStringLiteral("target"));
        guide = new GuideWidget(key, button, holder, window.page());
        guide->setGeometry(place);
        guide->show();
        WidgetTestWindow::settle();
    }
    // Null when no popup is open, which is how the tests check that nothing is shown.
    GuideOverlay* overlay() const { return window.find<GuideOverlay>(QStringLiteral("guide_overlay")); }

    // Declared before the window and therefore destroyed after it, so the holder outlives the
    // widgets that were given it.
    GuideDataHolder holder;
    WidgetTestWindow window;
    GuideWidget* guide;
};

} // namespace

class TestGuideWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aStepForItsKeyDimsAllButTheTarget()
    {
        // Created before the page, so it is still there while the page is torn down.
        FakeClock clock;
        const ScopedLocalisations texts({
            { QStringLiteral("global"), QStringLiteral("tid_tip"), QStringLiteral("Tip {} of {}") },
            { QStringLiteral("page_guide"), activityTab + QStringLiteral("_title"),
                QStringLiteral("Activities") },
        });
        TourPage page(activityTab);
        // A step with another key must leave this target silent.
        page.holder.currentStep().add(GuideEntity(templateTab, 2, 2, true));
        QVERIFY(!page.overlay());

        page.holder.currentStep().add(firstOfTwo);
        GuideOverlay* overlay = page.overlay();
        QVERIFY(overlay);
        // The hole is the target grown by 5 on every side: 100 - 5 = 95, 100 + 10 = 110 and 40 +
        // 10 = 50.
        QCOMPARE(overlay->hole(), QRectF(95, 95, 110, 50));
        // Below and to the right with a gap of 20: top is 140 + 20 = 160, left is 200 + 20 = 220.
        QCOMPARE(overlay->coordinates().top, std::optional<double>(160));
        QCOMPARE(overlay->coordinates().left, std::optional<double>(220));
        QCOMPARE(overlay->popup()->geometry().topLeft(), QPoint(220, 160));
        // A short explanation: 22 % of the window's width.
        QCOMPARE(overlay->popup()->width(), 264);
        QCOMPARE(
            page.window.find<QLabel>(QStringLiteral("guide_title"))->text(), QStringLiteral("Activities"));
        QCOMPARE(
            page.window.find<QLabel>(QStringLiteral("guide_position"))->text(), QStringLiteral("Tip 1 of 2"));
        // The first step has no previous button; its next button moves on.
        QVERIFY(!page.window.find<QWidget>(QStringLiteral("global::tid_prev")));
        QVERIFY(page.window.find<QWidget>(QStringLiteral("global::tid_next")));
        // Finish belongs to the last step, and this is step 1 of 2.
        QVERIFY(!page.window.find<QWidget>(QStringLiteral("global::tid_finish")));

        const QImage shot = page.window.window()->grab().toImage();
        // The result of save() is not checked, so a failed write does not fail the test.
        shot.save(QStringLiteral("/tmp/guide_overlay.png"));
        // Dimmed far from the target, clear inside the hole.
        QVERIFY(qGray(shot.pixel(1100, 650)) < 60);
        // The point (150, 120) is the middle of the target, well inside the hole.
        QVERIFY(qGray(shot.pixel(150, 120)) > 150);
    }

    void nextMovesTheTourAndRemovesThePopup()
    {
        FakeClock clock;
        TourPage page(activityTab);
        page.holder.currentStep().add(firstOfTwo);
        // A QPointer turns null when the overlay is deleted, so it can be checked after the click
        // without touching freed memory.
        QPointer<GuideOverlay> overlay = page.overlay();
        WidgetTestWindow::click(page.window.find<QWidget>(QStringLiteral("global::tid_next")));
        QVERIFY(!overlay || !overlay->isVisible());
        QCOMPARE(page.holder.currentStep().currentValue(), std::optional<GuideEntity>(lastOfTwo));
        QVERIFY(!overlay);
    }

    void theButtonsOfTheLastStep_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::optional<GuideEntity>>("after");
        // Finish and close take the popup away but do not clear the holder, so the step is still
        // its current value.
        QTest::newRow("finish keeps the step current")
            << QStringLiteral("global::tid_finish") << std::optional<GuideEntity>(lastOfTwo);
        QTest::newRow("close keeps the step current")
            << QStringLiteral("guide_close") << std::optional<GuideEntity>(lastOfTwo);
        QTest::newRow("previous goes back")
            << QStringLiteral("global::tid_prev") << std::optional<GuideEntity>(firstOfTwo);
    }
    void theButtonsOfTheLastStep()
    {
        QFETCH(QString, button);
        QFETCH(std::optional<GuideEntity>, after);
        FakeClock clock;
        TourPage page(templateTab);
        page.holder.currentStep().add(lastOfTwo);
        // Makes sure a popup was open, since the check after the click would otherwise pass for a
        // target that never answered.
        QVERIFY(page.overlay());
        QVERIFY(!page.window.find<QWidget>(QStringLiteral("global::tid_next")));
        WidgetTestWindow::click(page.window.find<QWidget>(button));
        // This also holds after "previous": the step it publishes has the key of the other tab,
        // for which this page has no target.
        QVERIFY(!page.overlay());
        QCOMPARE(page.holder.currentStep().currentValue(), after);
    }

    void theDontShowAgainBoxWritesTheToursFlag()
    {
        FakeClock clock;
        TourPage page(templateTab);
        page.holder.currentStep().add(lastOfTwo);
        auto* box = page.window.find<QCheckBox>(QStringLiteral("guide_dont_show_again"));
        QVERIFY(!box->isChecked());
        WidgetTestWindow::click(box);
        // Read through the first step although the box was ticked on the last one, because the
        // flag belongs to the tour.
        QVERIFY(page.holder.getDontShowAgain(firstOfTwo));
    }

    void aTargetBelowTheWindowShiftsTheDrawingUp()
    {
        FakeClock clock;
        // The target ends at 650 + 100 = 750, which is 50 below the window, and a margin of 20 is
        // added: 70.
        QCOMPARE(GuideWidget::maybeScroll(QRectF(100, 650, 100, 100), QSizeF(1200, 700)), 70.0);
        // A target that ends exactly at the window's edge, 600 + 100 = 700, still fits, so neither
        // shift nor margin applies.
        QCOMPARE(GuideWidget::maybeScroll(QRectF(100, 600, 100, 100), QSizeF(1200, 700)), 0.0);

        TourPage page(activityTab, QRect(100, 650, 100, 100));
        page.holder.currentStep().add(firstOfTwo);
        GuideOverlay* overlay = page.overlay();
        QVERIFY(overlay);
        // The target is drawn 70 higher, at 580, and the hole starts 5 above that, at 575.
        QCOMPARE(overlay->hole(), QRectF(95, 575, 110, 110));
        // Above the target: the bottom offset 700 - 630 = 70, moved up by the shift as well.
        QCOMPARE(overlay->coordinates().bottom, std::optional<double>(70));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. The popup ends at
        // 560, which is 20 above the shifted target at 580.
        QCOMPARE(overlay->popup()->geometry().bottom() + 1, 700 - 140);
    }

    void aTargetNotLaidOutIsRetriedElevenTimes()
    {
        FakeClock clock;
        TourPage page(activityTab);
        // A hidden target counts as not laid out, so the step starts the retries instead of a
        // popup.
        page.guide->hide();
        page.holder.currentStep().add(firstOfTwo);
        QVERIFY(!page.overlay());
        QVERIFY(page.guide->isRetrying());
        clock.advance(GuideWidget::retryMs * 10);
        // After ten periods one try is left; the eleventh ends the retrying.
        QVERIFY(page.guide->isRetrying());
        clock.advance(GuideWidget::retryMs);
        QVERIFY(!page.guide->isRetrying());
        // Once the tries are used up, showing the target does not start them again, and the step
        // simply stays current.
        page.guide->show();
        clock.advance(GuideWidget::retryMs * 5);
        QVERIFY(!page.overlay());
        QCOMPARE(page.holder.currentStep().currentValue(), std::optional<GuideEntity>(firstOfTwo));
    }

    void aTargetLaidOutDuringTheRetriesIsShown()
    {
        FakeClock clock;
        TourPage page(activityTab);
        page.guide->hide();
        page.holder.currentStep().add(firstOfTwo);
        clock.advance(GuideWidget::retryMs * 10);
        // Shown after the tenth try and before the eleventh, so only the last one can find it.
        page.guide->show();
        // The eleventh try still looks.
        clock.advance(GuideWidget::retryMs);
        QVERIFY(page.overlay());
        QVERIFY(!page.guide->isRetrying());
    }

    void aStepTheUserPerformsIsPassedOverWithoutShowing()
    {
        FakeClock clock;
        TourPage page(insertText);
        const GuideEntity titleStep(QStringLiteral("mobile_guide_create_activity_title"), 1, 2, false);
        page.holder.currentStep().add(titleStep);
        page.holder.next(titleStep);
        // Right after next() the performed step is still current: the target moves past it only
        // when events run, in settle() below.
        QCOMPARE(page.holder.currentStep().currentValue(),
            std::optional<GuideEntity>(GuideEntity::doAction(insertText)));
        QVERIFY(!page.overlay());
        WidgetTestWindow::settle();
        QVERIFY(!page.overlay());
        // The target itself called for the following step; no popup appeared on the way.
        QCOMPARE(page.holder.currentStep().currentValue()->key(),
            QStringLiteral("mobile_guide_create_activity_suggest_area_add_new"));
    }

    void aPopupOutlivesItsElement()
    {
        FakeClock clock;
        TourPage page(activityTab);
        page.holder.currentStep().add(firstOfTwo);
        QPointer<GuideOverlay> overlay = page.overlay();
        // Leaves page.guide dangling, so nothing after this line may use it. The popup does not go
        // down with the element and its buttons still reach the holder.
        delete page.guide;
        WidgetTestWindow::settle();
        QVERIFY(overlay && overlay->isVisible());
        WidgetTestWindow::click(page.window.find<QWidget>(QStringLiteral("global::tid_next")));
        QVERIFY(!overlay);
        QCOMPARE(page.holder.currentStep().currentValue(), std::optional<GuideEntity>(lastOfTwo));
    }

    void wrapGuideMakesATargetOnlyWhenAskedWithAStep_data()
    {
        QTest::addColumn<std::optional<QString>>("stepId");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("step and flag") << std::optional<QString>(activityTab) << true << true;
        QTest::newRow("flag off") << std::optional<QString>(activityTab) << false << false;
        // The flag alone is not enough: without a step there is no key to listen for.
        QTest::newRow("no step") << std::optional<QString>() << true << false;
    }
    void wrapGuideMakesATargetOnlyWhenAskedWithAStep()
    {
        QFETCH(std::optional<QString>, stepId);
        QFETCH(bool, enabled);
        QFETCH(bool, wrapped);
        GuideDataHolder holder;
        WidgetTestWindow window(QSize(600, 400));
        QWidget* page = window.page();
        auto* view = new QPushButton(QStringLiteral("tab"), page);
        // Either hands back the view untouched, or puts a GuideWidget in the view's place under
        // the same parent and makes the view its child.
        QWidget* result = GuideWrapper::wrapGuide(view, stepId, holder, enabled);
        // The cast gives null for a plain button, which tells the two results apart.
        auto* guide = qobject_cast<GuideWidget*>(result);
        QCOMPARE(guide != nullptr, wrapped);
        if (!wrapped) {
            QCOMPARE(result, view);
            QCOMPARE(view->parentWidget(), page);
            return;
        }
        // Dereferencing is fine here because the one row that expects wrapping has a step.
        QCOMPARE(guide->guideKey(), *stepId);
        QCOMPARE(view->parentWidget(), guide);
        QCOMPARE(guide->parentWidget(), page);
        // The wrapped element answers its step like any target.
        guide->setGeometry(20, 20, 100, 40);
        guide->show();
        WidgetTestWindow::settle();
        holder.currentStep().add(firstOfTwo);
        WidgetTestWindow::settle();
        QVERIFY(guide->overlay());
    }
};

// Needs a full QApplication, because the tests create and show widgets.
QTEST_MAIN(TestGuideWidget)
#include "test_guide_widget.moc"
