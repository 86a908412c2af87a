/*
 * Shows a form for one quiz question and hands the edited question back on save. postInit settles
 * which question is edited and copies it to quiz_; build then draws the form once and keeps it.
 * Each field's handler puts a changed QuizQuestion in quiz_ and calls changed(), which validates,
 * refreshes the ticks and the message and rerenders the head. Parts whose shape depends on the
 * question sit in layouts of their own (media_, question_, answers_), so that they can be emptied
 * and drawn again while the rest keeps its widgets.
 */
#include "ui/quizzes/edit_quiz_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "model/quiz_question_meta_type.h"
#include "services/quiz_service.h"
#include "services/uuid_service.h"
#include "ui/quizzes/quizzes_services.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/media/media_widget.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

constexpr int editQuizMediaHeight = 150;
constexpr int editQuizIndent = 35;
constexpr int editQuizWidth = 560;
constexpr int editQuizYoungest = 5;
constexpr int editQuizOldest = 13;

QString _loc(const QString& key, const QString& page = QStringLiteral("quizzes"))
{
    return LocKey(page, key).text();
}

// Takes every item out of the layout; its widgets go once the event that changed them ends.
void editQuizClear(QLayout* layout)
{
    // takeAt hands the item over to the caller, so it has to be deleted here. Taking index 0 until
    // nothing is left matters, as each removal shifts the rest down.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater leaves the widget alive until the event loop gets to it, so it is hidden
            // now. Deleting it at once would destroy a checkbox or button whose own callback led
            // here.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // A nested layout, such as the row of the add button, is emptied first, since deleting
            // a layout does not delete the widgets in it.
            editQuizClear(inner);
        }
        delete item;
    }
}

// The kinds that have a list of options. For them correctAnswers holds the texts of the right
// options, not their positions, so a change of an option's text must reach both lists.
bool isSelectKind(QuizQuestionType type)
{
    return type == QuizQuestionType::SELECT_ONE || type == QuizQuestionType::SELECT_MULTIPLE;
}

} // namespace

QStringList EditQuizDialog::mediaExtensions()
{
    return ImageUploadUtils::extImages() + ImageUploadUtils::extVideos();
}

EditQuizDialog::EditQuizDialog(const QuizzesServices& services, QuizQuestion question, QWidget* parent)
    : EditQuizDialog(services, std::move(question), std::nullopt, parent)
{
}

