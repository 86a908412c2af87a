/*
 * Drives the question editor the way a person does, with clicks and keystrokes in a popup over a
 * StaffConsoleRig; the table of checks instead calls validate on a dialog that is not shown. A
 * test calls open first, acts through the small helpers, then compares what is visible on screen
 * with what the dialog holds in quiz(). The helpers work on the dialog opened last, which open
 * records in dialog_ while it clears result_. The rig supplies the clock, the file picker's
 * answer, the stored objects and the toasts, and it is rebuilt for each test.
 */
#include "cloud/storage_error_codes.h"
#include "model/quiz_question_meta_type.h"
#include "support/ui/staff_console_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/quizzes/edit_quiz_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// Leaves id and creation time alone, so the editor takes the result for a new question unless a
// test adds an id with copyWith. One age is filled in by default, so that a row of the table fails
// for the reason it names; the rows about a missing age pass an empty list.
QuizQuestion question(QuizQuestionType type, const QString& text, const QStringList& options,
    const QStringList& correct, const QList<qint64>& ages = { 8 })
{
    QuizQuestion::Fields f;
    f.publishedTo = { QStringLiteral("PUBLIC") };
    f.questionText = text;
    f.questionType = type;
    f.answersOptions = options;
    f.correctAnswers = correct;
    f.kidAge = ages;
    return QuizQuestion(f);
}

} // namespace

// The question editor: its checks, the change of kind, options and ticks as a person edits
// them, what a save hands back, and the picture upload.
class TestEditQuizDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<StaffConsoleRig> rig_;
    // Not deleted here: the dialog is handed to showInPopup. It stays null in a test that does not
    // call open, and the helpers dereference it without a check.
    EditQuizDialog* dialog_ = nullptr;
    // Two layers: the outer one is empty until the popup reports its end, the inner one is what it
    // ended with. A popup that ends without a value still fills the outer layer, so the two cases
    // can be told apart.
    std::optional<std::optional<QVariant>> result_;

    WidgetTestWindow& window() { return *rig_->screens.pins.window; }
    // The visible control of that name in the dialog opened last (earlier ones stay open under
    // it).
    template <class T = QWidget> T* find(const QString& name)
    {
        // Several children may share a name, hidden ones included, so the first visible one is
        // taken. Null therefore means "not on screen", which the tests use to show that a control
        // is gone.
        for (T* widget : dialog_->findChildren<T*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    void open(const QuizQuestion& given)
    {
        WidgetTestWindow::settle();
        result_.reset();
        dialog_ = new EditQuizDialog(*rig_->quizzes, given);
        WidgetExtension::showInPopup(window().page(), dialog_)
            .then([this](const std::optional<QVariant>& result) { result_ = result; });
        // The fields need not be there right after showInPopup, so the helper waits until the
        // question field is visible. Without this wait a following type or press could find
        // nothing.
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("quiz_question")) != nullptr; }));
    }
    void press(const QString& id)
    {
        // QVERIFY2 names the missing control in its message. It returns from this helper alone;
        // the calling test goes on to its next line.
        QWidget* control = find(id);
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }
    void type(const QString& id, const QString& keys)
    {
        auto* field = find<InputField>(id);
        QVERIFY2(field, qPrintable(id));
        // The keys go to the inner editor, since that is the widget that takes the input. Typing
        // appends and does not replace: " sleep" sent to "Owls" gives "Owls sleep". A test that
        // wants to shorten a text sends its own Backspace.
        QWidget* editor = field->editor();
        editor->setFocus();
        // After what the field holds, as a person clicks at its end.
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, keys);
        WidgetTestWindow::settle();
    }
    void chooseKind(QuizQuestionType kind)
    {
        auto* kinds = find<InputDropdownFieldBase>(QStringLiteral("quizzes::field_question_type"));
        QVERIFY(kinds);
        // The entry is chosen by position, so the dropdown has to list the kinds in the order that
        // enumIndex counts them.
        kinds->choose(int(enumIndex(kind)));
        WidgetTestWindow::settle();
    }
    // False stands both for an unticked box and for a box that is not on screen, so a negative
    // check does not prove that the option exists.
    bool ticked(int position)
    {
        auto* tick = find<CheckboxField>(QStringLiteral("tid_correct_answer_") + QString::number(position));
        return tick && tick->value();
    }
    // The message as shown, empty when no label is visible. It can differ from
    // dialog_->errorText(), which holds the outcome of the check even while the screen keeps quiet
    // about it.
    QString error()
    {
        auto* label = find<QLabel>(QStringLiteral("tid_quiz_error"));
        return label ? label->text() : QString();
    }
    bool saveEnabled() { return dialog_->findChild<BasicDialogHead*>()->saveButton()->isEnabled(); }

