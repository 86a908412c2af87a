/*
 * Shows the learning-cards screen in a test window and drives it as a user would, through filter
 * chips, the search field and clicks on matches. The rig from init() holds one completed card and
 * one waiting for review, and each test calls show() before it touches the screen. Typing swaps
 * the grid and chips for search results, and clearing brings them back with the earlier filter.
 * Clicking a match leads on to the steps widget.
 */
#include "foundation/loc_key.h"
#include "support/ui/learning_cards_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/learning_cards/learning_card_widget.h"
#include "ui/learning_cards/learning_cards_screen_mobile_web.h"
#include "ui/learning_cards/steps_widget.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/text/markdown_text.h"

#include <QTest>
#include <QToolButton>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// Adds the done mark to the id, so one string checks both: "0.1 done" is a card shown with its
// mark, plain "0.1" the same card without it.
QStringList idsOf(const QList<LearningCardWidget*>& faces)
{
    QStringList ids;
    for (const LearningCardWidget* face : faces)
        ids.append(face->card().id() + (face->showsDoneMark() ? QStringLiteral(" done") : QString()));
    return ids;
}

} // namespace

// The learning-cards screen: the grid with its done marks and filters, and the search through
// the cards' steps.
class TestLearningCardsScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<LearningCardsRig> rig_;
    // Null until show() creates it; cleanup() deletes it before the rig whose services it was
    // built on.
    LearningCardsScreenMobileWeb* screen_ = nullptr;

    void show()
    {
        screen_ = new LearningCardsScreenMobileWeb(*rig_->services);
        rig_->show(screen_, 900);
    }
    // Setting the text is enough to run a search; the tests read the results right after it
    // without waiting.
    void type(const QString& text) { screen_->searchField()->setText(text); }
    QWidget* find(const QString& name) const { return rig_->home.pins.window->find<QWidget>(name); }
    // The click goes to the chip's tap area, not to the chip widget that the name finds.
    void tapChip(const QString& name)
    {
        auto* chip = rig_->home.pins.window->find<NumberedOutlinedButtonNew>(name);
        QVERIFY(chip);
        WidgetTestWindow::click(chip->tapArea());
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<LearningCardsRig>();
        // The first list is the completed cards, the second those waiting for review. The counts
        // in the tests rest on these two entries.
        rig_->setLists({ QStringLiteral("0.1") }, { QStringLiteral("3.1") });
    }
    void cleanup()
    {
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    // The two filters share out all 18 cards: 2 done and 16 to do. The card waiting for review
    // counts as done.
    void theFiltersSplitDoneAndToDo_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("count");
        QTest::newRow("all") << QStringLiteral("global::all") << 18;
        QTest::newRow("completed, waiting for review included")
            << QStringLiteral("activity_mobile_widget::activities_completed_label") << 2;
        QTest::newRow("to do") << QStringLiteral("activity_mobile_widget::activities_todo_label") << 16;
    }
    void theFiltersSplitDoneAndToDo()
    {
        QFETCH(QString, chip);
        QFETCH(int, count);
        show();
        QCOMPARE(screen_->gridCards().size(), 18);
        tapChip(chip);
        QCOMPARE(screen_->gridCards().size(), count);
        const QStringList shown = idsOf(screen_->gridCards());
        // Only the to-do filter, recognised by its count of 16, hides the two done cards. Under
        // the other two filters both are there and marked.
        QCOMPARE(shown.contains(QStringLiteral("0.1 done")), count != 16);
        QCOMPARE(shown.contains(QStringLiteral("3.1 done")), count != 16);
        QCOMPARE(shown.filter(QStringLiteral(" done")).size(), count == 16 ? 0 : 2);
    }

    void searchingShowsSnippetsAndClearingBringsTheGridBack()
    {
        show();
        // A filter other than the default is chosen first, so the end of the test can tell whether
        // it outlived the search.
        tapChip(QStringLiteral("activity_mobile_widget::activities_todo_label"));
        type(QStringLiteral("GEMS"));
        QCOMPARE(screen_->query(), QStringLiteral("GEMS"));
        QVERIFY(!screen_->chips()->isVisible());
        QVERIFY(screen_->gridCards().isEmpty());
        QVERIFY(!screen_->results().isEmpty());
        // Capitals find the small letters; the snippet keeps them as the step writes them.
        const QString snippet = screen_->results().first().matches.first().snippet;
        QVERIFY2(snippet.contains(QStringLiteral("**gems**")), qPrintable(snippet));
        QVERIFY(snippet.startsWith(QStringLiteral("...")) && snippet.endsWith(QStringLiteral("...")));

        // Adding a space at the end leaves the query the same in effect, so the counter of
        // searches must not move.
        const int searches = screen_->searches();
        type(QStringLiteral("GEMS "));
        QCOMPARE(screen_->searches(), searches);

        WidgetTestWindow::click(screen_->clearButton());
        QCOMPARE(screen_->query(), QString());
        QCOMPARE(screen_->searchField()->text(), QString());
        QVERIFY(screen_->chips()->isVisible());
        // Clearing the search keeps the to-do filter, so the grid returns with 16 cards and not
        // all 18.
        QCOMPARE(screen_->statusFilter(), std::optional(LearningCardStatus::ACTIVE));
        QCOMPARE(screen_->gridCards().size(), 16);
    }

    void aTitleAloneFindsNothing()
    {
        show();
        type(QStringLiteral("Getting started tips"));
        QVERIFY(screen_->results().isEmpty());
        // An empty result has to show a message, not just a blank area.
        QVERIFY(find(QStringLiteral("no_records_message")));
    }

    // The query holds a plain ampersand, so it can only match if the step's text has one too and
    // not a written entity.
    void anAmpersandIsFound()
    {
        show();
        type(QStringLiteral("sport & more"));
        QCOMPARE(screen_->results().size(), 1);
        QCOMPARE(screen_->results().first().card.id(), QStringLiteral("2.1"));
    }

    void aMatchOpensTheCardOnItsStepAsToDo()
    {
        // Card "0.1" is done; from the results it opens as to do all the same.
        show();
        type(QStringLiteral("quiet evening"));
        QCOMPARE(screen_->results().size(), 1);
        QCOMPARE(screen_->results().first().card.id(), QStringLiteral("0.1"));
        // Steps count from zero. The same number ends the name of the match widget clicked next,
        // after the card's id.
        QCOMPARE(screen_->results().first().matches.first().step, 2);
        WidgetTestWindow::click(find(QStringLiteral("learning_card_match_0.1_2")));
        auto* steps = rig_->home.pins.window->find<StepsWidget>(QStringLiteral("StepsWidget"));
        QVERIFY(steps);
        QCOMPARE(steps->currentStep(), 2);
        // The button reads "next" on the opened step and "completed" after one click, so the match
        // lies on the last step but one.
        QCOMPARE(steps->mainLabel(), LocKey(QStringLiteral("global"), QStringLiteral("tid_next")).text());
        WidgetTestWindow::click(steps->mainButton());
        QCOMPARE(steps->mainLabel(),
            LocKey(QStringLiteral("parent_learning_cards"), QStringLiteral("completed")).text());
    }
};

QTEST_MAIN(TestLearningCardsScreenMobileWeb)
#include "test_learning_cards_screen_mobile_web.moc"