// Expects a question, or an id to read one by; with neither, postInit starts a new question. The
// services are kept by reference and must outlive the dialog.
EditQuizDialog::EditQuizDialog(const QuizzesServices& services, std::optional<QuizQuestion> question,
    std::optional<QString> questionId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , given_(std::move(question))
    , questionId_(std::move(questionId))
{
    setObjectName(QStringLiteral("EditQuizDialog"));
    setMinimumWidth(editQuizWidth);
    frame_ = ScreenFrame::filling(this);
}

EditQuizDialog::~EditQuizDialog() = default;

std::unique_ptr<EditQuizDialog> EditQuizDialog::makeNamed(
    const QuizzesServices& services, const QVariantMap& arguments)
{
    const QString id = arguments.value(QStringLiteral("questionId")).toString();
    if (id.isEmpty())
        return std::make_unique<EditQuizDialog>(services, QuizQuestion::newInstance(services.time.now()));
    // This constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<EditQuizDialog>(new EditQuizDialog(services, std::nullopt, id, nullptr));
}

QCoro::Task<void> EditQuizDialog::postInit()
{
    if (!given_ && questionId_) {
        // The dialog may be destroyed while the read is awaited. The QPointer is null then, so it
        // is checked after the co_await before a member is touched.
        QPointer<EditQuizDialog> self(this);
        QCoro::Task<Outcome<QList<QuizQuestion>>> reading = s_.quizzes.questionsByIds({ *questionId_ });
        const Outcome<QList<QuizQuestion>> read = co_await std::move(reading);
        if (!self)
            co_return;
        if (read.ok() && !read.value().isEmpty())
            given_ = read.value().first();
    }
    if (!given_)
        given_ = QuizQuestion::newInstance(s_.time.now());
    // QStringList and QList copy on write: the working copy's lists are its own.
    quiz_ = *given_;
    // Stored options count as typed, so a blank one among them is reported right away, unlike a
    // blank one that was just added.
    typedOptions_ = QList<bool>(quiz_.fields().answersOptions.size(), true);
    validate(quiz_);
    co_return;
}

void EditQuizDialog::build()
{
    if (!initialised()) {
        frame_->showLoading();
        return;
    }
    if (!head_) {
        head_ = new BasicDialogHead(BasicDialogHead::Params {
            .title = _loc(isNew() ? QStringLiteral("add_quiz") : QStringLiteral("edit_quiz")),
            .child = drawForm(),
            .onSave = [this]() -> QCoro::Task<Outcome<void>> {
                onSubmit();
                co_return Outcome<void>::success();
            },
            .onCancel = [this] { BlurredPopup::close(this); },
            .validation = [this] { return validate(quiz_); },
            .saveText
            = _loc(isNew() ? QStringLiteral("add") : QStringLiteral("edit"), QStringLiteral("global")),
            .cancelText = _loc(QStringLiteral("cancel"), QStringLiteral("global")),
            .appStyle = AppStyleEnum::DEFAULT_STYLE,
        });
        frame_->addContent(head_);
        // drawForm ran before head_ was set, and changed() does no more than validate while head_
        // is null. This call brings the error line and the save button to their first state.
        changed();
    }
    frame_->showContent(head_);
}

QWidget* EditQuizDialog::drawForm()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("quiz_form_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // On the dialog's white, not the window's grey.
    scroll->viewport()->setAutoFillBackground(false);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("quiz_form"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(5);

    const QList<QuizQuestionType> kinds { QuizQuestionType::INFORMATION, QuizQuestionType::SELECT_ONE,
        QuizQuestionType::SELECT_MULTIPLE, QuizQuestionType::INPUT_TEXT };
    column->addWidget(new InputDropdownField<QuizQuestionType>(InputDropdownField<QuizQuestionType>::Params {
        .id = QStringLiteral("quizzes::field_question_type"),
        .label = _loc(QStringLiteral("field_question_type")),
        .items = kinds,
        .value = quiz_.fields().questionType,
        .onChanged =
            [this](const std::optional<QuizQuestionType>& kind) {
                if (kind)
                    onQuizTypeChanged(*kind);
            },
        .itemLabel = [](const QuizQuestionType& kind) { return QuestionTypeExtension::title(kind); },
    }));

    media_ = new QVBoxLayout;
    media_->setSpacing(5);
    column->addLayout(media_);
    drawImageInput();

    question_ = new QVBoxLayout;
    column->addLayout(question_);
    drawQuestionField();

    answers_ = new QVBoxLayout;
    answers_->setSpacing(5);
    column->addLayout(answers_);
    drawAnswersOptions();

    auto* agesHeading = new QHBoxLayout;
    agesHeading->setSpacing(2);
    auto* ages = new PlainLabel(_loc(QStringLiteral("label_children_age")));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(ages);
    agesHeading->addWidget(ages);
    auto* required = new PlainLabel(QStringLiteral("*"));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::red)).applyTo(required);
    agesHeading->addWidget(required);
    agesHeading->addStretch(1);
    column->addLayout(agesHeading);

    QList<qint64> offered;
    for (qint64 age = editQuizYoungest; age <= editQuizOldest; ++age)
        offered.append(age);
    auto* ageChooser = new TagsSuggest<qint64>(TagsSuggest<qint64>::Params {
        .tagLabel = [](const qint64& age) { return QString::number(age) + QStringLiteral("yo"); },
        .suggestions = offered,
        .tags = quiz_.fields().kidAge,
        .id = QStringLiteral("tid_kid_age"),
        .placeholder = _loc(QStringLiteral("placeholder_select_ages")),
        .alignment = Qt::AlignLeft,
        .onChanged = [this](const QList<qint64>& chosen) { onKidAgeChanged(chosen); },
    });
    ageChooser->setObjectName(QStringLiteral("tid_kid_age_chooser"));
    column->addWidget(ageChooser);

    const QList<QuizDifficulty> difficulties { QuizDifficulty::EASY, QuizDifficulty::MEDIUM,
        QuizDifficulty::HARD };
    column->addWidget(new InputDropdownField<QuizDifficulty>(InputDropdownField<QuizDifficulty>::Params {
        .id = QStringLiteral("quizzes::field_difficulty"),
        .label = _loc(QStringLiteral("field_difficulty")),
        .items = difficulties,
        .value = quiz_.fields().difficulty,
        .onChanged = [this](const std::optional<QuizDifficulty>& chosen) { onDifficultyChanged(chosen); },
        .itemLabel
        = [](const QuizDifficulty& difficulty) { return QuizDifficultyExtension::title(difficulty); },
    }));
    column->addStretch(1);
    scroll->setWidget(form);
    // Setting the widget turned its own ground on.
    form->setAutoFillBackground(false);
    return scroll;
}

