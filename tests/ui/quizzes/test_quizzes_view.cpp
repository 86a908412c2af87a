/*
 * Works the quiz bank in a test window and checks the stored questions, the table's rows and the
 * toasts after each action. A test puts questions into the rig's store, calls open for a tab,
 * presses a row's button by a name that contains the question's text, and waits for the view's
 * written signal before it reads the store. That signal comes after failed writes too, so the same
 * wait serves both outcomes. The spy has to be made before the press, and rows are waited for
 * separately because the table follows the store in its own time.
 */
#include "support/ui/staff_console_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/quizzes/edit_quiz_dialog.h"
#include "ui/quizzes/play_quiz_dialog.h"
#include "ui/quizzes/quizzes_view.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/table/advanced_table_widget.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The quiz bank: its three audiences' tables, what each row's buttons write, and the toasts
// that follow the writes.
class TestQuizzesView : public QObject {
    Q_OBJECT

    std::unique_ptr<StaffConsoleRig> rig_;
    // Owned by the test and deleted in cleanup.
    QuizzesView* view_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screens.pins.window; }
    // Searches the whole window and not just the view, so it also reaches the editor, the player
    // and the confirmation that the view opens over itself.
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Tab 0 is the public pool, 1 the community's proposals, 2 the families' own questions
    // (ACCOUNT). The tabs must exist before one can be chosen, hence two waits in a row.
    void open(int tab = 0)
    {
        view_ = new QuizzesView(*rig_->quizzes);
        rig_->show(view_, 1200);
        QVERIFY(rig_->settle([this] { return view_->tabs() != nullptr; }));
        if (tab > 0) {
            view_->tabs()->tabBar()->setCurrentIndex(tab);
            WidgetTestWindow::settle();
        }
        // rows() has no value until the table has loaded, so a loaded table without questions
        // passes this wait and one still loading does not.
        QVERIFY(
            rig_->settle([this] { return view_->table() && view_->table()->state().rows().has_value(); }));
        WidgetTestWindow::settle();
    }
    // Zero stands for an empty table and for one not loaded yet. A test that expects zero has
    // therefore to know that the rows were there before.
    qsizetype shownRows() { return view_->table()->state().rows().value_or(QList<QuizQuestion> {}).size(); }
    void press(const QString& id)
    {
        // A row's buttons appear once its data is there, so the press waits for them and fails
        // with the control's name if they do not come.
        QVERIFY2(rig_->settle([this, &id] { return find(id) != nullptr; }), qPrintable(id));
        WidgetTestWindow::click(find(id));
    }
    void written(QSignalSpy& spy, int count = 1)
    {
        // Counts the signals since the spy was made, not since the last call. For a second write
        // the caller passes 2; with 1 the wait would end at once.
        QVERIFY(rig_->settle([&spy, count] { return spy.size() >= count; }));
    }
    QStringList toasts() const { return rig_->screens.toasts.shown; }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<StaffConsoleRig>(); }
    void cleanup()
    {
        // The view was built on the rig's quizzes, so it goes first and the rig after it.
        delete view_;
        view_ = nullptr;
        rig_.reset();
    }

    // Each tab lists its audience, newest first; only the public one adds and draws a quiz.
    void eachAudienceHasItsTable()
    {
        // The two public questions are 2000 ms apart and the older one is stored first, so finding
        // "p-new" in the first row shows sorting by time and not by order of storing.
        const qint64 now = rig_->screens.clock().nowMs();
        rig_->putQuestion(
            "p-old", "Old public", { "PUBLIC" }, QuizQuestionType::INFORMATION, {}, {}, now - 2000);
        // Published to two audiences, so the one question is expected in the public table and
        // again in the ACCOUNT table.
        rig_->putQuestion(
            "p-new", "New public", { "PUBLIC", "ACCOUNT" }, QuizQuestionType::INFORMATION, {}, {}, now);
        rig_->putQuestion("c1", "Proposal", { "COMMUNITY" });
        open();
        QCOMPARE(view_->table()->objectName(), QStringLiteral("table_PUBLIC_widget"));
        QCOMPARE(shownRows(), 2);
        QCOMPARE(view_->table()->state().rows()->first().id(), std::optional<QString>("p-new"));
        QVERIFY(find(QStringLiteral("tid_add_quiz")));
        QVERIFY(find(QStringLiteral("tid_play_random")));
        QVERIFY(find(QStringLiteral("tid_edit_New public")));
        QVERIFY(!find(QStringLiteral("tid_approve_New public")));

        view_->tabs()->tabBar()->setCurrentIndex(1);
        // The table's name is part of the condition: the previous tab's table has rows already and
        // could end the wait before the new one is there.
        QVERIFY(rig_->settle([this] {
            return view_->table() && view_->table()->objectName() == QStringLiteral("table_COMMUNITY_widget")
                && view_->table()->state().rows().has_value();
        }));
        WidgetTestWindow::settle();
        QCOMPARE(shownRows(), 1);
        // Approve and reject belong to proposals; the public tab above shows an edit button and no
        // approve button for its row.
        QVERIFY(find(QStringLiteral("tid_approve_Proposal")));
        QVERIFY(find(QStringLiteral("tid_reject_community_Proposal")));
        QVERIFY(!find(QStringLiteral("tid_add_quiz")));

        view_->tabs()->tabBar()->setCurrentIndex(2);
        QVERIFY(rig_->settle([this] {
            return view_->table() && view_->table()->objectName() == QStringLiteral("table_ACCOUNT_widget")
                && shownRows() == 1;
        }));
        QCOMPARE(view_->table()->state().rows()->first().id(), std::optional<QString>("p-new"));
    }

    // Approval copies a proposal to the public pool as a new question (now, its sampling keys
    // kept) and takes COMMUNITY from the proposal, which keeps its id and other audiences; the
    // toast says it is public only after the copy is stored.
    void approvalMakesAPublicCopy()
    {
        // Created a minute ago, so the copy's creation time, taken at the approval, cannot be
        // mistaken for the proposal's.
        rig_->putQuestion("c1", "Proposal", { "COMMUNITY", "ACCOUNT" }, QuizQuestionType::INFORMATION, {}, {},
            rig_->screens.clock().nowMs() - 60'000);
        open(1);
        QSignalSpy spy(view_, &QuizzesView::written);
        press(QStringLiteral("tid_approve_Proposal"));
        written(spy);
        const QList<QuizQuestion> stored = rig_->storedQuestions();
        QCOMPARE(stored.size(), 2);
        // The proposal is still found under its old id and has lost COMMUNITY alone, so {
        // "COMMUNITY", "ACCOUNT" } becomes { "ACCOUNT" }.
        const QuizQuestion proposal = *rig_->storedQuestion("c1");
        QCOMPARE(proposal.fields().publishedTo, QStringList { "ACCOUNT" });
        // The copy's new id is not known in advance, so it is picked as the stored question that
        // is not "c1".
        const QuizQuestion copy
            = stored.first().id() == std::optional<QString>("c1") ? stored.last() : stored.first();
        QCOMPARE(copy.fields().publishedTo, QStringList { "PUBLIC" });
        QCOMPARE(copy.fields().questionText, QStringLiteral("Proposal"));
        QCOMPARE(copy.random(), proposal.random());
        QCOMPARE(copy.fields().createdAt.toMillisecondsSinceEpoch(), rig_->screens.clock().nowMs());
        QCOMPARE(toasts(),
            (QStringList {
                "INFO page_super_admin::approving_quiz", "SUCCESS page_super_admin::approved_quiz" }));
        // It leaves the proposals' tab.
        QVERIFY(rig_->settle([this] { return shownRows() == 0; }));
    }

    // A failed copy is told, and the proposal keeps COMMUNITY: nothing else is written.
    void aFailedApprovalChangesNothing()
    {
        rig_->putQuestion("c1", "Proposal", { "COMMUNITY" });
        open(1);
        QSignalSpy spy(view_, &QuizzesView::written);
        // Strikes the first write after the press. Approval stores the copy before it touches the
        // proposal, so it is the copy that fails and the second write is not tried.
        rig_->failNextWrite(QStringLiteral("quizzes_questions"));
        press(QStringLiteral("tid_approve_Proposal"));
        written(spy);
        QCOMPARE(rig_->storedQuestions().size(), 1);
        QCOMPARE(rig_->storedQuestion("c1")->fields().publishedTo, QStringList { "COMMUNITY" });
        // Exactly two toasts: the announcement and the error. Of the error just its kind is
        // checked, not its wording.
        QCOMPARE(toasts().size(), 2);
        QCOMPARE(toasts().first(), QStringLiteral("INFO page_super_admin::approving_quiz"));
        QVERIFY(toasts().last().startsWith(QStringLiteral("ERROR ")));
    }

    // Rejection only takes COMMUNITY away: a proposal to the community alone stays stored
    // with no audience and leaves every tab.
    void rejectionKeepsTheQuestion()
    {
        rig_->putQuestion("c1", "Proposal", { "COMMUNITY" });
        open(1);
        QSignalSpy spy(view_, &QuizzesView::written);
        press(QStringLiteral("tid_reject_community_Proposal"));
        written(spy);
        // COMMUNITY was the sole audience, so the list becomes empty, but the question itself can
        // still be read from the store.
        QVERIFY(rig_->storedQuestion("c1")->fields().publishedTo.isEmpty());
        QCOMPARE(toasts(),
            (QStringList { "INFO quizzes::toast_rejecting_quiz", "SUCCESS quizzes::toast_rejected_quiz" }));
        QVERIFY(rig_->settle([this] { return shownRows() == 0; }));

        // Stored while the view is open: the table takes it up without being opened again.
        rig_->putQuestion("c2", "Second", { "COMMUNITY" });
        QVERIFY(rig_->settle([this] { return shownRows() == 1; }));
        rig_->failNextWrite(QStringLiteral("quizzes_questions"));
        press(QStringLiteral("tid_reject_community_Second"));
        // The first rejection has already given one signal, so the failed one is the second.
        written(spy, 2);
        QCOMPARE(rig_->storedQuestion("c2")->fields().publishedTo, QStringList { "COMMUNITY" });
        QVERIFY(toasts().last().startsWith(QStringLiteral("ERROR ")));
    }

    // A new question goes through the editor to the public pool: saving, then done once stored;
    // an edit cancelled writes nothing.
    void addAndCancel()
    {
        rig_->putQuestion("p1", "Owls sleep by day", { "PUBLIC" });
        open();
        QSignalSpy spy(view_, &QuizzesView::written);
        press(QStringLiteral("tid_edit_Owls sleep by day"));
        // Kept to read the edited question from the dialog itself, which shows that the typing
        // arrived there before the cancel.
        auto* editor = find<EditQuizDialog>(QStringLiteral("EditQuizDialog"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("quiz_question")) != nullptr; }));
        auto* text = find<InputField>(QStringLiteral("quiz_question"));
        text->editor()->setFocus();
        // The cursor is not moved first, so the place where "!!" lands is left open; that is why
        // the check asks for contains and not for a whole text.
        QTest::keyClicks(text->editor(), QStringLiteral("!!"));
        QVERIFY(editor->quiz().fields().questionText.contains(QStringLiteral("!!")));
        press(QStringLiteral("tid_dialog_cancel"));
        WidgetTestWindow::settle();
        // The edit reached the dialog but not the store, and no toast was shown, so the cancel
        // wrote nothing.
        QCOMPARE(rig_->storedQuestion("p1")->fields().questionText, QStringLiteral("Owls sleep by day"));
        QVERIFY(toasts().isEmpty());

        press(QStringLiteral("tid_add_quiz"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("quiz_question")) != nullptr; }));
        // Looked up again, since the field found before belongs to the cancelled editor.
        text = find<InputField>(QStringLiteral("quiz_question"));
        text->editor()->setFocus();
        QTest::keyClicks(text->editor(), QStringLiteral("Crows can count"));
        press(QStringLiteral("tid_dialog_submit"));
        written(spy);
        // The whole list is compared, so a toast left by the cancelled edit would show up here as
        // well.
        QCOMPARE(toasts(), (QStringList { "INFO quizzes::saving_quiz", "SUCCESS global::done" }));
        const QList<QuizQuestion> stored = rig_->storedQuestions();
        QCOMPARE(stored.size(), 2);
        const QuizQuestion made
            = stored.first().id() == std::optional<QString>("p1") ? stored.last() : stored.first();
        QCOMPARE(made.fields().questionText, QStringLiteral("Crows can count"));
        QCOMPARE(made.fields().publishedTo, QStringList { "PUBLIC" });
        // The stored question has its sampling keys although nothing but a text was typed.
        QVERIFY(made.random().has_value());
        QVERIFY(rig_->settle([this] { return shownRows() == 2; }));
    }

    // Delete asks first; done follows the removal, an error toast a failed one.
    void deleteAsksFirst()
    {
        rig_->putQuestion("p1", "Owls", { "PUBLIC" });
        open();
        QSignalSpy spy(view_, &QuizzesView::written);
        press(QStringLiteral("tid_delete_Owls"));
        // Still stored after the first press, which has just opened the confirmation. The
        // confirmation's button has the same name as the editor's save.
        QVERIFY(rig_->storedQuestion("p1").has_value());
        press(QStringLiteral("tid_dialog_submit"));
        written(spy);
        QVERIFY(!rig_->storedQuestion("p1").has_value());
        QCOMPARE(toasts(), (QStringList { "INFO quizzes::deleting_quiz", "SUCCESS global::done" }));
    }

    // Playing: one question, or every public one when fewer than ten were drawn; a half-second
    // pause after each answer.
    void playOneOrARandomQuiz()
    {
        // Three public questions, fewer than a draw of ten, so the draw must return all three. The
        // ACCOUNT question must stay out of it.
        rig_->putQuestion("p1", "One", { "PUBLIC" });
        rig_->putQuestion("p2", "Two", { "PUBLIC" });
        rig_->putQuestion("p3", "Three", { "PUBLIC" });
        rig_->putQuestion("a1", "Family", { "ACCOUNT" });
        open();
        press(QStringLiteral("tid_play_Two"));
        auto* player = find<PlayQuizDialog>(QStringLiteral("PlayQuizDialog"));
        QVERIFY(player);
        // The player is found before it has its questions, so they are read after initialised()
        // turns true.
        QVERIFY(rig_->settle([player] { return player->initialised(); }));
        QCOMPARE(player->questions().size(), 1);
        QCOMPARE(player->resultPauseMs(), 500);
        // Closed before the random quiz starts, so that the search by name below meets the new
        // player and not this one.
        press(QStringLiteral("tid_close"));
        WidgetTestWindow::settle();

        press(QStringLiteral("tid_play_random"));
        // The player is looked up afresh on each try, because it may not be there when the wait
        // begins.
        QVERIFY(rig_->settle([this] {
            auto* random = find<PlayQuizDialog>(QStringLiteral("PlayQuizDialog"));
            return random && random->initialised();
        }));
        QStringList ids;
        for (const QuizQuestion& q : find<PlayQuizDialog>(QStringLiteral("PlayQuizDialog"))->questions())
            ids.append(*q.id());
        // The order of a draw is random, so the ids are sorted before they are compared.
        ids.sort();
        QCOMPARE(ids, (QStringList { "p1", "p2", "p3" }));
    }
};

QTEST_MAIN(TestQuizzesView)
#include "test_quizzes_view.moc"
