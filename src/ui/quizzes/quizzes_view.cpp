/*
 * Shows the quiz questions in three tabs, one per audience, and lets the user add, edit, delete,
 * play, approve or reject them. Once the state is initialised, build() makes the tabs, and each
 * table takes its rows from a service stream for its audience. Buttons in the rows and the header
 * start coroutines that open a popup or call the service, report by toast and, on the paths that
 * write, emit written(). No method here reloads a table after a write. A coroutine may outlive the
 * view while it waits, hence the QPointer named self that is tested before signals are emitted.
 */
#include "ui/quizzes/quizzes_view.h"

#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "foundation/variant_record.h"
#include "model/quiz_question_meta_type.h"
#include "services/quiz_service.h"
#include "ui/quizzes/edit_quiz_dialog.h"
#include "ui/quizzes/play_quiz_dialog.h"
#include "ui/quizzes/quizzes_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int quizzesActionSide = 32;
constexpr char32_t quizzesEditGlyph = 0xf035;
constexpr char32_t quizzesDeleteGlyph = 0xe872;
constexpr char32_t quizzesPlayGlyph = 0xe037;
constexpr char32_t quizzesApproveGlyph = 0xe86c;
constexpr char32_t quizzesRejectGlyph = 0xf1ca;
constexpr char32_t quizzesAddGlyph = 0xe145;
constexpr char32_t quizzesSchoolGlyph = 0xe80c;

// Texts come from the "quizzes" page unless the caller names another, such as "global" for words
// shared between screens.
QString _loc(const QString& key, const QString& page = QStringLiteral("quizzes"))
{
    return LocKey(page, key).text();
}

QString quizzesAdminText(const char* key)
{
    return _loc(QString::fromLatin1(key), QStringLiteral("page_super_admin"));
}

// Apart from the coroutine that shows it: GCC 12 does not take string literals of Qt's kind in
// a coroutine lambda.
void quizzesDeleting()
{
    ToastSink::show(_loc(QStringLiteral("deleting_quiz")), ToastType::INFO);
}

// A plain function for the same reason as quizzesDeleting(): it is called from the coroutine
// lambda in deleteQuiz().
QString quizzesDone()
{
    return _loc(QStringLiteral("done"), QStringLiteral("global"));
}

// Shows the failure of a write; true when it succeeded.
bool quizzesSucceeded(const Outcome<void>& outcome)
{
    if (outcome.ok())
        return true;
    ToastSink::show(outcome.error().message(), ToastType::ERROR);
    return false;
}

// Works on a copy and leaves the given question as it was. Only the audience list changes: one
// published to COMMUNITY and ACCOUNT, stripped of COMMUNITY, keeps ACCOUNT. removeAll also drops
// duplicates, and an audience that isn't listed changes nothing.
QuizQuestion quizzesWithout(const QuizQuestion& question, QuizPublishOption audience)
{
    QStringList audiences = question.fields().publishedTo;
    audiences.removeAll(valueName(audience));
    return question.copyWith(QuizQuestion::Changes { .publishedTo = audiences });
}

PlainLabel* quizzesCellText(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

// One colour serves the outline, the icon and the spinner, so the button keeps its look while its
// action runs. Without a tooltip, as for play in a row, std::nullopt is passed.
ProgressButton* quizzesRoundButton(const QString& id, char32_t glyph, QRgb colour,
    std::optional<QString> tooltip, AsyncAction action, QWidget* parent)
{
    return new ProgressButton(
        ProgressButton::Params {
            .id = id,
            .onPressedAsync = std::move(action),
            .styles = ButtonStyles::CUSTOM_OUTLINED(KitPalette::color(colour)),
            .icon = MaterialIconFont::icon(glyph, KitPalette::color(colour), 18),
            .spinnerColor = KitPalette::color(colour),
            .iconSize = 18,
            .height = quizzesActionSide,
            .width = quizzesActionSide,
            .tooltip = std::move(tooltip),
        },
        parent);
}

// The task as an action of a button, which stays busy until it ends.
AsyncAction quizzesUntilDone(std::function<QCoro::Task<void>()> run)
{
    // The outcome is success whatever happened inside, because the tasks show their own failures
    // as toasts. The captured run lives in the lambda object and not in the coroutine's frame, so
    // whoever holds the action must keep it until the task has ended.
    return [run]() -> QCoro::Task<Outcome<void>> {
        co_await run();
        co_return Outcome<void>::success();
    };
}

} // namespace

