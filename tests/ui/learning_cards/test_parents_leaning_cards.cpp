/*
 * Shows the parent home's card strip at a fixed width and checks which cards it offers, how its
 * pages turn and how a card leaves it. Tests put the family's lists into the rig, call show(), and
 * wait with shows() until the strip holds the expected cards. Actions are clicks or a drag on the
 * strip, and their effects are read back from the strip or from the lists and ratings in the rig.
 * Lists changed while the strip is on screen must reach it as well.
 */
#include "support/ui/learning_cards_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/learning_cards/elaborate_dialog.h"
#include "ui/learning_cards/learning_card_widget.h"
#include "ui/learning_cards/parents_leaning_cards.h"
#include "ui/learning_cards/rating_widget.h"
#include "ui/learning_cards/steps_widget.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/tour/dashboard_coach_mark_targets.h"

#include <QTest>
#include <QToolButton>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// Fixed so that the strip's expected height can be worked out from it.
constexpr int stripWidth = 379;

// Keeps the order of the widgets, so comparing the result checks the order of the cards too.
QStringList idsOf(const QList<LearningCardWidget*>& faces)
{
    QStringList ids;
    for (const LearningCardWidget* face : faces)
        ids.append(face->card().id());
    return ids;
}

} // namespace

// The learning-card strip of the parent home: what it offers, how it turns pages, and how a
// card waiting for review is rated or dismissed.
class TestParentsLeaningCards : public QObject {
    Q_OBJECT

    std::unique_ptr<LearningCardsRig> rig_;
    ParentsLeaningCards* strip_ = nullptr;

    // Only builds and shows the strip. The cards may come later, so callers follow it with shows()
    // before they use cardWidgets().
    ParentsLeaningCards* show()
    {
        strip_ = new ParentsLeaningCards(*rig_->services, 1);
        rig_->show(strip_, stripWidth);
        return strip_;
    }
    // Waits until the strip shows exactly these cards.
    bool shows(const QStringList& ids)
    {
        // The ids are copied into the condition, and the return value tells whether the strip got
        // there. An empty list is met as soon as no card widgets exist.
        return rig_->settle([this, ids] { return idsOf(strip_->cardWidgets()) == ids; });
    }
    // The single card waiting for review ("3.1"), shown.
    RatingWidget* waitingCard()
    {
        // Every other card is marked completed, which leaves "3.1" as the only one the strip can
        // show.
        rig_->setLists(LearningCardsRig::allBut({ QStringLiteral("3.1") }), { QStringLiteral("3.1") });
        show();
        // Returns null when the card never appears, so callers have to check the result before
        // using the stars.
        if (!shows({ QStringLiteral("3.1") }))
            return nullptr;
        return strip_->cardWidgets().first()->rating();
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<LearningCardsRig>(); }
    void cleanup()
    {
        // The strip was built on the rig's services, so it goes first. Deleting null is harmless
        // for a test that stopped before show().
        delete strip_;
        strip_ = nullptr;
        rig_.reset();
    }