void EditQuizDialog::drawImageInput()
{
    // The spinner takes the place of the picture and the link at their height, so the form
    // below does not move while the file uploads.
    const int shownHeight = media_->geometry().height();
    // The height was measured above, while the layout still held the old widgets; measured after
    // this, there would be nothing left to keep.
    editQuizClear(media_);
    if (uploading_) {
        auto* frame = new ScreenFrame;
        frame->spinner()->setObjectName(QStringLiteral("tid_media_uploading"));
        // If the picture and the link took 180 and the spinner asks for 60, the frame gets 180.
        // With no height laid out yet, the spinner's own height is used.
        frame->setFixedHeight(std::max(shownHeight, frame->sizeHint().height()));
        media_->addWidget(frame);
        return;
    }
    if (quiz_.fields().mediaFile) {
        auto* media = new MediaWidget(
            MediaWidget::Params { .mediaFile = quiz_.fields().mediaFile, .height = editQuizMediaHeight },
            globalDataHolder());
        media->setObjectName(QStringLiteral("tid_quiz_media"));
        media_->addWidget(media, 0, Qt::AlignLeft);
    }
    // A link, not a button: bold, accent blue, underlined.
    auto* upload = new TextButtonT(QStringLiteral("tid_upload_media"), QStringLiteral("Upload media"),
        [this] { uploadImage().then([] {}); });
    KitTextStyle link = KitTextStyle::boldFace(14, KitPalette::color(KitPalette::accentBlue));
    link.underline = true;
    upload->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:4px 0px;text-align:left;}"));
    link.applyTo(upload);
    media_->addWidget(upload, 0, Qt::AlignLeft);
}

void EditQuizDialog::drawQuestionField()
{
    editQuizClear(question_);
    // An information card uses the same text field with another label and hint, so a change of
    // kind draws this field again. The typed text survives, as it is read back from quiz_.
    const bool information = quiz_.fields().questionType == QuizQuestionType::INFORMATION;
    question_->addWidget(new InputField(InputField::Params {
        .id = QStringLiteral("quiz_question"),
        .label = _loc(information ? QStringLiteral("type_info") : QStringLiteral("label_question")),
        .hint = _loc(
            information ? QStringLiteral("hint_enter_information") : QStringLiteral("hint_enter_question")),
        .value = quiz_.fields().questionText,
        .onChanged = [this](const QString& text) { onQuestionChanged(text); },
        .maxLength = 1000,
        .minLines = 2,
        .maxLines = 6,
    }));
}