QuizzesView::QuizzesView(const QuizzesServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("QuizzesView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_ = ScreenFrame::filling(this);
}

QuizzesView::~QuizzesView() = default;

QCoro::Task<void> QuizzesView::postInit()
{
    // Nothing is fetched up front, since the tables' streams bring the rows.
    co_return;
}

void QuizzesView::build()
{
    if (!initialised()) {
        frame_->showLoading();
        return;
    }
    // The content is made once and shown again on later builds, so a rebuild keeps the chosen tab
    // and the tables with their state.
    if (!content_) {
        content_ = drawSuperView();
        frame_->addContent(content_);
    }
    frame_->showContent(content_);
}

QWidget* QuizzesView::drawSuperView()
{
    auto* view = new QWidget;
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("quizzes_panel"));
    panel->setStyleSheet(
        QStringLiteral("#quizzes_panel{background:white;border:1px solid %1;border-radius:24px;}")
            .arg(KitPalette::color(KitPalette::border).name()));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 8, 16, 16);
    // The order must match the titles given to the tabs below: views and titles are paired by
    // position, so swapping one alone would put a table under the wrong heading.
    const QList<QuizPublishOption> audiences { QuizPublishOption::PUBLIC, QuizPublishOption::COMMUNITY,
        QuizPublishOption::ACCOUNT };
    QList<MaterialTabsNew::ViewFactory> views;
    // The audience is captured by value, because the loop variable is gone by the time a factory
    // is called.
    for (const QuizPublishOption audience : audiences)
        views.append([this, audience] { return drawTable(audience); });
    tabs_ = new MaterialTabsNew(MaterialTabsNew::Params {
        .tabs = { MaterialTab { .title = quizzesAdminText("tab_quizzes_public") },
            MaterialTab { .title = quizzesAdminText("tab_quizzes_community") },
            MaterialTab { .title = quizzesAdminText("tab_quizzes_accounts") } },
        .views = views,
        .initialIndex = 0,
    });
    column->addWidget(tabs_, 1);
    outer->addWidget(panel);
    return view;
}

