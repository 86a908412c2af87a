/*
 * Drives StepsWidget in a real window and checks its heading, its buttons and the cards it marks
 * as completed or started. QTest runs init() before each test and each data row, so every run
 * begins with its own rig, window and empty records. A test opens a card with open(), or by name
 * with openByName(), clicks through it, then waits on the rig, because the sheet's closing and the
 * writes may come after the click returns. Labels are compared through text(), so the tests name
 * loc keys and not wording.
 */
#include "foundation/loc_key.h"
#include "services/learning_cards_service.h"
#include "support/ui/learning_cards_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/learning_cards/steps_widget.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/navigation/page_screen_openers.h"

#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// Both arguments are copied into QStrings before the lookup, so a caller may pass qPrintable() of
// a temporary, which lives until the end of the calling expression.
QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

} // namespace

// The step view of a learning card: its heading and buttons step by step, and what its last
// step writes.
class TestStepsWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<LearningCardsRig> rig_;

    // Opens the sheet for the selected account and returns the widget found once the window has
    // settled. The account and the card are dereferenced unchecked, so the rig must have an
    // account selected and the id must exist. The step counts from zero: 3 is the view headed
    // "Step 4 of 4".
    StepsWidget* open(const QString& id, LearningCardStatus status, int step = 0)
    {
        const std::optional<Account>& account
            = rig_->home.pins.hub.hub->streams().selectedAccount.currentValue();
        StepsWidget::open(rig_->home.pins.window->page(), *rig_->services, *account,
            *LearningCardsService::getCardById(id), status, step);
        WidgetTestWindow::settle();
        return rig_->home.pins.window->find<StepsWidget>(QStringLiteral("StepsWidget"));
    }
    // Opens the view by name as another feature does, through openers that know it as the
    // program registers it.
    StepsWidget* openByName(const LearningCardsServices& services, const QVariantMap& arguments)
    {
        PageScreenOpeners openers { ScreenPages {} };
        openers.setNamedView(QStringLiteral("StepsWidget"),
            [&services](const QVariantMap& given) { return StepsWidget::makeNamed(services, given); });
        // The openers above live on this stack frame. The ones installed before are remembered
        // here and put back before returning, or the shared pointer would outlast the object it
        // points to.
        ScreenOpeners* const before = ScreenOpeners::installed();
        ScreenOpeners::setShared(&openers);
        ScreenOpeners::shared()
            .openView(rig_ ? rig_->home.pins.window->page() : nullptr, QStringLiteral("StepsWidget"),
                arguments, ScreenOpeners::Presentation::modalSheet)
            .then([](std::optional<QVariant>) {});
        ScreenOpeners::setShared(before);
        WidgetTestWindow::settle();
        return rig_ ? rig_->home.pins.window->find<StepsWidget>(QStringLiteral("StepsWidget")) : nullptr;
    }
    // Polls until the window no longer holds the widget, and gives false if it is still there when
    // settle() stops waiting.
    bool closed()
    {
        return rig_->settle(
            [this] { return !rig_->home.pins.window->find<StepsWidget>(QStringLiteral("StepsWidget")); });
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<LearningCardsRig>();
        rig_->show(new QWidget, 800);
    }
    // Also runs after a test that has dropped the rig itself; resetting an empty pointer does
    // nothing.
    void cleanup() { rig_.reset(); }

    void headingAndButtonsFollowTheStep()
    {
        StepsWidget* steps = open(QStringLiteral("0.1"), LearningCardStatus::ACTIVE);
        QVERIFY(steps);
        QCOMPARE(steps->heading(), QStringLiteral("Step 1 of 4"));
        QVERIFY(!steps->backButton()->isVisible());
        QCOMPARE(steps->mainLabel(), text("global", "tid_next"));
        QCOMPARE(steps->mainButton()->objectName(), QStringLiteral("global::tid_next"));
        // Three clicks go from step 0 to step 3, the last of four. The back click below then gives
        // currentStep() 2, which counts from zero while the heading counts from one.
        for (int i = 0; i < 3; ++i)
            WidgetTestWindow::click(steps->mainButton());
        QCOMPARE(steps->heading(), QStringLiteral("Step 4 of 4"));
        QVERIFY(steps->backButton()->isVisible());
        QCOMPARE(steps->mainLabel(), text("parent_learning_cards", "completed"));
        WidgetTestWindow::click(steps->backButton());
        QCOMPARE(steps->currentStep(), 2);
    }

    // Step 3 of this card has an action text of its own, which replaces the "completed" label that
    // card 0.1 shows on its last step. The button's object name follows the same key as page::key.
    void aStepsOwnLabelWins()
    {
        StepsWidget* steps = open(QStringLiteral("0.4"), LearningCardStatus::ACTIVE, 3);
        QVERIFY(steps);
        QCOMPARE(steps->mainLabel(), text("parent_learning_cards", "0_4_step_3_action"));
        QCOMPARE(
            steps->mainButton()->objectName(), QStringLiteral("parent_learning_cards::0_4_step_3_action"));
    }

    // With one step there is no "Step 1 of 1": the heading is the card's title, and the first step
    // is already the last, so the main button reads "completed" at once. The title's key is 2_0
    // although the card is 4.1, so the key can't be worked out from the id.
    void aOneStepCardShowsItsTitle()
    {
        StepsWidget* steps = open(QStringLiteral("4.1"), LearningCardStatus::ACTIVE);
        QVERIFY(steps);
        QCOMPARE(steps->heading(), text("parent_learning_cards", "2_0"));
        QVERIFY(!steps->backButton()->isVisible());
        QCOMPARE(steps->mainLabel(), text("parent_learning_cards", "completed"));
    }

    void theLastStepWrites_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("history");
        QTest::addColumn<QStringList>("completed");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("without an action: completed")
            << QStringLiteral("4.1") << false << QStringList { QStringLiteral("4.1") } << QStringList {};
        QTest::newRow("with an action: started")
            << QStringLiteral("3.2") << false << QStringList {} << QStringList { QStringLiteral("3.2") };
        QTest::newRow("device linking: started")
            << QStringLiteral("0.4") << false << QStringList {} << QStringList { QStringLiteral("0.4") };
        // Uses the same card as the first row, so the status alone explains why nothing is
        // written.
        QTest::newRow("history: nothing")
            << QStringLiteral("4.1") << true << QStringList {} << QStringList {};
    }
    void theLastStepWrites()
    {
        QFETCH(QString, card);
        QFETCH(bool, history);
        const LearningCardStatus status = history ? LearningCardStatus::HISTORY : LearningCardStatus::ACTIVE;
        QFETCH(QStringList, completed);
        QFETCH(QStringList, started);
        // Opens straight at the last step, so a single click on the main button finishes the card.
        // A one-step card gives 1 - 1 = 0.
        const int last = int(LearningCardsService::getCardById(card)->steps().size()) - 1;
        StepsWidget* steps = open(card, status, last);
        QVERIFY(steps);
        if (status == LearningCardStatus::HISTORY)
            QCOMPARE(steps->mainLabel(), text("global", "close"));
        WidgetTestWindow::click(steps->mainButton());
        QVERIFY(closed());
        QVERIFY(rig_->settle([&] { return rig_->completed() == completed && rig_->started() == started; }));
        // The wait above ends as soon as the lists match, which for the history row is at once, as
        // both start empty. Pumping the hub lets a late write arrive, so that the two comparisons
        // after it would catch an extra one.
        rig_->home.pins.hub.pump();
        QCOMPARE(rig_->completed(), completed);
        QCOMPARE(rig_->started(), started);
    }

    void aCardOpensByNameWithItsArguments_data()
    {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("mainLabel");
        // Leaves a key out of the map when its value is an invalid QVariant, which is what {}
        // makes. The row without status and step thus tests absent arguments, not empty ones.
        const auto card = [](const char* id, const QVariant& status, const QVariant& step) {
            QVariantMap arguments { { QStringLiteral("cardId"), QString::fromLatin1(id) } };
            if (status.isValid())
                arguments.insert(QStringLiteral("status"), status);
            if (step.isValid())
                arguments.insert(QStringLiteral("startStep"), step);
            return arguments;
        };
        QTest::newRow("active, first step")
            << card("0.1", QStringLiteral("ACTIVE"), 0) << 0 << QStringLiteral("global::tid_next");
        QTest::newRow("history closes")
            << card("4.1", QStringLiteral("HISTORY"), 0) << 0 << QStringLiteral("global::close");
        QTest::newRow("no status or step: active from the start")
            << card("0.1", {}, {}) << 0 << QStringLiteral("global::tid_next");
        // Card 0.1 has steps 0 to 3, so a start step of 9 is brought down to 3, and -2 in the next
        // row is brought up to 0.
        QTest::newRow("a step past the last opens the last") << card(
            "0.1", QStringLiteral("ACTIVE"), 9) << 3 << QStringLiteral("parent_learning_cards::completed");
        QTest::newRow("a step before the first opens the first")
            << card("0.1", QStringLiteral("ACTIVE"), -2) << 0 << QStringLiteral("global::tid_next");
    }
    void aCardOpensByNameWithItsArguments()
    {
        QFETCH(QVariantMap, arguments);
        QFETCH(int, step);
        QFETCH(QString, mainLabel);
        StepsWidget* steps = openByName(*rig_->services, arguments);
        QVERIFY(steps);
        QCOMPARE(steps->currentStep(), step);
        // Splits "global::tid_next" into page "global" and key "tid_next", so the expected label
        // is looked up like the one on the button.
        const QStringList label = mainLabel.split(QStringLiteral("::"));
        QCOMPARE(steps->mainLabel(), text(qPrintable(label.first()), qPrintable(label.last())));
    }

    void nothingOpensWithoutTheCardOrTheAccount()
    {
        QVERIFY(
            !openByName(*rig_->services, { { QStringLiteral("cardId"), QStringLiteral("no-such-card") } }));
        // The unknown card is tried by name in the full rig. The missing account needs another
        // hub, so the first rig goes before the second is built, and makeNamed() is called
        // directly because openByName() would have no window to search.
        rig_.reset();
        // The family's hub with nobody selected: no account.
        FeatureScreenRig bare;
        bare.pins.putFamily();
        bare.pins.startHub();
        bare.pins.hub.pump();
        const LearningCardsServices services = bare.learningCardsServices();
        QVERIFY(!StepsWidget::makeNamed(services, { { QStringLiteral("cardId"), QStringLiteral("0.1") } }));
    }

    void theCloseButtonWritesNothing()
    {
        StepsWidget* steps = open(QStringLiteral("4.1"), LearningCardStatus::ACTIVE);
        QVERIFY(steps);
        // Card 4.1 is the one that the main button would complete, so an empty list shows that
        // closing takes a different path. The pump below gives a write time to show up before the
        // check.
        WidgetTestWindow::click(steps->findChild<QWidget*>(QStringLiteral("close_learning_card")));
        QVERIFY(closed());
        rig_->home.pins.hub.pump();
        QVERIFY(rig_->completed().isEmpty());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestStepsWidget)
#include "test_steps_widget.moc"
