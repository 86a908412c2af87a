/*
 * Plays a quiz: asks the questions one after another, judges each answer and ends with a summary.
 * postInit fills questions_ and current_, and redraw builds a new head for each step. The fields
 * write to answers_ through setAnswers. The save button leads to onSubmit, which judges the answer
 * and shows the verdict; then afterPause, run by a timer or by the next press after a wrong
 * answer, moves step_ on or sets finished_. verdict_, showingRightAnswer_ and finished_ tell the
 * phase, and canSubmit and onSubmit both read them. A press in the summary emits the result and
 * closes the popup.
 */
#include "ui/quizzes/play_quiz_dialog.h"

#include "foundation/arrays_are_equal.h"
#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "services/quiz_service.h"
#include "ui/quizzes/quiz_result_pie.h"
#include "ui/quizzes/quizzes_services.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/checkbox_group_field.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/layout/step_wise_navigator.h"
#include "widgets/media/media_widget.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int playQuizIconSize = 64;
constexpr int playQuizMediaHeight = 150;
constexpr int playQuizBannerHeight = 30;
constexpr int playQuizWidth = 560;
constexpr int playQuizDefaultPauseMs = 500;
constexpr char32_t playQuizInfoGlyph = 0xe88e;
constexpr char32_t playQuizQuestionGlyph = 0xeb8b;
constexpr char32_t playQuizHelpGlyph = 0xe887;
constexpr char32_t playQuizThumbUpGlyph = 0xe8dc;

QString _loc(const QString& key, const QString& page = QStringLiteral("quizzes"))
{
    return LocKey(page, key).text();
}

QWidget* playQuizSquareAndText(QRgb colour, const QString& text, const QString& id)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* square = new QFrame;
    square->setFixedSize(12, 12);
    PaintedGround::under(square, KitPalette::color(colour), 2);
    line->addWidget(square);
    auto* label = new PlainLabel(text);
    label->setObjectName(id);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    line->addWidget(label);
    line->addStretch(1);
    return row;
}

} // namespace

PlayQuizDialog::PlayQuizDialog(const QuizzesServices& services, std::optional<QList<QuizQuestion>> questions,
    int resultPauseMs, QWidget* parent)
    : PlayQuizDialog(services, std::move(questions), std::nullopt, resultPauseMs, parent)
{
}