void EditQuizDialog::drawAnswersOptions()
{
    editQuizClear(answers_);
    // The widgets behind these pointers are about to be deleted, and kinds without options return
    // before making new ones. changed() reads both members, so they must not keep old addresses.
    ticks_.clear();
    errorLabel_ = nullptr;
    const QuizQuestion::Fields& f = quiz_.fields();
    if (f.questionType == QuizQuestionType::INPUT_TEXT) {
        answers_->addWidget(new InputField(InputField::Params {
            .id = QStringLiteral("quizzes::field_answer"),
            .label = _loc(QStringLiteral("field_answer")),
            .hint = _loc(QStringLiteral("hint_enter_answer")),
            .value = f.correctAnswers.value(0),
            .onChanged = [this](const QString& text) { onInputAnswerChanged(text); },
            .maxLength = 200,
        }));
        return;
    }
    if (!isSelectKind(f.questionType))
        return;
    auto* heading = new PlainLabel(_loc(QStringLiteral("label_answer_options")));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(heading);
    answers_->addWidget(heading);
    const QList<bool> ticked = shownTicks();
    // The callbacks below capture the position, not the text. Adding or deleting an option draws
    // all rows again, which keeps the positions right; typing may not, so a callback that needs
    // the option's text reads it from quiz_ when it runs.
    for (int i = 0; i < f.answersOptions.size(); ++i) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("tid_answer_row_") + QString::number(i));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        auto* tick = new CheckboxField(CheckboxField::Params {
            .value = ticked.value(i),
            .onChanged
            = [this, i](bool on) { onCheckCorrectAnswer(on, quiz_.fields().answersOptions.value(i)); },
            .activeColor = KitPalette::color(KitPalette::accentBlue),
        });
        tick->setObjectName(QStringLiteral("tid_correct_answer_") + QString::number(i));
        ticks_.append(tick);
        line->addWidget(tick, 0, Qt::AlignTop);
        line->addWidget(new InputField(InputField::Params {
                            .id = QStringLiteral("quiz_answer_option") + QString::number(i),
                            .hint = _loc(QStringLiteral("hint_please_enter_answer_option")),
                            .value = f.answersOptions.at(i),
                            .onChanged =
                                [this, i](const QString& text) {
                                    onAnswerChanged(i, text, quiz_.fields().answersOptions.value(i));
                                },
                            .maxLength = 200,
                        }),
            1);
        if (i > 0) {
            line->addWidget(
                new ZtIconButton(ZtIconButton::Params {
                    .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::red)),
                    .onPressed = [this, i] { onDeleteAnswer(i); },
                    .tooltip = _loc(QStringLiteral("delete"), QStringLiteral("global")),
                    .id = QStringLiteral("tid_delete_") + QString::number(i),
                }),
                0, Qt::AlignTop);
        } else {
            // The first option has no delete button; its field keeps the width of the others
            // (a spacer gets no spacing of the row before it).
            line->addSpacing(
                ZtIconButton::Params {}.iconSize + 2 * ZtIconButton::defaultPadding + line->spacing());
        }
        answers_->addWidget(row);
    }
    errorLabel_ = new PlainLabel;
    errorLabel_->setObjectName(QStringLiteral("tid_quiz_error"));
    errorLabel_->setContentsMargins(editQuizIndent, 0, 0, 0);
    errorLabel_->setWordWrap(true);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::red)).applyTo(errorLabel_);
    answers_->addWidget(errorLabel_);
    auto* add = new TextButtonT(QStringLiteral("tid_add_answer_option"),
        _loc(QStringLiteral("btn_add_answer_option")), [this] { onAddAnswersOption(); });
    add->setIcon(KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::accentBlue), 18));
    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(editQuizIndent, 0, 0, 0);
    addRow->addWidget(add);
    addRow->addStretch(1);
    answers_->addLayout(addRow);
}

// Derives the ticks from the texts, not from the checkboxes. With options a, a, b and the correct
// answer a, a multiple choice gives on, on, off, while a single choice gives on, off, off, because
// it may show one tick at most.
QList<bool> EditQuizDialog::shownTicks() const
{
    const QuizQuestion::Fields& f = quiz_.fields();
    QList<bool> ticked;
    bool one = false;
    for (const QString& option : f.answersOptions) {
        bool on = f.correctAnswers.contains(option);
        if (f.questionType == QuizQuestionType::SELECT_ONE) {
            on = on && !one;
            one = one || on;
        }
        ticked.append(on);
    }
    return ticked;
}

// A missing question text, age or typed answer returns false without a message, so error_ can be
// empty although the question may not be saved.
bool EditQuizDialog::validate(const QuizQuestion& question)
{
    error_.reset();
    const QuizQuestion::Fields& f = question.fields();
    if (f.questionType == QuizQuestionType::INPUT_TEXT) {
        if (f.correctAnswers.isEmpty() || f.correctAnswers.first().trimmed().isEmpty())
            return false;
    } else if (isSelectKind(f.questionType)) {
        // Correct options are stored by text, so two options with the same text could not be told
        // apart. This test comes before the one for blanks: two blank options are reported as
        // duplicates.
        const QSet<QString> distinct(f.answersOptions.cbegin(), f.answersOptions.cend());
        if (distinct.size() != f.answersOptions.size()) {
            error_ = _loc(QStringLiteral("error_duplicated_answers"));
            return false;
        }
        for (const QString& option : f.answersOptions) {
            if (option.trimmed().isEmpty()) {
                error_ = _loc(QStringLiteral("error_empty_answers"));
                return false;
            }
        }
        if (f.correctAnswers.isEmpty()) {
            error_ = _loc(f.questionType == QuizQuestionType::SELECT_ONE
                    ? QStringLiteral("error_empty_single_answer")
                    : QStringLiteral("error_empty_multi_answers"));
            return false;
        }
    }
    // Required for all kinds, and the whole test for an information card: a text and at least one
    // age.
    return !f.questionText.isEmpty() && !f.kidAge.isEmpty();
}