QWidget* QuizzesView::drawTable(QuizPublishOption audience)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 10, 0, 0);
    // The stream callback gets the service pointer and the audience's name by value, so it doesn't
    // need this view.
    QuizService* quizzes = &s_.quizzes;
    const QString name = valueName(audience);
    AdvancedTableParams<QuizQuestion> params;
    // The table's filters are ignored here: the stream asks only for the audience, and narrowing
    // by column is not passed on to the service.
    params.dataStream = [quizzes, name](const QList<TableFilter>&) {
        return std::optional<Stream<QList<QuizQuestion>>>(quizzes->quizzesQuestionsStream({ name }));
    };
    params.updateThrottle = std::chrono::milliseconds(0);
    // These seven columns must stay in step with the seven cells that row() returns, in the same
    // order; the last one, without a name, holds the action buttons. The getters supply values to
    // the table, while the visible cells come from row(). The two answer columns have no getter
    // and are not sortable.
    params.columns = {
        CellWidget<QuizQuestion> { .columnName = _loc(QStringLiteral("label_question")),
            .getValue = [](const QuizQuestion& q) { return CellValue(q.fields().questionText); },
            .sortable = true },
        CellWidget<QuizQuestion> { .columnName = _loc(QStringLiteral("label_type")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [](const QuizQuestion& q) {
                    // Carries the enum value together with its title, so the type is not known by
                    // its translated text alone.
                    return CellValue::ofEnum(
                        q.fields().questionType, QuestionTypeExtension::title(q.fields().questionType));
                },
            .sortable = true,
            .width = 0.8 },
        CellWidget<QuizQuestion> { .columnName = _loc(QStringLiteral("label_answers_options")) },
        CellWidget<QuizQuestion> { .columnName = _loc(QStringLiteral("label_answers_right")) },
        CellWidget<QuizQuestion> { .columnName = _loc(QStringLiteral("label_years")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [](const QuizQuestion& q) {
                    // The ages become one text, so ages 6 and 7 give "6,7" as a single value; the
                    // cells show "6, 7" with a blank. Being text, the value has "10" before "6" in
                    // a plain string comparison.
                    QStringList ages;
                    for (const qint64 age : q.fields().kidAge)
                        ages.append(QString::number(age));
                    return CellValue(ages.join(QLatin1Char(',')));
                },
            .sortable = true,
            .width = 0.8 },
        CellWidget<QuizQuestion> { .columnName = _loc(QStringLiteral("label_difficulty")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [](const QuizQuestion& q) {
                    return CellValue(QuizDifficultyExtension::title(q.fields().difficulty));
                },
            .sortable = true,
            .width = 0.8 },
        CellWidget<QuizQuestion> { .columnName = QString(), .width = 0.8 },
    };
    AdvancedTableViewParams<QuizQuestion> view;
    view.desktopRowBuilder = [this](const QuizQuestion& q, QWidget* parent) { return row(q, parent); };
    // The narrow layout shows the same data as row() in three card rows, with the actions in the
    // first. A field added to one layout has to be added to the other as well.
    view.mobile.cardRowsBuilder = [this](const QuizQuestion& q) {
        const QuizQuestion::Fields& f = q.fields();
        QStringList ages;
        for (const qint64 age : f.kidAge)
            ages.append(QString::number(age));
        // Turns a text into a factory that makes the label once the card hands over its parent.
        // The text is captured by value because the factory can run after this builder has
        // returned.
        const auto text = [](QString shown) {
            return [shown](QWidget* parent) -> QWidget* { return quizzesCellText(shown, parent); };
        };
        return QList<QList<CardCell>> {
            { CardCell { .label = _loc(QStringLiteral("label_question")),
                  .content = text(f.questionText),
                  .flex = 2 },
                CardCell { .label = _loc(QStringLiteral("label_type")),
                    .content = text(QuestionTypeExtension::title(f.questionType)) },
                CardCell { .content = [this, q](QWidget* parent) { return actions(q, parent); } } },
            { CardCell { .label = _loc(QStringLiteral("label_answers_options")),
                  .content = text(f.answersOptions.join(QLatin1Char('\n'))) },
                CardCell { .label = _loc(QStringLiteral("label_answers_right")),
                    .content = text(f.correctAnswers.join(QLatin1Char('\n'))) } },
            { CardCell { .label = _loc(QStringLiteral("label_years")),
                  .content = text(ages.join(QStringLiteral(", "))) },
                CardCell { .label = _loc(QStringLiteral("label_difficulty")),
                    .content = text(QuizDifficultyExtension::title(f.difficulty)) } },
        };
    };
    // A question without an id gets the bare prefix, so such rows would share one test id.
    view.rowTestId = [](const QuizQuestion& q) {
        return std::optional<QString>(QStringLiteral("tid_quiz_") + q.id().value_or(QString()));
    };
    // The audience's name keeps the ids of the three tables apart.
    view.tableId = QStringLiteral("table_") + name;
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = 72;
    view.keepUnchangedRows = true;
    // Only the public tab has the add and random play buttons; the others get no header builder.
    if (audience == QuizPublishOption::PUBLIC) {
        view.headerActionsBuilder
            = [this](const QList<QuizQuestion>&, const QList<TableFilter>&, TableColumnFilterChange,
                  QWidget* parent) { return headerActions(parent); };
    }
    auto* table = new AdvancedTableWidget<QuizQuestion>(std::move(params), std::move(view), s_.time);
    table->setObjectName(QStringLiteral("table_") + name + QStringLiteral("_widget"));
    // Each call overwrites table_, so after several tabs have been drawn it points to the table
    // made last, which need not be the one on screen.
    table_ = table;
    layout->addWidget(table);
    return holder;
}

QWidget* QuizzesView::headerActions(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The lambdas capture this, so the buttons rely on the view still being there when they are
    // pressed. Each button runs its whole task, popup included, as one action.
    row->addWidget(quizzesRoundButton(QStringLiteral("tid_add_quiz"), quizzesAddGlyph, KitPalette::brandBlue,
        _loc(QStringLiteral("add_quiz")), quizzesUntilDone([this] { return addQuiz(); }), box));
    row->addWidget(
        quizzesRoundButton(QStringLiteral("tid_play_random"), quizzesSchoolGlyph, KitPalette::brandBlue,
            _loc(QStringLiteral("play_quizz")), quizzesUntilDone([this] { return playRandomQuiz(); }), box));
    return box;
}

QList<QWidget*> QuizzesView::row(const QuizQuestion& question, QWidget* parent)
{
    const QuizQuestion::Fields& f = question.fields();
    QStringList ages;
    for (const qint64 age : f.kidAge)
        ages.append(QString::number(age));
    auto* text = quizzesCellText(f.questionText, parent);
    text->setObjectName(QStringLiteral("tid_quiz_text"));
    // The cells follow the column order set in drawTable(), ending with the actions. Options and
    // right answers are put one to a line, so three options make a cell of three lines or more,
    // depending on wrapping.
    return { text, quizzesCellText(QuestionTypeExtension::title(f.questionType), parent),
        quizzesCellText(f.answersOptions.join(QLatin1Char('\n')), parent),
        quizzesCellText(f.correctAnswers.join(QLatin1Char('\n')), parent),
        quizzesCellText(ages.join(QStringLiteral(", ")), parent),
        quizzesCellText(QuizDifficultyExtension::title(f.difficulty), parent), actions(question, parent) };
}

QWidget* QuizzesView::actions(const QuizQuestion& question, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The buttons' ids are built from the question's text and not its id, so editing the text
    // changes them, and two questions with equal text share them.
    const QString text = question.fields().questionText;
    // The question is captured by value, here and in the buttons below: the task works on the
    // question as it was when the row was made, even if the row is replaced while a popup is open.
    row->addWidget(quizzesRoundButton(QStringLiteral("tid_edit_") + text, quizzesEditGlyph,
        KitPalette::brandBlue, _loc(QStringLiteral("edit"), QStringLiteral("global")),
        quizzesUntilDone([this, question] { return showEditDialog(question); }), box));
    row->addWidget(quizzesRoundButton(QStringLiteral("tid_delete_") + text, quizzesDeleteGlyph,
        KitPalette::red, _loc(QStringLiteral("delete"), QStringLiteral("global")),
        quizzesUntilDone([this, question] { return deleteQuiz(question); }), box));
    row->addWidget(
        quizzesRoundButton(QStringLiteral("tid_play_") + text, quizzesPlayGlyph, KitPalette::switchGreen,
            std::nullopt, quizzesUntilDone([this, question] { return playQuiz(question); }), box));
    // Approve and reject appear only while the question awaits a decision, so a row has three or
    // five buttons.
    if (question.isCommunityPendingReview()) {
        row->addWidget(quizzesRoundButton(QStringLiteral("tid_approve_") + text, quizzesApproveGlyph,
            KitPalette::switchGreen, _loc(QStringLiteral("tooltip_approve")),
            quizzesUntilDone([this, question] { return approveCommunity(question); }), box));
        row->addWidget(quizzesRoundButton(QStringLiteral("tid_reject_community_") + text, quizzesRejectGlyph,
            KitPalette::orange, _loc(QStringLiteral("tooltip_reject_community")),
            quizzesUntilDone([this, question] { return rejectCommunity(question); }), box));
    }
    row->addStretch(1);
    return box;
}

QCoro::Task<void> QuizzesView::addQuiz()
{
    // A new question takes the same path as an existing one; it is saved only if the editor
    // returns a result. The time comes from the injected service and not the system clock, which
    // lets tests set it.
    co_await showEditDialog(QuizQuestion::newInstance(s_.time.now()));
}

// The question is taken by value, since a reference could dangle once the coroutine is suspended.
QCoro::Task<void> QuizzesView::showEditDialog(QuizQuestion question)
{
    QPointer<QuizzesView> self(this);
    auto* dialog = new EditQuizDialog(s_, question);
    QCoro::Task<std::optional<QVariant>> editing = WidgetExtension::showInPopup(this, dialog);
    const std::optional<QVariant> result = co_await std::move(editing);
    // Closing the popup without a result, or with a value that holds no question, gives an empty
    // optional, and then nothing is saved or emitted.
    const std::optional<QuizQuestion> edited = result ? variantRecord<QuizQuestion>(*result) : std::nullopt;
    if (!self || !edited)
        co_return;
    ToastSink::show(_loc(QStringLiteral("saving_quiz")), ToastType::INFO);
    QCoro::Task<Outcome<void>> saving = s_.quizzes.save(*edited);
    const Outcome<void> saved = co_await std::move(saving);
    // The toasts need no view and appear even if it was closed during the save; only the signal
    // below does. It is emitted after a failed save too, so a listener can't take written() as
    // proof of success.
    if (quizzesSucceeded(saved))
        ToastSink::show(quizzesDone(), ToastType::SUCCESS);
    if (self)
        Q_EMIT written();
}

QCoro::Task<void> QuizzesView::deleteQuiz(QuizQuestion question)
{
    QPointer<QuizzesView> self(this);
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = _loc(QStringLiteral("delete_title")),
        .message = _loc(QStringLiteral("delete_description")),
        .submitType = ConfirmDialogSubmitType::DELETE,
    });
    QuizService* quizzes = &s_.quizzes;
    // The removal is handed to the confirm dialog as its action. It captures the service and the
    // question but not this, so it doesn't depend on the view. The action itself sits in this
    // coroutine's frame, which keeps its captures alive through the await below.
    const AsyncAction removing = [quizzes, question]() -> QCoro::Task<Outcome<void>> {
        quizzesDeleting();
        QCoro::Task<Outcome<void>> removal = quizzes->remove(question);
        const Outcome<void> removed = co_await std::move(removal);
        if (quizzesSucceeded(removed))
            ToastSink::show(quizzesDone(), ToastType::SUCCESS);
        // Unlike the actions wrapped by quizzesUntilDone(), this one hands the real outcome back,
        // so the dialog can tell a failed removal from a finished one.
        co_return removed;
    };
    QCoro::Task<bool> confirming = MobileConfirmDialog::showConfirmDialog(this, dialog, removing);
    const bool confirmed = co_await std::move(confirming);
    // Emits nothing when the dialog reports that it wasn't confirmed.
    if (self && confirmed)
        Q_EMIT written();
}