    void offersTheAvailableCards_data()
    {
        QTest::addColumn<QStringList>("completed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("navigation");
        // Navigation starts with the second card; a single card has nowhere to turn to.
        QTest::newRow("none: nothing at all") << LearningCardsRig::allBut({}) << QStringList {} << false;
        QTest::newRow("one: no navigation row") << LearningCardsRig::allBut({ QStringLiteral("0.1") })
                                                << QStringList { QStringLiteral("0.1") } << false;
        QTest::newRow("two: chevrons and dots")
            << LearningCardsRig::allBut({ QStringLiteral("0.1"), QStringLiteral("0.2") })
            << QStringList { QStringLiteral("0.1"), QStringLiteral("0.2") } << true;
        // The six come in an order of their own, not sorted by id: "0.09", "0.4", then "0.1".
        QTest::newRow("a new family: the six first cards")
            << QStringList {}
            << QStringList { QStringLiteral("0.09"), QStringLiteral("0.4"), QStringLiteral("0.1"),
                   QStringLiteral("0.2"), QStringLiteral("0.25"), QStringLiteral("0.3") }
            << true;
    }
    void offersTheAvailableCards()
    {
        QFETCH(QStringList, completed);
        QFETCH(QStringList, shown);
        QFETCH(bool, navigation);
        rig_->setLists(completed);
        show();
        QVERIFY(shows(shown));
        QCOMPARE(strip_->navigationRow() != nullptr, navigation);
        // Each card has a page to itself.
        QCOMPARE(strip_->pageCount(), int(shown.size()));
        // With no cards the strip takes up no height and hides its history button, and the checks
        // below don't apply.
        if (shown.isEmpty()) {
            QCOMPARE(strip_->height(), 0);
            QVERIFY(!strip_->historyButton()->isVisible());
            return;
        }
        QVERIFY(strip_->historyButton()->isVisible());
        // The card is 48 narrower than the strip, 379 - 48 = 331, and its height follows from the
        // aspect ratio, cut to a whole number before the rest is added. The navigation row adds
        // its own height and 8, and 16 is added in either case.
        QCOMPARE(strip_->height(),
            int((stripWidth - 48) / ParentsLeaningCards::aspectRatio)
                + (navigation ? strip_->navigationRow()->height() + 8 : 0) + 16);
        // The strip opens on its first page, so only the button back is pale.
        if (navigation) {
            QVERIFY(strip_->previousButton()->property("pale").toBool());
            QVERIFY(!strip_->nextButton()->property("pale").toBool());
        }
    }

    void chevronsAndDotsTurnThePages()
    {
        rig_->setLists(LearningCardsRig::allBut({ QStringLiteral("0.1"), QStringLiteral("0.2") }));
        show();
        QVERIFY(shows({ QStringLiteral("0.1"), QStringLiteral("0.2") }));
        // Already on the first page: the click has no effect and doesn't wrap round to the last.
        WidgetTestWindow::click(strip_->previousButton());
        QCOMPARE(strip_->currentPage(), 0);
        WidgetTestWindow::click(strip_->nextButton());
        QCOMPARE(strip_->currentPage(), 1);
        QVERIFY(strip_->nextButton()->property("pale").toBool());
        QVERIFY(strip_->dot(1)->property("current").toBool());
        // The same at the other end: a second click on the pale button stays on page 1.
        WidgetTestWindow::click(strip_->nextButton());
        QCOMPARE(strip_->currentPage(), 1);
        WidgetTestWindow::click(strip_->dot(0));
        QCOMPARE(strip_->currentPage(), 0);
        QVERIFY(!strip_->dot(1)->property("current").toBool());
    }

    void aMouseDragTurnsThePageWithoutOpeningTheCard()
    {
        rig_->setLists(LearningCardsRig::allBut({ QStringLiteral("0.1"), QStringLiteral("0.2") }));
        show();
        QVERIFY(shows({ QStringLiteral("0.1"), QStringLiteral("0.2") }));
        LearningCardWidget* first = strip_->cardWidgets().first();
        const QPoint start = first->rect().center();
        QTest::mousePress(first, Qt::LeftButton, {}, start);
        // Built by hand so that it carries the left button as held, which makes it a drag and not
        // a plain move. It goes 200 pixels left, more than half of the strip's 379.
        QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(200, 0)),
            QPointF(first->mapToGlobal(start - QPoint(200, 0))), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(first, &move);
        // Released where the move ended, still sent to the card that took the press. That must
        // turn one page and not count as a tap on the card.
        QTest::mouseRelease(first, Qt::LeftButton, {}, start - QPoint(200, 0));
        WidgetTestWindow::settle();
        QCOMPARE(strip_->currentPage(), 1);
        QCOMPARE(rig_->home.pins.window->find<StepsWidget>(QStringLiteral("StepsWidget")), nullptr);
    }

    void aShrinkingListKeepsTheLastPage()
    {
        rig_->setLists(LearningCardsRig::allBut({ QStringLiteral("0.1"), QStringLiteral("0.2") }));
        show();
        QVERIFY(shows({ QStringLiteral("0.1"), QStringLiteral("0.2") }));
        // Stands on the last page, which is about to vanish. With one card left, the strip has to
        // fall back to page 0 and drop its navigation row.
        strip_->moveToPage(1);
        rig_->setLists(LearningCardsRig::allBut({ QStringLiteral("0.1") }));
        QVERIFY(shows({ QStringLiteral("0.1") }));
        QCOMPARE(strip_->currentPage(), 0);
        QCOMPARE(strip_->navigationRow(), nullptr);
    }

