/*
 * Drives the sign-up wizard from a stored record to its final submission. Apart from the dots
 * case, which builds its widget alone, the cases put a record into the rig, open the route, and
 * then read the view's step, its in-memory record and the stored copy. The record decides where
 * the wizard starts, so a case picks its page by what it leaves out, and everything that
 * influences the start has to be set before `open()`. From there `pressNext` moves on, or is
 * refused, and the step is compared afterwards. Events, toasts, opened addresses and HTTP replies
 * are held by the same rig.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/enum_traits.h"
#include "foundation/int_extensions.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "support/ui/onboarding_rig.h"
#include "support/widgets/accessibility_walk.h"
#include "ui/onboarding/onboarding_child_card.h"
#include "ui/onboarding/onboarding_dots.h"
#include "ui/onboarding/onboarding_kids_page.h"
#include "ui/onboarding/onboarding_view.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace zentavo;

namespace {

// With no templates given, a named child makes the wizard resume at ACTIVITIES; with an empty name
// it resumes earlier, at INTRO_KIDS. No id is passed here, so cases that need one read it back
// from the view's record.
OnboardingChildEntity child(const QString& name, QStringList templates = {})
{
    return OnboardingChildEntity(
        OnboardingChildEntity::Fields { .name = name, .activityTemplateIds = templates });
}

// The `true` marks the details as done, which takes the resume point past the two details steps.
// An empty child list then lands on INTRO_KIDS, whereas a record with `false` there lands on
// INTRO_DETAILS.
OnboardingEntity detailsDone(QList<OnboardingChildEntity> children)
{
    return OnboardingEntity(
        QStringLiteral("Ann"), QStringLiteral("Lee"), PinFamily::parentEmail, true, children);
}

QStringList toastTexts(OnboardingRig& rig)
{
    QStringList texts;
    // The search goes through the whole widget tree and does not ask for visibility, so a hidden
    // toast that still exists is listed too.
    for (DismissibleToast* toast : rig.screen.pins.window->window()->findChildren<DismissibleToast*>())
        texts.append(toast->text());
    return texts;
}

} // namespace

// The sign-up wizard of a family made at sign-up, over its store and the fake clock.
class TestOnboardingView : public QObject {
    Q_OBJECT

    bool pressNext(OnboardingRig& rig)
    {
        // A successful Next can replace the page and delete the button while the rig is still
        // waiting, hence the QPointer instead of a plain pointer.
        const QPointer<ProgressButton> next
            = rig.screen.pins.window->find<ProgressButton>(QStringLiteral("page_login::next_button"));
        // A page without a Next button fails the caller's QVERIFY here, before anything is
        // clicked.
        if (!next)
            return false;
        testing::WidgetTestWindow::click(next);
        // The press counts as finished when the button is gone or no longer shows loading. True
        // therefore does not mean that the wizard moved: a refused Next also returns true, and
        // callers must compare the step themselves.
        return rig.advanceUntil([next] { return !next || !next->isLoadingShown(); }, 20, 500);
    }

private Q_SLOTS:
    // Each row answers a little more than the one before, so the expected step moves on from
    // INTRO_DETAILS to COMPARABLE_PRODUCTS. The accessibility case borrows this table, so a row
    // added here also has its page walked for unnamed controls.
    void theWizardResumesAtTheFirstMissingAnswer_data()
    {
        QTest::addColumn<OnboardingEntity>("record");
        QTest::addColumn<OnboardingStep>("step");
        QTest::newRow("fresh") << OnboardingEntity("Ann", "Lee", PinFamily::parentEmail, false)
                               << OnboardingStep::INTRO_DETAILS;
        // An empty list stops at the introduction to the children, not at the KIDS page itself;
        // cases that need KIDS press Next once from here.
        QTest::newRow("no child") << detailsDone({}) << OnboardingStep::INTRO_KIDS;
        QTest::newRow("child without template")
            << detailsDone({ child("Mia") }) << OnboardingStep::ACTIVITIES;
        QTest::newRow("complete") << detailsDone({ child("Mia", { "t1" }) })
                                  << OnboardingStep::COMPARABLE_PRODUCTS;
    }
    void theWizardResumesAtTheFirstMissingAnswer()
    {
        QFETCH(OnboardingEntity, record);
        QFETCH(OnboardingStep, step);
        OnboardingRig rig;
        // The record has to be in place before the route opens, because the starting step is
        // derived from it.
        rig.store(record);
        rig.open();
        QVERIFY(rig.ready());
        QCOMPARE(rig.view()->step(), step);
        // Comparing the first event catches a wizard that passes through earlier steps on its way:
        // for the "no child" row the first name has to belong to INTRO_KIDS, not to a step that
        // was skipped.
        QCOMPARE(rig.sink->names().first(), QStringLiteral("ONBOARDING_") + valueName(step));
    }

    // A screen reader names every control of each step, the header's icon buttons too.
    void everyStepsControlsAreNamed_data() { theWizardResumesAtTheFirstMissingAnswer_data(); }
    void everyStepsControlsAreNamed()
    {
        // The borrowed table also has a step column; QTest does not require a case to fetch all
        // columns.
        QFETCH(OnboardingEntity, record);
        OnboardingRig rig;
        rig.store(record);
        rig.open();
        QVERIFY(rig.ready());
        const QStringList faults
            = testing::AccessibilityWalk::unnamedOrRoleless(rig.screen.pins.window->window());
        // The faults are joined into the failure message, so a single run shows all the controls
        // to mend on that page.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // Large and small dots sit at even steps, whatever the mix of sizes.
    void theDotsAreEvenlySpaced_data()
    {
        QTest::addColumn<bool>("hasChildren");
        QTest::newRow("with a child") << true;
        QTest::newRow("without a child") << false;
    }
    void theDotsAreEvenlySpaced()
    {
        QFETCH(bool, hasChildren);
        OnboardingDots dots;
        // Starts from all enumerators and drops ACTIVITIES for a family without children, the same
        // step the wizard leaves out once the last child is removed.
        QList<OnboardingStep> steps = enumValues<OnboardingStep>();
        if (!hasChildren)
            steps.removeAll(OnboardingStep::ACTIVITIES);
        dots.setSteps(steps, OnboardingStep::KIDS, hasChildren);
        const QList<QRectF> rects = dots.dotRects();
        // There is one dot more than there are steps, so a change to the step list must keep this
        // offset of one.
        QCOMPARE(rects.size(), steps.size() + 1);
        // The distance is taken between centres, because edges would differ wherever a small dot
        // stands beside a large one. At `largeDot + gap` or more, even two large neighbours keep
        // the full gap between them.
        const double step = rects[1].center().x() - rects[0].center().x();
        QVERIFY(step >= OnboardingDots::largeDot + OnboardingDots::gap);
        for (qsizetype i = 1; i < rects.size(); ++i) {
            // QCOMPARE on doubles allows a tiny relative difference, so rounding in the computed
            // centres does not fail the case.
            QCOMPARE(rects[i].center().x() - rects[i - 1].center().x(), step);
            QCOMPARE(rects[i].center().y(), rects[0].center().y());
        }
        // The two ends pin down both sizes: the row starts with a small dot and finishes with a
        // large one.
        QCOMPARE(rects.first().width(), double(OnboardingDots::smallDot));
        QCOMPARE(rects.last().width(), double(OnboardingDots::largeDot));
        // A layout gives the widget room by its size hint; a hint narrower than the last dot's
        // right edge could cut that dot off.
        QVERIFY(dots.sizeHint().width() >= rects.last().right());
    }

    // The long pages scroll with the kit's thin handle, not the platform's bar with arrows.
    void thePagesScrollWithTheThinHandle()
    {
        OnboardingRig rig;
        rig.store(detailsDone({}));
        rig.open();
        QVERIFY(rig.ready());
        auto* scroll = rig.screen.pins.window->find<QScrollArea>(QStringLiteral("onboarding_page_scroll"));
        QVERIFY(scroll);
        // The width hint tells the two kinds of bar apart without comparing pixels: 10 or less
        // passes as the thin handle.
        QVERIFY(scroll->verticalScrollBar()->sizeHint().width() <= 10);
    }

    void anUnreadableRecordCountsAsNone()
    {
        OnboardingRig rig;
        // The document exists but holds just a number under `nickname`, which stands here for a
        // record that cannot be read.
        rig.screen.pins.preferences().setOnboard(DocumentMap { { "nickname", 3 } }).then([](bool) {});
        // Proves that something was stored first; without this, the last check would also pass if
        // the write had never happened.
        QVERIFY(rig.stored());
        rig.open();
        // `ready()` is not awaited as elsewhere, since no wizard page is expected: the route must
        // lead to the splash, and the bad record must be gone by then.
        QVERIFY(rig.advanceUntil([&] { return rig.screen.topRoute() == DesktopRouter::splashRoute; }));
        QVERIFY(!rig.stored());
    }

    void removingEveryChildSkipsTheActivities()
    {
        OnboardingRig rig;
        // The empty name keeps the wizard at the children's introduction, so that one Next reaches
        // KIDS. A named child without templates would have started it at ACTIVITIES.
        rig.store(detailsDone({ child("") }));
        rig.open();
        QVERIFY(rig.ready());
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::KIDS);
        QCOMPARE(rig.view()->getAllowedSteps().size(), 7);
        testing::WidgetTestWindow::click(rig.screen.pins.window->find(QStringLiteral("tid_remove_child_0")));
        // The removal shows in the view's own record at once, before Next is pressed.
        QVERIFY(rig.view()->record()->children().isEmpty());
        // The allowed steps are worked out from the current children: 7 with one child, 6 after
        // the removal, ACTIVITIES being the one that falls away. Next then goes from KIDS straight
        // to TESTIMONIALS.
        QCOMPARE(rig.view()->getAllowedSteps().size(), 6);
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::TESTIMONIALS);
        // The accepted step was stored; the edits alone were not stored before it.
        QVERIFY(OnboardingEntity::fromJson(*rig.stored()).children().isEmpty());
    }

    // The limit applies to the sum of free time and token time, and exactly one day is still
    // allowed: 2:00 + 23:00 = 25 hours is refused, 2:00 + 22:00 = 24 hours is accepted.
    void aDayOfAllowanceAtMost()
    {
        OnboardingRig rig;
        rig.store(detailsDone({ child("") }));
        rig.open();
        QVERIFY(rig.ready());
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::KIDS);
        // The name is typed first because an empty one makes Next refuse as well. Without it the
        // refusal below would prove nothing about the allowance, and the final Next could not
        // succeed.
        QTest::keyClicks(qobject_cast<OnboardingKidsPage*>(rig.view()->currentPage())
                             ->cards()
                             .first()
                             ->nameField()
                             ->lineEdit(),
            QStringLiteral("Mia"));
        // The id is part of the error badge's object name, so it ties the message to this child's
        // card.
        const QString id = rig.view()->record()->children().first().id();
        auto* page = qobject_cast<OnboardingKidsPage*>(rig.view()->currentPage());
        OnboardingChildCard* card = page->card(id);
        card->freeTimeField()->setTestValue(QStringLiteral("2:00"));
        card->tokenTimeField()->setTestValue(QStringLiteral("23:00"));
        testing::WidgetTestWindow::settle();
        // The badge appears from the edit alone, before any Next, unlike the message about a
        // missing name.
        QVERIFY(rig.screen.pins.window->find<StatusBadge>(QStringLiteral("tid_allowance_error_msg_") + id));
        // The card shows the real total of 25 hours (90,000 seconds) and does not cap it at 24, so
        // the parent can see by how much it is over.
        QCOMPARE(card->maxForDay()->text(), IntExtensions::formatSecondsToHm(25 * 3600));
        // The press itself completes, so `pressNext` is true; the refusal shows in the step, which
        // stays at KIDS.
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::KIDS);
        card->tokenTimeField()->setTestValue(QStringLiteral("22:00"));
        testing::WidgetTestWindow::settle();
        QVERIFY(!rig.screen.pins.window->find<StatusBadge>(QStringLiteral("tid_allowance_error_msg_") + id));
        QVERIFY(pressNext(rig));
        // ACTIVITIES follows because the list still holds a child.
        QCOMPARE(rig.view()->step(), OnboardingStep::ACTIVITIES);
    }

    // Every child's age can be given, a 12-year-old's too, and the open list of ages scrolls
    // with the wheel and follows the arrow keys to the age chosen with Enter.
    void everyChildsAgeCanBeChosenFromAListThatScrolls()
    {
        OnboardingRig rig;
        rig.store(detailsDone({ child("") }));
        rig.open();
        QVERIFY(rig.ready());
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::KIDS);
        const QString id = rig.view()->record()->children().first().id();
        OnboardingChildCard* card = qobject_cast<OnboardingKidsPage*>(rig.view()->currentPage())->card(id);
        // The case works on the real combo box inside the field, so the popup, the wheel and the
        // keys take the same way as a user's input.
        QComboBox* ages = card->ageField()->comboBox();
        QStringList offered;
        for (int row = 0; row < ages->count(); ++row)
            offered.append(ages->itemText(row));
        // The range is pinned at both ends: the entry for no age comes first and 17 is last, with
        // 12 somewhere between them.
        QCOMPARE(offered.first(), QStringLiteral("N/A"));
        QVERIFY(offered.contains(QStringLiteral("12")));
        QCOMPARE(offered.last(), QStringLiteral("17"));

        testing::WidgetTestWindow::click(ages);
        QAbstractItemView* list = ages->view();
        // The popup opens through the event loop, so its visibility is polled rather than read
        // once.
        QTRY_VERIFY(list->isVisible());
        QScrollBar* bar = list->verticalScrollBar();
        // More ages than the list shows at once: it scrolls.
        QVERIFY(bar->maximum() > 0);
        const int before = bar->value();
        // A vertical angle delta of -120 is one notch of a common wheel turned towards the user,
        // which scrolls down. The event lives on the stack, which is fine because `sendEvent`
        // delivers it before returning; a posted event would have to be on the heap.
        QWheelEvent down(QPointF(10, 10), list->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
            QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list->viewport(), &down);
        // `before` was read with the popup already open, so the difference comes from the wheel
        // and not from the list scrolling to the current age as it opened.
        QVERIFY(bar->value() > before);
        // The keys go from the age shown (6) down to 12, and Enter takes it.
        for (int step = 0; step < 6; ++step)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        // The wheel moved the scroll position but not the current row, so counting starts at the
        // age shown: 6 + 6 presses = 12. The record holds the age as a number, not as the text of
        // the row.
        QCOMPARE(rig.view()->record()->children().first().realKidAge(), qint64(12));
    }

    // A refused field's message is about what it held then: once corrected, the message goes;
    // a new one comes only with the next Next.
    void aCorrectedNameLosesItsMessage()
    {
        OnboardingRig rig;
        rig.store(detailsDone({ child("") }));
        rig.open();
        QVERIFY(rig.ready());
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::KIDS);
        // This second Next meets the empty name: it is refused, the step stays at KIDS, and the
        // message appears as a result.
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::KIDS);
        // The page may be drawn anew after each edit: the field is looked up each time.
        const auto name = [&] {
            return qobject_cast<OnboardingKidsPage*>(rig.view()->currentPage())->cards().first()->nameField();
        };
        // The expected text comes from the same translation key, so rewording the message does not
        // break the case.
        const QString refused
            = LocKey(QStringLiteral("onboarding_validation"), QStringLiteral("non_valid_childname_msg"))
                  .text();
        QVERIFY(name()->errorLabel()->isVisible());
        QCOMPARE(name()->errorLabel()->text(), refused);
        QTest::keyClicks(name()->lineEdit(), QStringLiteral("Mia"));
        testing::WidgetTestWindow::settle();
        QVERIFY(!name()->errorLabel()->isVisible());
        // Selecting all and deleting brings back the very value that was refused. The message must
        // still stay away, which shows that it belongs to the press of Next and not to the field's
        // content.
        QTest::keyClick(name()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name()->lineEdit(), Qt::Key_Delete);
        testing::WidgetTestWindow::settle();
        QVERIFY(!name()->errorLabel()->isVisible());
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::KIDS);
        // The text is compared again as well as the visibility, so that the second refusal is
        // known to give the same reason as the first.
        QCOMPARE(name()->errorLabel()->text(), refused);
        QVERIFY(name()->errorLabel()->isVisible());
    }

    // The testimonials picture opens the web site; where the build has no such picture there
    // is no invisible place that does it.
    void aMissingPictureTakesNoTap()
    {
        OnboardingRig rig;
        rig.store(detailsDone({}));
        rig.open();
        QVERIFY(rig.ready());
        QVERIFY(pressNext(rig));
        // Without children this second Next leaves KIDS for TESTIMONIALS directly, as ACTIVITIES
        // is not among the steps.
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::TESTIMONIALS);
        QWidget* page = rig.view()->currentPage();
        QVERIFY(page);
        // Taps down the whole column, where the picture would lie; the link that says in words
        // where the stories are is the one visible place that opens them.
        QWidget* link = page->findChild<QWidget*>(QStringLiteral("tid_testimonials_link"));
        QVERIFY(link);
        // Brought into the page's coordinates, because the tap points below are given in them
        // while the link may sit inside nested widgets.
        const QRect linkArea(link->mapTo(page, QPoint(0, 0)), link->size());
        // Points run down the middle of the page at y = 5, 25, 45 and so on; a clickable area at
        // least 20 pixels high in that column cannot slip between two of them.
        for (int y = 5; y < page->height(); y += 20) {
            const QPoint at(page->width() / 2, y);
            if (linkArea.contains(at))
                continue;
            // `childAt` gives the innermost visible child, or null where nothing but the page
            // lies. The page then takes the click itself, and the point is translated to whichever
            // widget receives it.
            QWidget* under = page->childAt(at);
            QWidget* target = under ? under : page;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(page, at));
        }
        testing::WidgetTestWindow::settle();
        // The rig records addresses instead of opening them, so an empty list means that none of
        // the taps led anywhere.
        QVERIFY(rig.screen.pins.urls.opened.isEmpty());
    }

    // Where the build has no testimonials picture the page is not left empty under its title:
    // a link says where the families' stories are and opens them; no press strips' heading stands
    // over strips the build does not ship.
    void theTestimonialsPageSaysWhereTheStoriesAre()
    {
        OnboardingRig rig;
        rig.store(detailsDone({}));
        rig.open();
        QVERIFY(rig.ready());
        QVERIFY(pressNext(rig));
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::TESTIMONIALS);
        QWidget* page = rig.view()->currentPage();
        QVERIFY(page);
        auto* link = page->findChild<QWidget*>(QStringLiteral("tid_testimonials_link"));
        QVERIFY(link && link->isVisible());
        // Compares the room each label got with the width its text needs, so a translation too
        // long for the layout fails here and the message names the cut text.
        for (const QLabel* label : link->findChildren<QLabel*>())
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                qPrintable(label->text() + QStringLiteral(": cut")));
        bool said = false;
        const QString words
            = LocKey(QStringLiteral("page_login"), QStringLiteral("testimonials_read_online")).text();
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            // The sentence counts when at least one label with exactly these words is visible; a
            // hidden one is not enough.
            said = said || (label->isVisible() && label->text() == words);
            // Visibility is left out of this check on purpose of strictness: the heading may not
            // exist on the page even as a hidden label.
            QVERIFY(
                label->text() != LocKey(QStringLiteral("page_login"), QStringLiteral("futured_in")).text());
        }
        QVERIFY(said);
        testing::WidgetTestWindow::click(link);
        QCOMPARE(rig.screen.pins.urls.opened.size(), qsizetype(1));
        // Just the end of the address is compared, which leaves the host open while fixing the
        // page.
        QVERIFY(rig.screen.pins.urls.opened.first().toString().endsWith(QLatin1String("/testimonials")));
    }

    // Where the build has no picture for the children's introduction, the family's sign takes
    // its place: the page is never left empty under its title.
    void theChildrenIntroductionIsNeverEmpty()
    {
        OnboardingRig rig;
        rig.store(detailsDone({}));
        rig.open();
        QVERIFY(rig.ready());
        QCOMPARE(rig.view()->step(), OnboardingStep::INTRO_KIDS);
        auto* sign = rig.view()->currentPage()->findChild<QLabel*>(QStringLiteral("intro_kids_sign"));
        QVERIFY(sign);
        // `isHidden` asks about the sign's own flag, so the answer does not depend on whether its
        // parents are on screen at that moment.
        QVERIFY(!sign->isHidden());
        // A visible label can still be almost nothing; a hint of at least 100 pixels makes sure
        // the sign fills some of the space.
        QVERIFY(sign->sizeHint().height() >= 100);
    }

    void removingTheFirstOfThreeKeepsTheOthersFields()
    {
        OnboardingRig rig;
        // The first child is still unnamed, so the wizard resumes before the children step.
        rig.store(detailsDone({ child(""), child("Bo"), child("Lu") }));
        rig.open();
        QVERIFY(rig.ready());
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::KIDS);
        const QList<OnboardingChildEntity> before = rig.view()->record()->children();
        auto* page = qobject_cast<OnboardingKidsPage*>(rig.view()->currentPage());
        // Typing goes to the end of the text, so "Bo" becomes "Boby". An edit that is not yet
        // stored is what a careless rebuild of the cards would lose.
        QTest::keyClicks(page->card(before.at(1).id())->nameField()->lineEdit(), QStringLiteral("by"));
        testing::WidgetTestWindow::click(rig.screen.pins.window->find(QStringLiteral("tid_remove_child_0")));
        testing::WidgetTestWindow::settle();
        const QList<OnboardingChildEntity> after = rig.view()->record()->children();
        QCOMPARE(after.size(), 2);
        // The edited text must stay with its own child as that child moves from place 1 to place
        // 0, both in the record and, below, in the card's field.
        QCOMPARE(after.at(0).name(), QStringLiteral("Boby"));
        QCOMPARE(page->cards().size(), 2);
        QCOMPARE(page->cards().at(0)->nameField()->text(), QStringLiteral("Boby"));
        QCOMPARE(page->cards().at(1)->nameField()->text(), QStringLiteral("Lu"));
        // The remove buttons are numbered by position and not by child: with two children left, 0
        // and 1 exist and 2 must be gone.
        QVERIFY(rig.screen.pins.window->find(QStringLiteral("tid_remove_child_1")));
        QVERIFY(!rig.screen.pins.window->find(QStringLiteral("tid_remove_child_2")));
    }

    void backOnTheFirstStepAsksToSignOut_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("declined") << false;
        QTest::newRow("confirmed") << true;
    }
    void backOnTheFirstStepAsksToSignOut()
    {
        QFETCH(bool, confirmed);
        OnboardingRig rig;
        // The answer is laid down before the click, because the dialog is answered by the shell
        // double without any further input from the case.
        rig.screen.pins.hub.shell.setConfirmAnswer(confirmed);
        rig.store(OnboardingEntity("Ann", "Lee", PinFamily::parentEmail, false));
        rig.open();
        QVERIFY(rig.ready());
        // Opening the wizard has already sent events; they are cleared so that what is found later
        // comes from the back button.
        rig.sink->events.clear();
        testing::WidgetTestWindow::click(rig.screen.pins.window->find(QStringLiteral("tid_onboarding_back")));
        // The journal entry appears in both rows: the question is always put first, whatever the
        // answer will be.
        QVERIFY(rig.advanceUntil(
            [&] { return rig.screen.pins.hub.journal.entries().contains(QStringLiteral("shell.confirm")); }));
        // One comparison covers both directions: the event must be there after a yes and must be
        // missing after a no.
        QCOMPARE(rig.sink->names().contains(QStringLiteral("ONBORDING_LOGOUT")), confirmed);
        if (confirmed)
            return;
        // After a no the back action has to finish, too; if it stayed busy the button would be of
        // no further use, although the step looks unchanged.
        QVERIFY(rig.advanceUntil([&] { return !rig.view()->backBusy(); }));
        QCOMPARE(rig.view()->step(), OnboardingStep::INTRO_DETAILS);
        QVERIFY(rig.screen.pins.window->find(QStringLiteral("tid_onboarding_back")));
    }

    void theDetailsStepWritesTheSourcesAndMarksTheDetails()
    {
        OnboardingRig rig;
        // The query parameters are saved before the wizard opens and come back in the account's
        // analytics below, next to the chosen source.
        rig.screen.pins.preferences().saveUrlQueryParams(QStringLiteral("utm_source=test"));
        rig.store(OnboardingEntity("Ann", "Lee", PinFamily::parentEmail, false));
        rig.open();
        QVERIFY(rig.ready());
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::DETAILS);
        QWidget* blog = rig.screen.pins.window->find(QStringLiteral("page_login::user_source_BLOG_POST"));
        QVERIFY(blog);
        testing::WidgetTestWindow::click(blog);
        QVERIFY(pressNext(rig));
        QCOMPARE(rig.view()->step(), OnboardingStep::INTRO_KIDS);
        // Reaching the next step does not by itself prove that the account was written, so the
        // document is polled until the field is there.
        QVERIFY(rig.advanceUntil([&] {
            const auto account
                = rig.screen.pins.hub.store.read(QStringLiteral("accounts"), PinFamily::account);
            return account && account->contains(QStringLiteral("analyticsData"));
        }));
        const DocumentMap analytics
            = rig.screen.pins.hub.store.read(QStringLiteral("accounts"), PinFamily::account)
                  ->value(QStringLiteral("analyticsData"))
                  .toMap();
        // Comparing the serialized form checks both keys, their values, the list around the source
        // and the absence of other keys in one go.
        QCOMPARE(JsonCodec::serialize(DocumentValue(analytics)),
            QByteArray(R"({"trafficSource":["BLOG_POST"],"urlQueryParams":"utm_source=test"})"));
        // The flag is optional, so comparing with a filled optional tells "true" apart from "not
        // set".
        QCOMPARE(OnboardingEntity::fromJson(*rig.stored()).detailsCompleted(), std::optional<bool>(true));
    }

    void theLastStepSubmits_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("applied") << 200;
        QTest::newRow("backend failure") << 500;
    }
    void theLastStepSubmits()
    {
        QFETCH(int, status);
        OnboardingRig rig;
        rig.store(detailsDone({ child("Mia", { "t1" }) }));
        // The reply is registered before Next sends the request. The failing row also gets a body
        // that is not JSON, so the wizard has to cope with the status without a readable answer.
        rig.screen.pins.hub.http.reply("POST", rig.screen.pins.functionUrl("applyOnBoardDataNew"), status,
            status == 200 ? QByteArray(R"({"result":null})") : QByteArray("down"));
        rig.open();
        QVERIFY(rig.ready());
        QCOMPARE(rig.view()->step(), OnboardingStep::COMPARABLE_PRODUCTS);
        QVERIFY(pressNext(rig));
        if (status == 200) {
            QVERIFY(rig.advanceUntil([&] { return rig.screen.topRoute() == DesktopRouter::postLoginRoute; }));
            // The record goes away after success; as long as it exists, opening the wizard would
            // resume it.
            QVERIFY(!rig.stored());
            QVERIFY(rig.sink->names().contains(QStringLiteral("ONBOARDING_FINISHED")));
            return;
        }
        // A failure leaves three things to hold: the user is told, the route stays, and the record
        // is kept for another try.
        QVERIFY(toastTexts(rig).contains(QStringLiteral("Something went wrong. Please try again later")));
        QCOMPARE(rig.screen.topRoute(), DesktopRouter::onboardingRoute);
        QVERIFY(rig.stored());
        // A new start resumes where it stopped.
        rig.screen.navigator->pushNamedAndRemoveAll(DesktopRouter::onboardingRoute);
        // While the route is being replaced there may be no view, or a view without a page yet, so
        // both are tested before the step is read.
        QVERIFY(rig.advanceUntil([&] { return rig.view() && rig.view()->currentPage(); }));
        QCOMPARE(rig.view()->step(), OnboardingStep::COMPARABLE_PRODUCTS);
    }
};

// Supplies `main` with the application object and runs the private slots. The moc include after it
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestOnboardingView)
#include "test_onboarding_view.moc"