// Validates a copy without the untouched blank options. Take Paris, marked correct, and a blank
// just added: validate(quiz_) fails on the blank and save stays off, while the copy holds Paris
// alone and gives no message. A blank that was typed into and emptied again stays in and is
// reported.
std::optional<QString> EditQuizDialog::shownError()
{
    QuizQuestion::Fields f = quiz_.fields();
    QStringList options;
    for (qsizetype i = 0; i < f.answersOptions.size(); ++i) {
        const QString& option = f.answersOptions.at(i);
        if (typedOptions_.value(i) || !option.trimmed().isEmpty())
            options.append(option);
    }
    f.answersOptions = options;
    // validate writes to error_ as a side effect. The real result is put back afterwards, because
    // errorText() reports what blocks the save, not what is shown.
    const std::optional<QString> real = error_;
    validate(QuizQuestion(f));
    std::optional<QString> shown = error_;
    error_ = real;
    return shown;
}

// To be called after quiz_ has been replaced, since all that follows reads it.
void EditQuizDialog::changed()
{
    validate(quiz_);
    if (!head_)
        return;
    // A tick that should change (a typed text now equals a ticked one) draws the options anew;
    // typing alone keeps the fields, and the focus in them.
    QList<bool> shown;
    for (const CheckboxField* tick : std::as_const(ticks_))
        shown.append(tick->value());
    // Example with a multiple choice: cat is ticked and the second option reads ca. Typing the t
    // makes both cat, so shownTicks() gives on, on while the boxes still show on, off, and the
    // rows are drawn again.
    if (isSelectKind(quiz_.fields().questionType) && shown != shownTicks())
        drawAnswersOptions();
    if (errorLabel_) {
        const std::optional<QString> shown = shownError();
        errorLabel_->setText(shown.value_or(QString()));
        errorLabel_->setVisible(shown.has_value());
    }
    head_->rerender();
}

void EditQuizDialog::onQuizTypeChanged(QuizQuestionType type)
{
    QuizQuestion::Fields f = quiz_.fields();
    // Choosing the same kind again must not wipe the answers below.
    if (f.questionType == type)
        return;
    f.questionType = type;
    f.answersOptions = {};
    f.correctAnswers = {};
    typedOptions_.clear();
    // A selection question starts with one blank option that is already marked correct.
    // onAnswerChanged renames both entries together, so the text typed there stays ticked. The
    // blank entry also keeps the message about a missing correct answer from showing at the start.
    if (isSelectKind(type)) {
        f.answersOptions.append(QString());
        f.correctAnswers.append(QString());
        typedOptions_.append(false);
    }
    quiz_ = QuizQuestion(f);
    drawQuestionField();
    drawAnswersOptions();
    changed();
}

void EditQuizDialog::onQuestionChanged(const QString& text)
{
    QuizQuestion::Fields f = quiz_.fields();
    f.questionText = text;
    quiz_ = QuizQuestion(f);
    changed();
}

// old is the option's text before this change. If Pari is ticked and becomes Paris, the entry Pari
// in correctAnswers becomes Paris too; without that the option would lose its tick while it is
// typed.
void EditQuizDialog::onAnswerChanged(int position, const QString& text, const QString& old)
{
    QuizQuestion::Fields f = quiz_.fields();
    if (position < 0 || position >= f.answersOptions.size() || text == old)
        return;
    const qsizetype correct = f.correctAnswers.indexOf(old);
    if (correct >= 0)
        f.correctAnswers[correct] = text;
    f.answersOptions[position] = text;
    while (typedOptions_.size() <= position)
        typedOptions_.append(false);
    typedOptions_[position] = true;
    quiz_ = QuizQuestion(f);
    changed();
}

// A single choice drops the former answer first: ticking b after a leaves just b, and unticking
// leaves none, which validate then reports. The redraw below takes the tick off the former
// option's box.
void EditQuizDialog::onCheckCorrectAnswer(bool ticked, const QString& text)
{
    QuizQuestion::Fields f = quiz_.fields();
    if (f.questionType == QuizQuestionType::SELECT_ONE)
        f.correctAnswers.clear();
    if (ticked)
        f.correctAnswers.append(text);
    else
        f.correctAnswers.removeOne(text);
    quiz_ = QuizQuestion(f);
    drawAnswersOptions();
    changed();
}

