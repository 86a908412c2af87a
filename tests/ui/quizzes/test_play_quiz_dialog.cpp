/*
 * Plays quizzes in a popup over a StaffConsoleRig and follows the player from question to question
 * into its summary. A test calls play, or show with a player made by name, then answers with
 * choose, tick or keystrokes and presses next. A right answer moves on when the pause has run out
 * on the rig's clock, which pause advances; a wrong one waits for another next. At the end the
 * test reads the counts, the pie and the list of answers that the popup hands back through
 * result_.
 */
#include "support/ui/staff_console_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/quizzes/play_quiz_dialog.h"
#include "ui/quizzes/quiz_result_pie.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/checkbox_group_field.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// The shown text is derived from the id, for example "Question q1". The single age is the same for
// all the questions made here, as no test in this class depends on it.
QuizQuestion question(const QString& id, QuizQuestionType type, const QStringList& options = {},
    const QStringList& correct = {})
{
    QuizQuestion::Fields f;
    f.id = id;
    f.publishedTo = { QStringLiteral("PUBLIC") };
    f.questionText = QStringLiteral("Question ") + id;
    f.questionType = type;
    f.answersOptions = options;
    f.correctAnswers = correct;
    f.kidAge = { 8 };
    return QuizQuestion(f);
}

} // namespace