    void tappingACardOpensItsSteps()
    {
        rig_->setLists(LearningCardsRig::allBut({ QStringLiteral("0.1") }));
        show();
        QVERIFY(shows({ QStringLiteral("0.1") }));
        WidgetTestWindow::click(strip_->cardWidgets().first());
        auto* steps = rig_->home.pins.window->find<StepsWidget>(QStringLiteral("StepsWidget"));
        QVERIFY(steps);
        // A card opened from the strip starts at its first step.
        QCOMPARE(steps->currentStep(), 0);
    }

    // From 3 stars up a rating is stored without a question; 1 and 2 are covered by
    // lowRatingsAskWhyFirst.
    void highRatingsCompleteAtOnce_data()
    {
        QTest::addColumn<int>("rating");
        QTest::newRow("3") << 3;
        QTest::newRow("4") << 4;
        QTest::newRow("5") << 5;
    }
    void highRatingsCompleteAtOnce()
    {
        QFETCH(int, rating);
        RatingWidget* stars = waitingCard();
        QVERIFY(stars);
        WidgetTestWindow::click(stars->star(rating));
        QCOMPARE(rig_->home.pins.window->find<ElaborateDialog>(QStringLiteral("ElaborateDialog")), nullptr);
        // The card has to move from the waiting list to the completed one; being in both would be
        // wrong, hence the check that follows.
        QVERIFY(rig_->settle([this] { return rig_->completed().contains(QStringLiteral("3.1")); }));
        QVERIFY(!rig_->waiting().contains(QStringLiteral("3.1")));
        QVERIFY(shows({}));
        // A rating is recorded as the number, a space and the comment. Without a comment the space
        // stays, so 3 stars give "3 ".
        QCOMPARE(rig_->ratings(), QStringList { QString::number(rating) + QLatin1Char(' ') });
    }

    // The comment is optional: sending an empty one still completes the card, while cancelling
    // leaves it waiting.
    void lowRatingsAskWhyFirst_data()
    {
        QTest::addColumn<int>("rating");
        QTest::addColumn<bool>("send");
        QTest::addColumn<QString>("comment");
        QTest::newRow("1, sent with a comment") << 1 << true << QStringLiteral("Too long");
        QTest::newRow("2, sent empty") << 2 << true << QString();
        QTest::newRow("2, cancelled") << 2 << false << QString();
    }
    void lowRatingsAskWhyFirst()
    {
        QFETCH(int, rating);
        QFETCH(bool, send);
        QFETCH(QString, comment);
        RatingWidget* stars = waitingCard();
        QVERIFY(stars);
        WidgetTestWindow::click(stars->star(rating));
        auto* dialog = rig_->home.pins.window->find<ElaborateDialog>(QStringLiteral("ElaborateDialog"));
        QVERIFY(dialog);
        // While the dialog is open nothing may be stored, because the user can still cancel.
        QVERIFY(rig_->completed().isEmpty() || !rig_->completed().contains(QStringLiteral("3.1")));
        if (!comment.isEmpty())
            dialog->field()->setText(comment);
        WidgetTestWindow::click(rig_->home.pins.window->find<QWidget>(
            send ? QStringLiteral("tid_dialog_submit") : QStringLiteral("tid_dialog_cancel")));
        if (send) {
            QVERIFY(rig_->settle([this] { return rig_->completed().contains(QStringLiteral("3.1")); }));
            QCOMPARE(rig_->ratings(), QStringList { QString::number(rating) + QLatin1Char(' ') + comment });
            return;
        }
        // Cancelling takes the stars back to 0, so the card looks unrated and can be rated again.
        QVERIFY(rig_->settle([stars] { return stars->rating() == 0; }));
        QVERIFY(!stars->star(1)->property("filled").toBool());
        // Pumped before the checks so that a change still on its way would show up in the lists.
        rig_->home.pins.hub.pump();
        QCOMPARE(rig_->waiting(), QStringList { QStringLiteral("3.1") });
        QVERIFY(rig_->ratings().isEmpty());
    }