// Of the three sources, postInit takes the given questions first, then the ids, then a random
// draw. A negative pause is raised to 0. The services are kept by reference and must outlive the
// dialog.
PlayQuizDialog::PlayQuizDialog(const QuizzesServices& services, std::optional<QList<QuizQuestion>> questions,
    std::optional<QStringList> questionIds, int resultPauseMs, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , given_(std::move(questions))
    , questionIds_(std::move(questionIds))
    , pauseMs_(std::max(0, resultPauseMs))
{
    setObjectName(QStringLiteral("PlayQuizDialog"));
    setMinimumWidth(playQuizWidth);
    frame_ = ScreenFrame::filling(this);
}

PlayQuizDialog::~PlayQuizDialog() = default;

// Null until the questions are loaded. redraw replaces the head at each step, so a caller should
// ask again and not keep the pointer.
BasicDialogHead* PlayQuizDialog::frame() const
{
    return head_;
}

std::unique_ptr<PlayQuizDialog> PlayQuizDialog::makeNamed(
    const QuizzesServices& services, const QVariantMap& arguments)
{
    const QVariant pause = arguments.value(QStringLiteral("pauseAfterAnswerMs"));
    // A missing or null pause gives the default, while a given 0 is kept and means no wait.
    const int pauseMs = pause.isValid() && !pause.isNull() ? pause.toInt() : playQuizDefaultPauseMs;
    const QVariant ids = arguments.value(QStringLiteral("questionIds"));
    std::optional<QStringList> questionIds;
    // An empty list still counts as given and is read by its ids; a missing or null argument
    // leaves the optional unset, which makes postInit draw at random.
    if (ids.isValid() && !ids.isNull())
        questionIds = ids.toStringList();
    return std::unique_ptr<PlayQuizDialog>(
        new PlayQuizDialog(services, std::nullopt, std::move(questionIds), pauseMs, nullptr));
}

// Answers are lists for every kind: one chosen option or a typed text is a list with one entry.
bool PlayQuizDialog::isRight(const QStringList& answers, const QStringList& correctAnswers)
{
    return arraysAreEqual(answers, correctAnswers);
}

// correct() is empty for an answer not judged yet. That equals neither true nor false, so such an
// answer is in neither count.
int PlayQuizDialog::rightCount(const Answers& answers)
{
    return int(std::count_if(answers.cbegin(), answers.cend(),
        [](const auto& entry) { return entry.second.correct() == std::optional<bool>(true); }));
}

int PlayQuizDialog::wrongCount(const Answers& answers)
{
    return int(std::count_if(answers.cbegin(), answers.cend(),
        [](const auto& entry) { return entry.second.correct() == std::optional<bool>(false); }));
}

QVariantList PlayQuizDialog::toVariant(const Answers& answers)
{
    QVariantList list;
    for (const auto& [question, answer] : answers) {
        QVariantMap entry { { QStringLiteral("questionId"), answer.questionId() },
            { QStringLiteral("answers"), answer.answers() } };
        entry.insert(QStringLiteral("correct"), answer.correct() ? QVariant(*answer.correct()) : QVariant());
        list.append(entry);
    }
    return list;
}

QCoro::Task<void> PlayQuizDialog::postInit()
{
    QPointer<PlayQuizDialog> self(this);
    if (given_) {
        questions_ = *given_;
    } else if (questionIds_) {
        QCoro::Task<Outcome<QList<QuizQuestion>>> reading = s_.quizzes.questionsByIds(*questionIds_);
        const Outcome<QList<QuizQuestion>> read = co_await std::move(reading);
        if (!self)
            co_return;
        // A failed read plays the empty quiz (the service logged why).
        if (read.ok())
            questions_ = read.value();
    } else {
        QCoro::Task<Outcome<QList<QuizQuestion>>> drawing
            = s_.quizzes.getRandomQuestions(randomCount, { valueName(QuizPublishOption::PUBLIC) });
        const Outcome<QList<QuizQuestion>> drawn = co_await std::move(drawing);
        if (!self)
            co_return;
        if (drawn.ok())
            questions_ = drawn.value();
        else
            LogService::instance().warnN(
                QStringLiteral("A random quiz could not be drawn: ") + drawn.error().message());
    }
    // With no questions, current_ stays empty. drawContent then shows the text for an empty quiz,
    // and the save button closes the dialog at once.
    if (!questions_.isEmpty())
        current_ = questions_.first();
    co_return;
}

void PlayQuizDialog::build()
{
    if (!initialised()) {
        frame_->showLoading();
        return;
    }
    // A further build leaves the head alone: making it again would lose the visible choice, which
    // the step's form does not restore from answers_. Later steps are drawn by afterPause.
    if (!head_)
        redraw();
}

void PlayQuizDialog::redraw()
{
    if (head_) {
        // The old frame may be running the press that got here; it goes once that ends.
        head_->hide();
        frame_->removeContent(head_);
        head_->deleteLater();
    }
    // A quiz without questions has no first question to count ("Question 1 of 0").
    const QString title = questions_.isEmpty()
        ? _loc(QStringLiteral("play_quizz"))
        : StringExtensions::inject(
            StringExtensions::inject(_loc(QStringLiteral("question_x_out_of_x")), step_ + 1),
            int(questions_.size()));
    // The title counts from 1 while step_ counts from 0: the first of three questions is 1 of 3.
    // The last step does not raise step_, so the summary still has 3 of 3.
    head_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = title,
        .child = drawContent(),
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            onSubmit();
            co_return Outcome<void>::success();
        },
        .validation = [this] { return canSubmit(); },
        .saveText = _loc(
            finished_ ? QStringLiteral("tid_finish") : QStringLiteral("tid_next"), QStringLiteral("global")),
        .appStyle = AppStyleEnum::CHILD_STYLE,
    });
    frame_->showContent(head_);
}