// The quiz player: the answer check, the steps and their pause, the summary, and the player as
// the shell and the bank open it by name.
class TestPlayQuizDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<StaffConsoleRig> rig_;
    PlayQuizDialog* dialog_ = nullptr;
    // The outer layer says whether the popup has ended, the inner one whether it ended with a
    // value. The empty quiz needs both, since it ends with a list that has no entries.
    std::optional<std::optional<QVariant>> result_;

    WidgetTestWindow& window() { return *rig_->screens.pins.window; }
    // The visible control of that name in the dialog being played (earlier ones stay open
    // under it).
    template <class T = QWidget> T* find(const QString& name)
    {
        for (T* widget : dialog_->findChildren<T*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // Takes the raw pointer of a player that may come from new or from makeNamed(...).release(),
    // and gives it to the popup.
    void show(PlayQuizDialog* dialog)
    {
        WidgetTestWindow::settle();
        result_.reset();
        dialog_ = dialog;
        WidgetExtension::showInPopup(window().page(), dialog_)
            .then([this](const std::optional<QVariant>& result) { result_ = result; });
        // frame() is null until the player has prepared its questions. The other helpers use it
        // without a check, so they work after show and not before.
        QVERIFY(rig_->settle([this] { return dialog_->frame() != nullptr; }));
        WidgetTestWindow::settle();
    }
    void play(const QList<QuizQuestion>& questions, int pauseMs = 500)
    {
        show(new PlayQuizDialog(*rig_->quizzes, questions, pauseMs));
    }
    // The save button of the dialog's head serves as the next button through the steps and as
    // Finish on the summary.
    bool nextEnabled() { return dialog_->frame()->saveButton()->isEnabled(); }
    void next()
    {
        // Insists that the button is enabled, so next is of no use for a press that should be
        // ignored; such a test clicks the button directly.
        QVERIFY(nextEnabled());
        WidgetTestWindow::click(dialog_->frame()->saveButton());
        WidgetTestWindow::settle();
    }
    // Moves the clock through the verdict's pause.
    void pause(int ms = 500)
    {
        // The pause runs on the rig's clock, not on real time, so a test can stop one millisecond
        // before its end.
        rig_->screens.clock().advance(ms);
        WidgetTestWindow::settle();
    }
    void choose(int option)
    {
        // For questions with one answer, whose options are the rows of one group. Questions with
        // several answers have separate boxes found by name, which tick handles.
        auto* group = dialog_->frame()->findChild<CheckboxGroupFieldBase*>();
        QVERIFY(group);
        WidgetTestWindow::click(group->rows().at(option));
    }
    void tick(int option)
    {
        auto* box = find<CheckboxTextField>(QStringLiteral("tid_quiz_option_") + QString::number(option));
        QVERIFY(box);
        WidgetTestWindow::click(box);
    }
    QString verdict()
    {
        auto* banner = find<QLabel>(QStringLiteral("tid_quiz_verdict"));
        // Empty when no banner is visible, which is how the tests see that a verdict has gone or
        // did not appear.
        return banner ? banner->text() : QString();
    }
    QStringList questionIds()
    {
        QStringList ids;
        for (const QuizQuestion& q : dialog_->questions())
            ids.append(q.id().value_or(QString()));
        return ids;
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<StaffConsoleRig>(); }
    void cleanup()
    {
        dialog_ = nullptr;
        rig_.reset();
    }

    // The order of the answers does not matter, but the exact texts do, and so does a surplus one:
    // A, B, C against A, C is wrong because of B. Neither letter case nor a trailing blank is
    // forgiven.
    void answerCheck_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("correct");
        QTest::addColumn<bool>("right");
        QTest::newRow("C then A against A, C")
            << QStringList { "C", "A" } << QStringList { "A", "C" } << true;
        QTest::newRow("A, B, C against A, C")
            << QStringList { "A", "B", "C" } << QStringList { "A", "C" } << false;
        QTest::newRow("letter case") << QStringList { "paris" } << QStringList { "Paris" } << false;
        QTest::newRow("trailing blank") << QStringList { "Paris " } << QStringList { "Paris" } << false;
        QTest::newRow("exactly") << QStringList { "Paris" } << QStringList { "Paris" } << true;
        QTest::newRow("information: nothing against nothing") << QStringList {} << QStringList {} << true;
        QTest::newRow("nothing chosen") << QStringList {} << QStringList { "A" } << false;
    }
    void answerCheck()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, correct);
        QFETCH(bool, right);
        QCOMPARE(PlayQuizDialog::isRight(answers, correct), right);
    }

    // Next is held until an option is chosen (a text typed) and while a right verdict shows;
    // its pause ends on the clock, and the steps go on; the last one ends in the summary.
    void stepsGoForwardThroughTheirPause()
    {
        // Set before the player is built, as the test compares English words from the title, the
        // verdicts and the summary.
        rig_->screens.pinEnglish();
        // One question of each kind that can be answered wrongly. The first two are answered right
        // and the third wrong, which gives the 2 and 1 checked in the summary.
        play({ question("q1", QuizQuestionType::SELECT_ONE, { "Paris", "Rome" }, { "Paris" }),
            question("q2", QuizQuestionType::SELECT_MULTIPLE, { "A", "B", "C" }, { "A", "C" }),
            question("q3", QuizQuestionType::INPUT_TEXT, {}, { "Owl" }) });
        QCOMPARE(dialog_->frame()->findChild<QLabel*>(QStringLiteral("dialog_title"))->text(),
            QStringLiteral("Question 1 of 3"));
        QVERIFY(find(QStringLiteral("step_wise_navigator")));
        QVERIFY(!nextEnabled());
        choose(0);
        next();
        QCOMPARE(verdict(), QStringLiteral("Right!"));
        // The judged answer stays shown as chosen, and cannot be changed during the pause.
        auto* group = dialog_->frame()->findChild<CheckboxGroupFieldBase*>();
        QCOMPARE(group->selectedIndex(), 0);
        QVERIFY(!group->isEnabled());
        QVERIFY(!nextEnabled());
        // Stops at 499 of 500 ms: the step must not have changed. The one millisecond after it
        // completes the pause and brings step 1.
        pause(499);
        QCOMPARE(dialog_->step(), 0);
        QVERIFY(!nextEnabled());
        pause(1);
        QCOMPARE(dialog_->step(), 1);
        QCOMPARE(verdict(), QString());
        QCOMPARE(dialog_->frame()->findChild<QLabel*>(QStringLiteral("dialog_title"))->text(),
            QStringLiteral("Question 2 of 3"));
        QVERIFY(!nextEnabled());
        // Ticked in the order C, A, while the right answers are listed as A, C. The answer is
        // still right, and the list handed back at the end keeps the order of the clicks.
        tick(2);
        tick(0);
        next();
        QCOMPARE(verdict(), QStringLiteral("Right!"));
        pause();
        auto* answer = find<InputField>(QStringLiteral("quizzes::field_answer"));
        QVERIFY(answer);
        QVERIFY(!nextEnabled());
        answer->lineEdit()->setFocus();
        // The small "o" is enough to make the answer wrong, since the right one is "Owl".
        QTest::keyClicks(answer->lineEdit(), QStringLiteral("owl"));
        next();
        QCOMPARE(verdict(), QStringLiteral("Not quite"));
        // A wrong answer shows the right one, and stays until next is pressed.
        QCOMPARE(find<QLabel>(QStringLiteral("tid_quiz_right_answer"))->text(),
            QStringLiteral("The right answer: Owl"));
        pause();
        QVERIFY(!dialog_->isFinished());
        // For a wrong answer this is the second press: the first judged it, this one leaves the
        // step. As it was the last question, the summary follows.
        next();
        QVERIFY(dialog_->isFinished());
        QCOMPARE(
            find<QLabel>(QStringLiteral("tid_correct_answers"))->text(), QStringLiteral("Right answers: 2"));
        QCOMPARE(
            find<QLabel>(QStringLiteral("tid_wrong_answers"))->text(), QStringLiteral("Wrong answers: 1"));
        QCOMPARE(find<QuizResultPie>(QStringLiteral("tid_quiz_pie"))->slices(),
            (QStringList { "right", "wrong" }));
        // Two right against one wrong earn the thumbs-up; one against one, in theSummary, does
        // not.
        QVERIFY(find(QStringLiteral("tid_quiz_thumbs_up")));
        QCOMPARE(dialog_->frame()->saveButton()->label()->text(), QStringLiteral("Finish"));
        next();
        QTRY_VERIFY(result_.has_value());
        // The popup hands back a list with one map per question, in the order of the steps.
        // "answers" holds what was chosen and "correct" the verdict.
        const QVariantList answers = (*result_)->toList();
        QCOMPARE(answers.size(), 3);
        QCOMPARE(answers.at(1).toMap().value("answers").toStringList(), (QStringList { "C", "A" }));
        QCOMPARE(answers.at(2).toMap().value("correct"), QVariant(false));
    }

    // One right and one wrong: both slices, no thumbs-up. Information steps count as right
    // and show no verdict.
    void theSummary()
    {
        play({ question("i1", QuizQuestionType::INFORMATION),
            question("q1", QuizQuestionType::SELECT_ONE, { "A", "B" }, { "A" }) });
        // An information step asks for nothing, so next is enabled at once. Its pause still has to
        // run, although no verdict is shown.
        next();
        QCOMPARE(verdict(), QString());
        pause();
        choose(1);
        // The first press judges B as wrong, the second leaves the step. No pause is needed
        // between them, as it holds the button after a right answer.
        next();
        next();
        QVERIFY(dialog_->isFinished());
        QCOMPARE(PlayQuizDialog::rightCount(dialog_->answers()), 1);
        QCOMPARE(PlayQuizDialog::wrongCount(dialog_->answers()), 1);
        QCOMPARE(find<QuizResultPie>(QStringLiteral("tid_quiz_pie"))->slices(),
            (QStringList { "right", "wrong" }));
        QVERIFY(!find(QStringLiteral("tid_quiz_thumbs_up")));

        // Opened over the first player, which is still on its summary; from here on dialog_ and
        // the helpers refer to the new one.
        play(
            { question("i1", QuizQuestionType::INFORMATION), question("i2", QuizQuestionType::INFORMATION) });
        next();
        // A second press during the pause does not skip a step.
        WidgetTestWindow::click(dialog_->frame()->saveButton());
        pause();
        // Had the second press counted, the player would be past the last of its two questions by
        // now.
        QCOMPARE(dialog_->step(), 1);
        next();
        pause();
        QVERIFY(dialog_->isFinished());
        QCOMPARE(PlayQuizDialog::rightCount(dialog_->answers()), 2);
        // A slice with a count of zero is left out, so the pie has just "right".
        QCOMPARE(find<QuizResultPie>(QStringLiteral("tid_quiz_pie"))->slices(), QStringList { "right" });
        QVERIFY(find(QStringLiteral("tid_quiz_thumbs_up")));
    }

    // An empty quiz (a draw that found nothing): no question counted in the title, no steps,
    // and next closes with nothing answered.
    void anEmptyQuiz()
    {
        rig_->screens.pinEnglish();
        play({});
        QCOMPARE(dialog_->frame()->findChild<QLabel*>(QStringLiteral("dialog_title"))->text(),
            QStringLiteral("Play a quiz"));
        QVERIFY(find(QStringLiteral("tid_quiz_is_empty")));
        QVERIFY(!find(QStringLiteral("step_wise_navigator")));
        // Nothing has to be answered, so the button is enabled from the start.
        next();
        QTRY_VERIFY(result_.has_value());
        // The popup ends with a value that is an empty list, which is different from ending with
        // no value.
        QVERIFY(result_->has_value());
        QVERIFY((*result_)->toList().isEmpty());
    }

    // By name: no ids draw ten random public questions; ids play those, in their order; an
    // unknown id, or a read that fails, plays the empty quiz.
    void byName()
    {
        // Twelve public questions are more than the ten of a draw, so the limit shows. The family
        // question after them must not be drawn; its id starts with "a", which the check on the
        // prefix would catch.
        for (int i = 0; i < 12; ++i)
            rig_->putQuestion(QStringLiteral("p%1").arg(i), QStringLiteral("Public %1").arg(i), { "PUBLIC" });
        rig_->putQuestion(QStringLiteral("a1"), QStringLiteral("Family"), { "ACCOUNT" });
        show(PlayQuizDialog::makeNamed(*rig_->quizzes, QVariantMap { { "pauseAfterAnswerMs", 1000 } })
                 .release());
        // The argument replaces the pause of 500 ms that the next player, made without it, has.
        QCOMPARE(dialog_->resultPauseMs(), 1000);
        QCOMPARE(dialog_->questions().size(), 10);
        for (const QString& id : questionIds())
            QVERIFY2(id.startsWith(QLatin1Char('p')), qPrintable(id));

        // "a1" is published to ACCOUNT alone and is played all the same: the audience limits the
        // random draw, not a list of ids.
        show(PlayQuizDialog::makeNamed(
            *rig_->quizzes, QVariantMap { { "questionIds", QStringList { "a1", "p3" } } })
                 .release());
        QCOMPARE(dialog_->resultPauseMs(), 500);
        QCOMPARE(questionIds(), (QStringList { "a1", "p3" }));

        show(PlayQuizDialog::makeNamed(
            *rig_->quizzes, QVariantMap { { "questionIds", QStringList { "gone" } } })
                 .release());
        QVERIFY(dialog_->questions().isEmpty());
        QVERIFY(find(QStringLiteral("tid_quiz_is_empty")));

        // Armed before the player is made, as the next query on that collection fails. "p1" is
        // stored, so the empty quiz can come from the failed read alone.
        rig_->failNextQuery(QStringLiteral("quizzes_questions"));
        show(
            PlayQuizDialog::makeNamed(*rig_->quizzes, QVariantMap { { "questionIds", QStringList { "p1" } } })
                .release());
        QVERIFY(dialog_->questions().isEmpty());
    }
};

QTEST_MAIN(TestPlayQuizDialog)
#include "test_play_quiz_dialog.moc"