private Q_SLOTS:
    // QtTest runs init and cleanup around each row of a data-driven test too, so every row of
    // validation starts on a rig of its own.
    void init() { rig_ = std::make_unique<StaffConsoleRig>(); }
    void cleanup()
    {
        dialog_ = nullptr;
        rig_.reset();
    }

    // The problems of options carry a message. A missing text, a missing age or an empty typed
    // answer makes the question invalid with no message, which the table writes as an empty
    // string.
    void validation_data()
    {
        QTest::addColumn<QuizQuestion>("question");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");
        const auto one = QuizQuestionType::SELECT_ONE;
        const auto many = QuizQuestionType::SELECT_MULTIPLE;
        const auto typed = QuizQuestionType::INPUT_TEXT;
        const auto info = QuizQuestionType::INFORMATION;
        QTest::newRow("information") << question(info, "Owls sleep by day", {}, {}) << true << QString();
        QTest::newRow("information without text") << question(info, "", {}, {}) << false << QString();
        // The question's text is tested for being empty without trimming, so one blank passes.
        // Options and typed answers are stricter: for them "  " counts as empty.
        QTest::newRow("blanks are a text") << question(info, " ", {}, {}) << true << QString();
        QTest::newRow("no age") << question(info, "Owls", {}, {}, {}) << false << QString();
        QTest::newRow("duplicates") << question(one, "Q", { "a", "b", "a" }, { "a" }) << false
                                    << "quizzes::error_duplicated_answers";
        // Duplicates are compared by exact text, with no trimming, so "a" and "a " are two
        // answers.
        QTest::newRow("a trailing blank is another answer")
            << question(one, "Q", { "a", "a " }, { "a" }) << true << QString();
        // Both faults apply to { "", "" }: the texts are equal and blank. The row fixes the order
        // of the checks, with duplicates reported first.
        QTest::newRow("duplicates before blanks")
            << question(many, "Q", { "", "" }, { "" }) << false << "quizzes::error_duplicated_answers";
        QTest::newRow("blank option")
            << question(many, "Q", { "a", "  " }, { "a" }) << false << "quizzes::error_empty_answers";
        QTest::newRow("one without the right answer")
            << question(one, "Q", { "a", "b" }, {}) << false << "quizzes::error_empty_single_answer";
        QTest::newRow("several without a right answer")
            << question(many, "Q", { "a", "b" }, {}) << false << "quizzes::error_empty_multi_answers";
        // The options pass their own checks here, so the failure comes from the empty age list and
        // brings no message.
        QTest::newRow("options fine, no age")
            << question(many, "Q", { "a", "b" }, { "b" }, {}) << false << QString();
        // A typed answer has no options; its text is the single entry of correctAnswers. An empty
        // list and a list holding an empty text both fail below.
        QTest::newRow("typed answer") << question(typed, "Q", {}, { "Paris" }) << true << QString();
        QTest::newRow("typed answer empty") << question(typed, "Q", {}, { "" }) << false << QString();
        QTest::newRow("typed answer blank") << question(typed, "Q", {}, { "  " }) << false << QString();
        QTest::newRow("typed answer missing") << question(typed, "Q", {}, {}) << false << QString();
    }
    void validation()
    {
        QFETCH(QuizQuestion, question);
        QFETCH(bool, valid);
        QFETCH(QString, message);
        // Never shown, so what is tested is the check itself and not whether its message reaches
        // the screen.
        EditQuizDialog dialog(*rig_->quizzes, question);
        QCOMPARE(dialog.validate(question), valid);
        QCOMPARE(dialog.errorText().value_or(QString()), message);
    }

    // A new kind starts with one empty option, ticked, and no message before anything is typed
    // (the save waits all the same); typing into the ticked option keeps it the right answer
    // under its new text.
    void aNewKindStartsWithOneTickedEmptyOption()
    {
        open(QuizQuestion::newInstance(rig_->quizzes->time.now()));
        type(QStringLiteral("quiz_question"), QStringLiteral("Capital of France?"));
        chooseKind(QuizQuestionType::SELECT_ONE);
        QVERIFY(find(QStringLiteral("quiz_answer_option0")));
        QVERIFY(!find(QStringLiteral("quiz_answer_option1")));
        QVERIFY(ticked(0));
        QCOMPARE(error(), QString());
        // The label above is empty while the check does have a message, so it is held back from
        // the screen and not missing. That is why both are compared.
        QCOMPARE(
            dialog_->errorText(), std::optional<QString>(QStringLiteral("quizzes::error_empty_answers")));
        QVERIFY(!saveEnabled());
        // Right answers are stored as texts, not positions, so each keystroke has to carry the
        // entry along: "" becomes "P", then "Pa", up to "Paris". If one step left the old text
        // behind, the option would lose its tick.
        type(QStringLiteral("quiz_answer_option0"), QStringLiteral("Paris"));
        QVERIFY(ticked(0));
        QCOMPARE(dialog_->quiz().fields().correctAnswers, QStringList { QStringLiteral("Paris") });
        QCOMPARE(error(), QString());
        QVERIFY(saveEnabled());
        // The kind's switch back to information drops the options.
        chooseKind(QuizQuestionType::INFORMATION);
        QVERIFY(dialog_->quiz().fields().answersOptions.isEmpty());
        QVERIFY(!find(QStringLiteral("quiz_answer_option0")));
    }

    // An answer typed and emptied again is told; answers only just added, blank, are not (not
    // even two of them as the same answer), though they keep the save off.
    void onlyTypedAnswersAreToldBlank()
    {
        open(QuizQuestion::newInstance(rig_->quizzes->time.now()));
        type(QStringLiteral("quiz_question"), QStringLiteral("Capital of France?"));
        chooseKind(QuizQuestionType::SELECT_ONE);
        type(QStringLiteral("quiz_answer_option0"), QStringLiteral("P"));
        QCOMPARE(error(), QString());
        // Sent straight to the editor because type can only append. The cursor still stands after
        // the "P", so one Backspace empties the option again, and this time it counts as typed.
        QTest::keyClick(find<InputField>(QStringLiteral("quiz_answer_option0"))->editor(), Qt::Key_Backspace);
        WidgetTestWindow::settle();
        QCOMPARE(error(), QStringLiteral("quizzes::error_empty_answers"));
        type(QStringLiteral("quiz_answer_option0"), QStringLiteral("Paris"));
        // The options are now "Paris", "" and "". The two blanks are equal texts, which validate
        // would report as duplicates, yet nothing is shown because nobody has typed in them.
        press(QStringLiteral("tid_add_answer_option"));
        press(QStringLiteral("tid_add_answer_option"));
        QCOMPARE(error(), QString());
        QVERIFY(!saveEnabled());
        // Option 1 now equals option 0, and the duplicate is told although option 2 is still
        // blank. The message appears at the last letter; up to "Pari" the texts differ.
        type(QStringLiteral("quiz_answer_option1"), QStringLiteral("Paris"));
        QCOMPARE(error(), QStringLiteral("quizzes::error_duplicated_answers"));
    }

    // One answer: ticking a second option unticks the first; unticking the only one, or
    // deleting the ticked one, leaves no right answer.
    void oneAnswerKeepsOneTick()
    {
        open(question(QuizQuestionType::SELECT_ONE, "Capital?", { "Paris" }, { "Paris" }));
        press(QStringLiteral("tid_add_answer_option"));
        type(QStringLiteral("quiz_answer_option1"), QStringLiteral("Rome"));
        QVERIFY(ticked(0));
        QVERIFY(!ticked(1));
        // Ticking Rome replaces the list of right answers, so it becomes { "Rome" } and not {
        // "Paris", "Rome" }.
        press(QStringLiteral("tid_correct_answer_1"));
        QVERIFY(!ticked(0));
        QVERIFY(ticked(1));
        QCOMPARE(dialog_->quiz().fields().correctAnswers, QStringList { QStringLiteral("Rome") });
        // A second click on the same box clears it; the tick does not jump back to Paris.
        press(QStringLiteral("tid_correct_answer_1"));
        QVERIFY(dialog_->quiz().fields().correctAnswers.isEmpty());
        QCOMPARE(error(), QStringLiteral("quizzes::error_empty_single_answer"));
        // Ticked again so that the deletion below hits the option that is the right answer.
        press(QStringLiteral("tid_correct_answer_1"));
        // Two options stand here, yet the first one shows no delete button.
        QVERIFY(!find(QStringLiteral("tid_delete_0")));
        press(QStringLiteral("tid_delete_1"));
        QCOMPARE(dialog_->quiz().fields().answersOptions, QStringList { QStringLiteral("Paris") });
        // Deleting Rome must also take its text out of correctAnswers. Paris, the option left, is
        // not ticked in its place.
        QVERIFY(dialog_->quiz().fields().correctAnswers.isEmpty());
        QVERIFY(!ticked(0));
        QCOMPARE(error(), QStringLiteral("quizzes::error_empty_single_answer"));
    }

    // Several answers: two ticks are two right answers; a typed answer replaces the one.
    void severalAnswersAndATypedOne()
    {
        open(question(QuizQuestionType::SELECT_MULTIPLE, "Birds?", { "Owl", "Cat", "Crow" }, { "Owl" }));
        press(QStringLiteral("tid_correct_answer_2"));
        // The lists are compared in order: Owl was given, Crow was added by the click on position
        // 2.
        QCOMPARE(dialog_->quiz().fields().correctAnswers, (QStringList { "Owl", "Crow" }));
        QVERIFY(ticked(0) && !ticked(1) && ticked(2));
        chooseKind(QuizQuestionType::INPUT_TEXT);
        // The field has to start empty after the change of kind. Since type appends, an "Owl"
        // carried over from the old right answers would end as "OwlOwl".
        type(QStringLiteral("quizzes::field_answer"), QStringLiteral("Owl"));
        QCOMPARE(dialog_->quiz().fields().correctAnswers, QStringList { QStringLiteral("Owl") });
        QVERIFY(saveEnabled());
    }

    // A new question saved by staff goes to the public pool only, created at the save; a stored
    // one keeps its id, audiences and creation time. The given question is never changed.
    void whatASaveHandsBack()
    {
        // Has no id, so the save treats it as new. Its audiences and its creation time of 1000
        // differ from what a new question gets, so a save that merely passed them on would be
        // noticed.
        const QuizQuestion given
            = question(QuizQuestionType::INFORMATION, "Owls", {}, {})
                  .copyWith(QuizQuestion::Changes { .publishedTo = QStringList { "ACCOUNT", "COMMUNITY" },
                      .createdAt = Timestamp::fromMillisecondsSinceEpoch(1000) });
        open(given);
        QSignalSpy saved(dialog_, &EditQuizDialog::saved);
        type(QStringLiteral("quiz_question"), QStringLiteral(" sleep"));
        // Five minutes pass between opening and saving. A creation time taken when the dialog
        // opened would then miss nowMs() by 300,000 ms.
        rig_->screens.clock().advance(300'000);
        press(QStringLiteral("tid_dialog_submit"));
        QTRY_COMPARE(saved.size(), 1);
        const QuizQuestion made = saved.first().first().value<QuizQuestion>();
        QCOMPARE(made.fields().publishedTo, QStringList { QStringLiteral("PUBLIC") });
        QCOMPARE(made.fields().questionText, QStringLiteral("Owls sleep"));
        QCOMPARE(made.fields().createdAt.toMillisecondsSinceEpoch(), rig_->screens.clock().nowMs());
        // The signal and the popup's end are waited for separately, since result_ is filled by a
        // callback. The check after it shows that the popup ended with a value.
        QTRY_VERIFY(result_.has_value());
        QVERIFY(result_->has_value());
        QCOMPARE(given.fields().questionText, QStringLiteral("Owls"));

        // The same question with an id added, so the id alone accounts for the different outcome
        // of the second save.
        const QuizQuestion stored
            = given.copyWith(QuizQuestion::Changes { .id = [] { return std::optional<QString>("q1"); } });
        open(stored);
        QSignalSpy again(dialog_, &EditQuizDialog::saved);
        // Submitted without an edit: an unchanged valid question can be saved as it is.
        press(QStringLiteral("tid_dialog_submit"));
        QTRY_COMPARE(again.size(), 1);
        const QuizQuestion kept = again.first().first().value<QuizQuestion>();
        QCOMPARE(kept.id(), std::optional<QString>(QStringLiteral("q1")));
        QCOMPARE(kept.fields().publishedTo, (QStringList { "ACCOUNT", "COMMUNITY" }));
        QCOMPARE(kept.fields().createdAt.toMillisecondsSinceEpoch(), qint64(1000));
    }

    // The media goes to "quiz/" under the question's id, or a fresh time-based id, the whole
    // path lower-cased; a failed upload says so and keeps the media there was.
    void uploadsTheMediaUnderTheQuestionsName()
    {
        // The answer of the file picker is set before the button is pressed. The capitals in the
        // file name and in the id make the lower-casing visible: Photo.PNG under "Q-AbC" is stored
        // as quiz/q-abc.png, with just the ending taken from the file.
        rig_->screens.files.openAnswer = rig_->picture(QStringLiteral("Photo.PNG"));
        open(question(QuizQuestionType::INFORMATION, "Owls", {}, {})
                 .copyWith(QuizQuestion::Changes { .id = [] { return std::optional<QString>("Q-AbC"); } }));
        press(QStringLiteral("tid_upload_media"));
        // Waits for the media to arrive in the question; if it does not, the toasts shown so far
        // are printed as the reason.
        QVERIFY2(rig_->settle([this] { return dialog_->quiz().fields().mediaFile.has_value(); }),
            qPrintable(rig_->screens.toasts.shown.join(QLatin1Char('|'))));
        QCOMPARE(
            rig_->storedObjects(QStringLiteral("quiz")), QStringList { QStringLiteral("quiz/q-abc.png") });
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("tid_quiz_media")) != nullptr; }));
        QCOMPARE(rig_->screens.files.opens.size(), 1);
        // The picker offers video files as well as pictures.
        QVERIFY(rig_->screens.files.opens.first().filter.contains(QStringLiteral("*.webm")));

        // No id this time, so the name has to be made up. The picker still answers with the same
        // picture.
        open(question(QuizQuestionType::INFORMATION, "Crows", {}, {}));
        press(QStringLiteral("tid_upload_media"));
        QVERIFY(rig_->settle([this] { return dialog_->quiz().fields().mediaFile.has_value(); }));
        const QStringList stored = rig_->storedObjects(QStringLiteral("quiz"));
        QCOMPARE(stored.size(), 2);
        // The shape of a lower-case UUID. The 1 that opens the third group marks version 1, the
        // time-based kind, so a random UUID with a 4 there would fail.
        static const QRegularExpression fresh(
            QStringLiteral("^quiz/[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}\\.png$"));
        // The order of the listing is not relied on: the object that is not the first upload is
        // the one matched.
        QVERIFY2(
            fresh.match(stored.first() == QStringLiteral("quiz/q-abc.png") ? stored.last() : stored.first())
                .hasMatch(),
            qPrintable(stored.join(QLatin1Char(' '))));
    }
    void aFailedUploadKeepsTheMedia()
    {
        // Just a text in the question; no object is put in storage for it. The empty listing at
        // the end therefore shows that the failed upload left nothing behind.
        const QString old
            = QStringLiteral("http://127.0.0.1:8780/storage/v0/b/main/o/quiz%2Fold.png?alt=media");
        rig_->screens.files.openAnswer = rig_->picture(QStringLiteral("new.png"));
        // Armed before the press, since it is the next upload that fails.
        rig_->storageFaults->failNext(StorageFaultInjector::Operation::Upload, storage_error::unavailable);
        open(question(QuizQuestionType::INFORMATION, "Owls", {}, {})
                 .copyWith(QuizQuestion::Changes { .mediaFile = old }));
        press(QStringLiteral("tid_upload_media"));
        // The toast is part of the condition because "not uploading" is also true before an upload
        // begins, and the wait could end too early on that alone.
        QVERIFY(rig_->settle(
            [this] { return !dialog_->isUploading() && rig_->screens.toasts.shown.size() == 1; }));
        QVERIFY(rig_->screens.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QCOMPARE(dialog_->quiz().fields().mediaFile, std::optional<QString>(old));
        QVERIFY(rig_->storedObjects(QStringLiteral("quiz")).isEmpty());
        // The upload button is on screen again, so another try is possible.
        QVERIFY(find(QStringLiteral("tid_upload_media")));
    }
};

QTEST_MAIN(TestEditQuizDialog)
#include "test_edit_quiz_dialog.moc"