QWidget* PlayQuizDialog::drawContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("quiz_play_content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    if (!questions_.isEmpty()) {
        QStringList titles;
        for (int i = 0; i < questions_.size(); ++i)
            titles.append(QStringLiteral("#") + QString::number(i + 1));
        // In the summary the navigator gets the number of questions, one past the last index: with
        // three questions the steps are 0 to 2 and the summary passes 3.
        column->addWidget(new StepWiseNavigator(titles, finished_ ? int(questions_.size()) : step_));
    }
    // finished_ is asked first because current_ still holds the last question during the summary.
    if (finished_) {
        column->addWidget(drawSummary(), 1);
    } else if (!current_) {
        auto* empty = new PlainLabel(_loc(QStringLiteral("quiz_is_empty")));
        empty->setObjectName(QStringLiteral("tid_quiz_is_empty"));
        empty->setAlignment(Qt::AlignCenter);
        KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)).applyTo(empty);
        column->addWidget(empty, 1);
    } else {
        QWidget* step = drawStep(*current_);
        stepView_ = step;
        column->addWidget(step, 1);
    }
    // The verdict comes and goes in its own holder: the step's answer form stays as it was
    // chosen (a radio group made again would show no choice).
    auto* banner = new QWidget;
    banner->setObjectName(QStringLiteral("tid_quiz_verdict_holder"));
    auto* bannerLayout = new QVBoxLayout(banner);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerLayout->addWidget(drawAnswerValidation());
    verdictHolder_ = banner;
    column->addWidget(banner);
    return content;
}

QWidget* PlayQuizDialog::drawImage(const QuizQuestion& question)
{
    if (const std::optional<QString>& media = question.fields().mediaFile) {
        auto* widget = new MediaWidget(
            MediaWidget::Params { .mediaFile = *media, .height = playQuizMediaHeight, .autoPlay = true },
            globalDataHolder());
        widget->setObjectName(QStringLiteral("tid_quiz_media"));
        return widget;
    }
    char32_t glyph = playQuizHelpGlyph;
    if (question.fields().questionType == QuizQuestionType::INFORMATION)
        glyph = playQuizInfoGlyph;
    else if (question.fields().questionType != QuizQuestionType::INPUT_TEXT)
        glyph = playQuizQuestionGlyph;
    QLabel* icon
        = MaterialIconFont::label(glyph, KitPalette::color(KitPalette::switchGreen), playQuizIconSize);
    icon->setObjectName(QStringLiteral("tid_quiz_kind_icon"));
    return icon;
}

QWidget* PlayQuizDialog::drawQuestion(const QuizQuestion& question)
{
    auto* text = new MarkdownText(MarkdownText::Params { .text = question.fields().questionText,
        .style = KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)),
        .alignment = Qt::AlignLeft | Qt::AlignTop });
    text->setObjectName(QStringLiteral("tid_quiz_question"));
    return text;
}

// Draws the step and makes sure that an entry in answers_ exists for the kinds that take an
// answer. The callbacks hold a copy of the question, because the parameter refers to current_,
// which afterPause overwrites.
QWidget* PlayQuizDialog::drawStep(const QuizQuestion& question)
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("tid_quiz_step"));
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(drawImage(question), 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(drawQuestion(question));
    const QuizQuestion::Fields& f = question.fields();
    if (f.questionType == QuizQuestionType::SELECT_ONE) {
        // Called for its side effect: the entry is added now, so the time it is made with is that
        // of showing the question, not of the first choice.
        getAnswer(question);
        column->addSpacing(20);
        CheckboxGroupField<QString>::Options options;
        for (const QString& option : f.answersOptions)
            options.append({ option, option });
        column->addWidget(
            new CheckboxGroupField<QString>(options, [this, question](std::optional<QString> chosen) {
                setAnswers(question, chosen ? QStringList { *chosen } : QStringList {});
            }));
    } else if (f.questionType == QuizQuestionType::SELECT_MULTIPLE) {
        getAnswer(question);
        column->addSpacing(20);
        for (int i = 0; i < f.answersOptions.size(); ++i) {
            const QString option = f.answersOptions.at(i);
            auto* box = new CheckboxTextField(CheckboxTextField::Params {
                .value = false,
                .onChanged =
                    [this, question, option](bool ticked) {
                        // Copies the present choice, changes the copy and stores it. Ticking c,
                        // then a, then unticking c gives c, then c and a, then a: the entries
                        // stand in the order of ticking.
                        QStringList chosen = getAnswer(question).answers();
                        if (ticked)
                            chosen.append(option);
                        else
                            chosen.removeOne(option);
                        setAnswers(question, chosen);
                    },
                .text = option,
                .activeColor = KitPalette::color(KitPalette::accentBlue),
            });
            box->setObjectName(QStringLiteral("tid_quiz_option_") + QString::number(i));
            column->addWidget(box);
        }
    } else if (f.questionType == QuizQuestionType::INPUT_TEXT) {
        getAnswer(question);
        column->addSpacing(20);
        column->addWidget(new InputField(InputField::Params {
            .id = QStringLiteral("quizzes::field_answer"),
            .label = _loc(QStringLiteral("field_answer")),
            .hint = _loc(QStringLiteral("hint_enter_answer")),
            .onChanged = [this, question](const QString& text) { setAnswers(question, { text }); },
            .maxLength = 200,
        }));
    }
    column->addStretch(1);
    return step;
}