    // Dismissing completes the card just as a rating does, but must leave the list of ratings
    // empty.
    void dismissingCompletesWithoutAnEvent()
    {
        // Called for its setup; the stars it returns serve only to show that the card is there.
        QVERIFY(waitingCard());
        QVERIFY(!strip_->historyButton()->isVisible());
        WidgetTestWindow::click(strip_->cardWidgets().first()->dismissButton());
        QVERIFY(rig_->settle([this] { return rig_->completed().contains(QStringLiteral("3.1")); }));
        QVERIFY(rig_->ratings().isEmpty());
    }

    // The same kind of click opens the steps of an available card, as tappingACardOpensItsSteps
    // shows; a card waiting for review has to ignore it.
    void aWaitingCardDoesNotOpenItsSteps()
    {
        QVERIFY(waitingCard());
        WidgetTestWindow::click(strip_->cardWidgets().first(), QPoint(40, 40));
        QCOMPARE(rig_->home.pins.window->find<StepsWidget>(QStringLiteral("StepsWidget")), nullptr);
    }

    // Both cases concern card "0.4". If the family had started it, the second device moves it to
    // the waiting list; if not, it goes straight to completed.
    void aSecondDeviceIsTheDeviceLinkingAction_data()
    {
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<QStringList>("waiting");
        QTest::addColumn<bool>("completed");
        QTest::newRow("started: waits for review")
            << QStringList { QStringLiteral("0.4") } << QStringList { QStringLiteral("0.4") } << false;
        QTest::newRow("never started: completed") << QStringList {} << QStringList {} << true;
    }
    void aSecondDeviceIsTheDeviceLinkingAction()
    {
        QFETCH(QStringList, started);
        QFETCH(QStringList, waiting);
        QFETCH(bool, completed);
        rig_->setLists({}, {}, started);
        show();
        // The strip has to be up with its cards before the device is added, so that it sees the
        // change happen.
        QVERIFY(shows({ QStringLiteral("0.09"), QStringLiteral("0.4"), QStringLiteral("0.1"),
            QStringLiteral("0.2"), QStringLiteral("0.25"), QStringLiteral("0.3") }));
        // One device changes nothing.
        rig_->home.pins.hub.pump();
        QVERIFY(rig_->waiting().isEmpty());
        QVERIFY(rig_->completed().isEmpty());
        rig_->addSecondDevice();
        // Both halves are needed for the wait to mean anything. In the never-started case the
        // waiting list is empty from the beginning, so only the completed card shows that
        // something happened; in the started case it is the other way round.
        QVERIFY(rig_->settle([&] {
            return rig_->waiting() == waiting
                && rig_->completed().contains(QStringLiteral("0.4")) == completed;
        }));
    }

    void theHistoryButtonOpensTheLearningCards()
    {
        rig_->setLists(LearningCardsRig::allBut({ QStringLiteral("0.1") }));
        show();
        QVERIFY(shows({ QStringLiteral("0.1") }));
        WidgetTestWindow::click(strip_->historyButton());
        // Compares the start only, so the address may go on after the section.
        QVERIFY(rig_->home.section().startsWith(QStringLiteral("/learning_cards")));
    }

    // The targets are one shared instance that outlives a single test, so the counter is compared
    // with a reading taken here and not with a fixed number.
    void theFirstLaidOutCardRaisesTheTourCounter()
    {
        DashboardCoachMarkTargets& targets = DashboardCoachMarkTargets::instance();
        rig_->setLists(LearningCardsRig::allBut({ QStringLiteral("0.1") }));
        show();
        QVERIFY(shows({ QStringLiteral("0.1") }));
        QCOMPARE(targets.learningCards(), strip_->cardWidgets().first());
        // The next frame, then 600 ms on the clock.
        QCoreApplication::processEvents();
        const int shown = targets.learningCardReady();
        // Stops 100 ms short of the delay, where the counter must not have moved. The next step of
        // 200 ms goes 100 past it, and the counter rises by exactly one.
        rig_->home.pins.clock().advance(ParentsLeaningCards::readyDelayMs - 100);
        QCOMPARE(targets.learningCardReady(), shown);
        rig_->home.pins.clock().advance(200);
        QCOMPARE(targets.learningCardReady(), shown + 1);
    }
};

QTEST_MAIN(TestParentsLeaningCards)
#include "test_parents_leaning_cards.moc"