QCoro::Task<void> QuizzesView::play(QList<QuizQuestion> questions)
{
    auto* dialog = new PlayQuizDialog(s_, std::move(questions), playPauseMs);
    QCoro::Task<std::optional<QVariant>> playing = WidgetExtension::showInPopup(this, dialog);
    // The answers the popup returns are dropped, and written() is not emitted, as playing stores
    // nothing.
    co_await std::move(playing);
}

QCoro::Task<void> QuizzesView::playQuiz(QuizQuestion question)
{
    // The player takes a list, so a single question becomes a quiz of one step.
    QList<QuizQuestion> one { question };
    co_await play(std::move(one));
}

QCoro::Task<void> QuizzesView::playRandomQuiz()
{
    QPointer<QuizzesView> self(this);
    // The questions are drawn before the player opens, though it could draw them itself. That way
    // a failed read shows as a toast and no popup opens.
    QCoro::Task<Outcome<QList<QuizQuestion>>> drawing = s_.quizzes.getRandomQuestions(
        PlayQuizDialog::randomCount, { valueName(QuizPublishOption::PUBLIC) });
    const Outcome<QList<QuizQuestion>> drawn = co_await std::move(drawing);
    // play() uses this as the popup's parent, so the coroutine must stop here if the view has
    // gone.
    if (!self)
        co_return;
    if (!drawn.ok()) {
        ToastSink::show(drawn.error().message(), ToastType::ERROR);
        co_return;
    }
    co_await play(drawn.value());
}