QWidget* PlayQuizDialog::drawSummary()
{
    const int right = rightCount(answers_);
    const int wrong = wrongCount(answers_);
    auto* summary = new QWidget;
    summary->setObjectName(QStringLiteral("tid_quiz_summary"));
    auto* column = new QVBoxLayout(summary);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(playQuizSquareAndText(KitPalette::tickGreen,
        StringExtensions::inject(_loc(QStringLiteral("correct_answers_x")), right),
        QStringLiteral("tid_correct_answers")));
    column->addWidget(playQuizSquareAndText(KitPalette::red,
        StringExtensions::inject(_loc(QStringLiteral("wrong_answers_x")), wrong),
        QStringLiteral("tid_wrong_answers")));
    if (right + wrong >= 1)
        column->addWidget(new QuizResultPie(right, wrong), 0, Qt::AlignHCenter);
    // A tie gets no thumb: 2 right and 1 wrong shows it, 1 and 1 does not.
    if (wrong < right) {
        QLabel* thumb
            = MaterialIconFont::label(playQuizThumbUpGlyph, KitPalette::color(KitPalette::switchGreen), 48);
        thumb->setObjectName(QStringLiteral("tid_quiz_thumbs_up"));
        column->addWidget(thumb, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return summary;
}

QWidget* PlayQuizDialog::drawAnswerValidation()
{
    // An empty space of the banner's height holds the place, so the step does not move when the
    // banner appears alone.
    if (!verdict_) {
        auto* space = new QWidget;
        space->setFixedHeight(playQuizBannerHeight);
        return space;
    }
    auto* banner
        = new PlainLabel(_loc(*verdict_ ? QStringLiteral("answer_correct") : QStringLiteral("answer_wrong")));
    banner->setObjectName(QStringLiteral("tid_quiz_verdict"));
    banner->setFixedHeight(playQuizBannerHeight);
    banner->setAlignment(Qt::AlignCenter);
    const QColor ground = KitPalette::color(*verdict_ ? KitPalette::tickGreen : KitPalette::red);
    PaintedGround::under(banner, ground, 8);
    KitTextStyle::regular(20, KitPalette::color(KitPalette::white)).applyTo(banner);
    // These texts are added under a wrong verdict. A right verdict, or a question with no correct
    // answer stored, gets the banner alone.
    const QStringList right = current_ ? current_->fields().correctAnswers : QStringList();
    if (*verdict_ || right.isEmpty())
        return banner;
    // What was right, under the verdict, for as long as it shows.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(banner);
    auto* answer = new PlainLabel(StringExtensions::inject(
        _loc(right.size() == 1 ? QStringLiteral("right_answer_x") : QStringLiteral("right_answers_x")),
        right.join(QStringLiteral(", "))));
    answer->setObjectName(QStringLiteral("tid_quiz_right_answer"));
    answer->setAlignment(Qt::AlignCenter);
    answer->setWordWrap(true);
    KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)).applyTo(answer);
    column->addWidget(answer);
    return box;
}

// Finds the entry by comparing questions and adds one when there is none. The reference points
// into answers_ and may be invalid after the next append, so it must not be kept across a call for
// another question.
QuizAnswer& PlayQuizDialog::getAnswer(const QuizQuestion& question)
{
    for (auto& entry : answers_) {
        if (entry.first == question)
            return entry.second;
    }
    answers_.append({ question, QuizAnswer::newInstance(question.id(), s_.time.now()) });
    return answers_.last().second;
}