void EditQuizDialog::onAddAnswersOption()
{
    QuizQuestion::Fields f = quiz_.fields();
    f.answersOptions.append(QString());
    // Keeps one flag per option. With two options before, the list has three now: the flags are
    // brought to two, a missing one counting as typed, and the third is false for the new blank.
    typedOptions_.resize(f.answersOptions.size() - 1, true);
    typedOptions_.append(false);
    quiz_ = QuizQuestion(f);
    drawAnswersOptions();
    changed();
}

void EditQuizDialog::onDeleteAnswer(int position)
{
    QuizQuestion::Fields f = quiz_.fields();
    if (position < 0 || position >= f.answersOptions.size())
        return;
    // The option, its flag and its entry among the correct answers go together; a flag left behind
    // would be read for the option that moves into its place.
    const QString text = f.answersOptions.takeAt(position);
    if (position < typedOptions_.size())
        typedOptions_.removeAt(position);
    f.correctAnswers.removeOne(text);
    quiz_ = QuizQuestion(f);
    // The rows after the deleted one have moved up, so their callbacks need new positions.
    drawAnswersOptions();
    changed();
}

void EditQuizDialog::onInputAnswerChanged(const QString& text)
{
    QuizQuestion::Fields f = quiz_.fields();
    // Replaces the whole list, so there is exactly one entry, even for an empty text, which
    // validate rejects.
    f.correctAnswers = { text };
    quiz_ = QuizQuestion(f);
    changed();
}

void EditQuizDialog::onKidAgeChanged(const QList<qint64>& ages)
{
    QuizQuestion::Fields f = quiz_.fields();
    // Repeated ages are dropped and the order of choice is kept: 7, 5, 7 becomes 7, 5.
    f.kidAge.clear();
    for (const qint64 age : ages) {
        if (!f.kidAge.contains(age))
            f.kidAge.append(age);
    }
    quiz_ = QuizQuestion(f);
    changed();
}

void EditQuizDialog::onDifficultyChanged(const std::optional<QuizDifficulty>& difficulty)
{
    if (!difficulty)
        return;
    QuizQuestion::Fields f = quiz_.fields();
    f.difficulty = *difficulty;
    quiz_ = QuizQuestion(f);
    changed();
}

// Waits twice, for the picker and for the upload, and the dialog can be gone after either, so self
// is tested both times. A cancelled picker changes nothing.
QCoro::Task<void> EditQuizDialog::uploadImage()
{
    QPointer<EditQuizDialog> self(this);
    QCoro::Task<std::optional<QString>> picking = s_.uploads.showFilePickerPopUp(mediaExtensions());
    const std::optional<QString> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    uploading_ = true;
    drawImageInput();
    const QString name = quiz_.id().value_or(s_.uuids.v1());
    QCoro::Task<Outcome<std::optional<QString>>> uploading = s_.uploads.uploadQuiz(*picked, name);
    const Outcome<std::optional<QString>> uploaded = co_await std::move(uploading);
    if (!self)
        co_return;
    if (uploaded.ok() && uploaded.value()) {
        // The fields are read after the wait, not before it: the other fields can be edited during
        // the upload, and an earlier copy would undo what was typed meanwhile.
        QuizQuestion::Fields f = quiz_.fields();
        f.mediaFile = *uploaded.value();
        quiz_ = QuizQuestion(f);
    } else {
        // The previous picture or video stays.
        ToastSink::show(uploaded.ok() ? _loc(QStringLiteral("upload_failed")) : uploaded.error().message(),
            ToastType::ERROR);
    }
    // Has to be reset before drawImageInput, which would draw the spinner again. Success and
    // failure both come through here.
    uploading_ = false;
    drawImageInput();
    changed();
}

void EditQuizDialog::onSubmit()
{
    QuizQuestion::Fields f = quiz_.fields();
    // A question without an id is new and gets its creation time now, at the save, not when the
    // dialog was opened. One with an id keeps its creation time and where it is published.
    if (!f.id) {
        f.createdAt = s_.time.now();
        if (isSuperAdmin())
            f.publishedTo = { valueName(QuizPublishOption::PUBLIC) };
    }
    const QuizQuestion result(f);
    Q_EMIT saved(result);
    BlurredPopup::close(this, QVariant::fromValue(result));
}

} // namespace zentavo

#include "moc_edit_quiz_dialog.cpp"