QCoro::Task<void> QuizzesView::approveCommunity(QuizQuestion question)
{
    QPointer<QuizzesView> self(this);
    // Approving makes a second question and doesn't move the first: the copy has no id, is
    // published to PUBLIC alone and carries the present time. A proposal published to COMMUNITY
    // and ACCOUNT ends as a PUBLIC copy plus the original, which keeps ACCOUNT.
    const QuizQuestion copy = question.copyWith(QuizQuestion::Changes {
        .id = [] { return std::optional<QString>(); },
        .publishedTo = QStringList { valueName(QuizPublishOption::PUBLIC) },
        .createdAt = s_.time.now(),
    });
    ToastSink::show(quizzesAdminText("approving_quiz"), ToastType::INFO);
    // The copy is saved before the original loses COMMUNITY. In the reverse order, a failure
    // between the two writes would leave the question in neither tab.
    QCoro::Task<Outcome<void>> copying = s_.quizzes.save(copy);
    const Outcome<void> copied = co_await std::move(copying);
    if (!quizzesSucceeded(copied)) {
        // The proposal stays as it was, in the community's tab.
        if (self)
            Q_EMIT written();
        co_return;
    }
    ToastSink::show(quizzesAdminText("approved_quiz"), ToastType::SUCCESS);
    QCoro::Task<Outcome<void>> stripping
        = s_.quizzes.save(quizzesWithout(question, QuizPublishOption::COMMUNITY));
    const Outcome<void> stripped = co_await std::move(stripping);
    // Called for its error toast alone. If this second write fails, the public copy already exists
    // and the proposal has not been stripped, so approving again would save another copy.
    quizzesSucceeded(stripped);
    if (self)
        Q_EMIT written();
}

QCoro::Task<void> QuizzesView::rejectCommunity(QuizQuestion question)
{
    QPointer<QuizzesView> self(this);
    ToastSink::show(_loc(QStringLiteral("toast_rejecting_quiz")), ToastType::INFO);
    // Only the COMMUNITY audience is taken away; the question itself is not deleted and keeps its
    // other audiences. No copy is made, so a single write is enough.
    QCoro::Task<Outcome<void>> saving
        = s_.quizzes.save(quizzesWithout(question, QuizPublishOption::COMMUNITY));
    const Outcome<void> saved = co_await std::move(saving);
    if (quizzesSucceeded(saved))
        ToastSink::show(_loc(QStringLiteral("toast_rejected_quiz")), ToastType::SUCCESS);
    if (self)
        Q_EMIT written();
}

AdvancedTableWidget<QuizQuestion>* QuizzesView::table() const
{
    // The cast is unchecked and relies on drawTable() storing nothing but this table type in
    // table_. A null pointer stays null, so callers must expect that before a tab has been drawn.
    return static_cast<AdvancedTableWidget<QuizQuestion>*>(table_.data());
}

} // namespace zentavo

#include "moc_quizzes_view.cpp"
