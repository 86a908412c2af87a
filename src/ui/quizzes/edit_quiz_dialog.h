#pragma once

#include "model/quiz_question.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

struct QuizzesServices;
class BasicDialogHead;
class CheckboxField;
class InputField;

// Staff's editor of one quiz question: its kind, text, picture or video, answer options with
// the correct ones, the children's ages and the difficulty. It edits a working copy with lists
// of its own (cancelling leaves the given question as it was) and writes nothing but the media
// file: a valid save hands the question to its caller (`saved`, and the popup's result).
class EditQuizDialog : public BaseState {
    Q_OBJECT

public:
    // The picture extensions, then the video ones, that the media picker offers.
    static QStringList mediaExtensions();

    EditQuizDialog(const QuizzesServices& services, QuizQuestion question, QWidget* parent = nullptr);
    ~EditQuizDialog() override;

    // The named view: {"questionId"} edits that stored question, read once (the spinner
    // meanwhile; an unknown id or a failed read gives a new question); without it, a new one.
    static std::unique_ptr<EditQuizDialog> makeNamed(
        const QuizzesServices& services, const QVariantMap& arguments);

    bool isNew() const { return !given_ || !given_->id(); }
    const QuizQuestion& quiz() const { return quiz_; }
    const std::optional<QString>& errorText() const { return error_; }
    bool isUploading() const { return uploading_; }
    // Whether the question may be saved; clears the options' message first and sets it when
    // the options are what fails.
    bool validate(const QuizQuestion& question);
    // The message under the options: the validation's, leaving out the answers nobody has
    // typed into yet while they are blank (a new kind's first answer, an answer just added),
    // so that nothing is wrong before anything is typed.
    std::optional<QString> shownError();

Q_SIGNALS:
    void saved(const zentavo::QuizQuestion& question);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    EditQuizDialog(const QuizzesServices& services, std::optional<QuizQuestion> question,
        std::optional<QString> questionId, QWidget* parent);

    QWidget* drawForm();
    void drawImageInput();
    void drawQuestionField();
    void drawAnswersOptions();
    // Runs the validation, shows its message and the ticks, and enables save.
    void changed();
    QList<bool> shownTicks() const;

    void onQuizTypeChanged(QuizQuestionType type);
    void onQuestionChanged(const QString& text);
    void onAnswerChanged(int position, const QString& text, const QString& old);
    void onCheckCorrectAnswer(bool ticked, const QString& text);
    void onAddAnswersOption();
    void onDeleteAnswer(int position);
    void onInputAnswerChanged(const QString& text);
    void onKidAgeChanged(const QList<qint64>& ages);
    void onDifficultyChanged(const std::optional<QuizDifficulty>& difficulty);
    QCoro::Task<void> uploadImage();
    void onSubmit();

    const QuizzesServices& s_;
    std::optional<QuizQuestion> given_;
    std::optional<QString> questionId_;
    QuizQuestion quiz_;
    bool uploading_ = false;
    std::optional<QString> error_;
    // Per answer option, in their order: whether it was typed into (or came stored).
    QList<bool> typedOptions_;

    ScreenFrame* frame_ = nullptr;
    BasicDialogHead* head_ = nullptr;
    QVBoxLayout* media_ = nullptr;
    QVBoxLayout* question_ = nullptr;
    QVBoxLayout* answers_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QList<CheckboxField*> ticks_;
};

} // namespace zentavo
