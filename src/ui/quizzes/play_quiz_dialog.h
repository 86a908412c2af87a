#pragma once

#include "foundation/timer_handle.h"
#include "model/quiz_answer.h"
#include "model/quiz_question.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>

namespace zentavo {

class ScreenFrame;

struct QuizzesServices;
class BasicDialogHead;

// Plays quiz questions one step at a time: each question with its picture or video and its
// answer form, then for a moment that the answer was right, then the next; a wrong answer
// shows the right one until next is pressed. At the end a summary of right and wrong answers. Steps go
// strictly forward. It writes nothing; the finish button closes it with what was answered (`finished`, and
// the popup's result).
class PlayQuizDialog : public BaseState {
    Q_OBJECT

public:
    // One entry per question shown with an answer form or submitted, in that order.
    using Answers = QList<std::pair<QuizQuestion, QuizAnswer>>;
    static constexpr int randomCount = 10;

    // No questions: ten random public ones are drawn. The verdict stays `resultPauseMs`.
    PlayQuizDialog(const QuizzesServices& services, std::optional<QList<QuizQuestion>> questions,
        int resultPauseMs, QWidget* parent = nullptr);
    ~PlayQuizDialog() override;

    // The named view: {"pauseAfterAnswerMs" (500 when absent), "questionIds"}: the questions of
    // those ids, read once (the spinner meanwhile; a failed read gives the empty quiz); without
    // ids, ten random public ones.
    static std::unique_ptr<PlayQuizDialog> makeNamed(
        const QuizzesServices& services, const QVariantMap& arguments);

    // Right when both lists, sorted, hold the same texts position by position: the order of
    // choosing does not count, letter case and blanks do.
    static bool isRight(const QStringList& answers, const QStringList& correctAnswers);
    // Entries with a verdict of right (wrong); entries without one count in neither.
    static int rightCount(const Answers& answers);
    static int wrongCount(const Answers& answers);
    // What the finish button returns, as plain values: {questionId, answers, correct}.
    static QVariantList toVariant(const Answers& answers);

    const QList<QuizQuestion>& questions() const { return questions_; }
    int step() const { return step_; }
    const std::optional<QuizQuestion>& currentQuestion() const { return current_; }
    bool isFinished() const { return finished_; }
    const std::optional<bool>& verdict() const { return verdict_; }
    const Answers& answers() const { return answers_; }
    // Whether the next (or finish) button may be pressed now.
    bool canSubmit() const;
    int resultPauseMs() const { return pauseMs_; }
    // The frame of the current step; null while loading.
    BasicDialogHead* frame() const;

Q_SIGNALS:
    void finished(const QVariantList& answers);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    PlayQuizDialog(const QuizzesServices& services, std::optional<QList<QuizQuestion>> questions,
        std::optional<QStringList> questionIds, int resultPauseMs, QWidget* parent);

    QWidget* drawContent();
    QWidget* drawStep(const QuizQuestion& question);
    QWidget* drawImage(const QuizQuestion& question);
    QWidget* drawQuestion(const QuizQuestion& question);
    QWidget* drawSummary();
    QWidget* drawAnswerValidation();
    QuizAnswer& getAnswer(const QuizQuestion& question);
    void setAnswers(const QuizQuestion& question, QStringList chosen);
    const QuizAnswer* findAnswer(const QuizQuestion& question) const;
    bool wasAnswered(const QuizQuestion& question) const;
    void onSubmit();
    void showVerdict();
    void afterPause();
    void redraw();

    const QuizzesServices& s_;
    std::optional<QList<QuizQuestion>> given_;
    std::optional<QStringList> questionIds_;
    int pauseMs_;
    QList<QuizQuestion> questions_;
    int step_ = 0;
    std::optional<QuizQuestion> current_;
    bool finished_ = false;
    std::optional<bool> verdict_;
    // A wrong verdict stays, with the right answer, until next is pressed.
    bool showingRightAnswer_ = false;
    Answers answers_;
    TimerHandle pause_;

    ScreenFrame* frame_ = nullptr;
    QPointer<BasicDialogHead> head_;
    QPointer<QWidget> verdictHolder_;
    QPointer<QWidget> stepView_;
};

} // namespace zentavo