void PlayQuizDialog::setAnswers(const QuizQuestion& question, QStringList chosen)
{
    QuizAnswer& answer = getAnswer(question);
    answer = QuizAnswer(
        answer.id(), answer.questionId(), std::move(chosen), answer.correct(), answer.createdAt());
    // The head has to look at canSubmit again, as the first choice allows next and taking back the
    // last one forbids it.
    if (head_)
        head_->rerender();
}

// The const counterpart of getAnswer: it adds nothing and returns null when there is no entry, so
// wasAnswered can be asked without changing the result.
const QuizAnswer* PlayQuizDialog::findAnswer(const QuizQuestion& question) const
{
    for (const auto& entry : answers_) {
        if (entry.first == question)
            return &entry.second;
    }
    return nullptr;
}

// A choice needs at least one chosen option, a typed answer a non-empty text. Information has
// nothing to answer and may be passed at once.
bool PlayQuizDialog::wasAnswered(const QuizQuestion& question) const
{
    const QuizAnswer* answer = findAnswer(question);
    switch (question.fields().questionType) {
    case QuizQuestionType::SELECT_ONE:
    case QuizQuestionType::SELECT_MULTIPLE:
        return answer && !answer->answers().isEmpty();
    case QuizQuestionType::INPUT_TEXT:
        // Blanks count as an answer.
        return answer && !answer->answers().value(0).isEmpty();
    case QuizQuestionType::INFORMATION:
        break;
    }
    return true;
}

// The empty quiz and the summary can be left at any time. While a verdict shows, next works just
// for a wrong answer, which waits to be read; after a right one it is off until the timer moves
// on.
bool PlayQuizDialog::canSubmit() const
{
    if (!current_ || finished_)
        return true;
    if (verdict_)
        return showingRightAnswer_;
    return wasAnswered(*current_);
}

// One button, four cases in this order: close at the end, go on after a wrong answer has been
// read, ignore a press during the pause, or judge the current answer.
void PlayQuizDialog::onSubmit()
{
    if (finished_ || !current_) {
        const QVariantList result = toVariant(answers_);
        Q_EMIT finished(result);
        BlurredPopup::close(this, QVariant(result));
        return;
    }
    if (showingRightAnswer_) {
        // Reset before afterPause, so that the first press on the next question judges it instead
        // of skipping it.
        showingRightAnswer_ = false;
        afterPause();
        return;
    }
    // An information step sets no verdict, so canSubmit stays true during its pause. The test of
    // pause_ keeps a second press from judging it again and starting a second timer.
    if (verdict_ || pause_.isActive())
        return;
    QuizAnswer& answer = getAnswer(*current_);
    const bool right = isRight(answer.answers(), current_->fields().correctAnswers);
    answer = answer.copyWith(right);
    // verdict_ stays empty for information. The comparison with false below is true for a wrong
    // answer alone, as an empty optional does not equal false; !verdict_ would be true for the
    // information step instead and make it wait for a press.
    if (current_->fields().questionType != QuizQuestionType::INFORMATION)
        verdict_ = right;
    // A wrong answer waits for next, so that the right one can be read.
    showingRightAnswer_ = verdict_ == false;
    showVerdict();
    if (!showingRightAnswer_)
        pause_ = ClockSource::singleShot(pauseMs_, this, [this] { afterPause(); });
}

// Changes the shown step in place instead of calling redraw, which would make the form anew and
// lose the visible choice.
void PlayQuizDialog::showVerdict()
{
    if (verdictHolder_) {
        QLayout* layout = verdictHolder_->layout();
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        layout->addWidget(drawAnswerValidation());
    }
    // A submitted answer stays as it was judged.
    if (stepView_)
        stepView_->setEnabled(false);
    if (head_)
        head_->rerender();
}

void PlayQuizDialog::afterPause()
{
    // Cleared before redraw, which draws the verdict's holder from it, and so that canSubmit waits
    // for the new question's answer.
    verdict_.reset();
    // With three questions, step_ 0 and 1 go on; at step_ 2 the sum 3 reaches the size, and the
    // quiz ends with step_ still at 2.
    if (questions_.isEmpty() || step_ + 1 >= questions_.size()) {
        finished_ = true;
    } else {
        ++step_;
        current_ = questions_.at(step_);
    }
    redraw();
}

} // namespace zentavo

#include "moc_play_quiz_dialog.cpp"
