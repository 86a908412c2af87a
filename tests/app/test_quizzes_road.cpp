/*
 * Plays quizzes in the whole program, once as a parent on the default build and once as staff on
 * the web build. The parent's question is written straight to the store, while the staff's is
 * typed into the quiz bank and then read back from the store. Both roads end in the same
 * PlayQuizDialog, which is looked up by name, answered through its submit control and expected to
 * be gone after a last press of that control.
 */
#include "app/app_startup.h"
#include "app/service_registry.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query_snapshot.h"
#include "model/quiz_question.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "ui/quizzes/play_quiz_dialog.h"
#include "ui/quizzes/quizzes_view.h"

#include <QTest>

using namespace zentavo;

namespace {

// The family's account id, or "".
QString quizzesRoadAccount(ProgramRig& rig)
{
    // Each step runs only if the one before found something, so an unknown email, a missing user
    // document and an empty accountsMap all end in the empty string, which the caller checks for.
    const std::optional<Identity> identity
        = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
    const std::optional<DocumentMap> user
        = identity ? rig.document(QStringLiteral("users/") + identity->uid) : std::nullopt;
    const QStringList accounts
        = user ? user->value(QStringLiteral("accountsMap")).toMap().keys() : QStringList {};
    return accounts.isEmpty() ? QString() : accounts.first();
}

// A public question as staff would have written it, with its sampling keys.
bool putPublicQuestion(ProgramRig& rig, const QString& id, const QString& text)
{
    QuizQuestion::Fields f;
    f.publishedTo = { QStringLiteral("PUBLIC") };
    f.questionText = text;
    f.questionType = QuizQuestionType::SELECT_ONE;
    f.answersOptions = { QStringLiteral("Yes"), QStringLiteral("No") };
    f.correctAnswers = { QStringLiteral("Yes") };
    f.kidAge = { 8 };
    // The time comes from the rig's clock, which the program under test runs on, not from the
    // machine's.
    f.createdAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
    // Both sampling keys are simply the id, so the stored question is the same on every run.
    f.random = QHash<QString, QString> { { QStringLiteral("0"), id }, { QStringLiteral("1"), id } };
    return finish(rig.store()
                      ->collection(QStringLiteral("quizzes_questions"))
                      .doc(id)
                      .set(QuizQuestion(f).forRequest()))
        .ok();
}

// Null when no player is found or the widget is of another class. The waits call this afresh on
// each turn, so they notice a player that opens or closes meanwhile.
PlayQuizDialog* shownPlayer(ProgramRig& rig)
{
    return qobject_cast<PlayQuizDialog*>(rig.find(QStringLiteral("PlayQuizDialog")));
}

} // namespace

// The quizzes: a parent whose account has them plays ten random public questions from the
// shell, and a member of staff writes a question in the quiz bank and plays it once.
class TestQuizzesRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aParentPlaysAQuizFromTheShell()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(putPublicQuestion(rig, QStringLiteral("q1"), QStringLiteral("Do owls sleep by day?")));
        const QString account = quizzesRoadAccount(rig);
        QVERIFY(!account.isEmpty());
        // The quizzes are switched on for this account before the button is pressed. An update
        // sets this one field and leaves the rest of the account document as the sign-up made it.
        QVERIFY(finish(rig.store()
                           ->collection(QStringLiteral("accounts"))
                           .doc(account)
                           .update(DocumentMap { { QStringLiteral("featuresEnabled"),
                               DocumentList { QStringLiteral("quizzes") } } }))
                    .ok());
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("floating_action_button")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("quizzes::play_quizz")));
        // Finding the dialog isn't enough: the wait also asks for its frame, so the checks below
        // don't start on a player that is still being filled.
        QVERIFY(rig.waitFor([&rig] { return shownPlayer(rig) && shownPlayer(rig)->frame(); }));
        PlayQuizDialog* player = shownPlayer(rig);
        QCOMPARE(player->resultPauseMs(), 1000);
        // A single public question was stored, so the quiz has one question even though a full one
        // has ten.
        QCOMPARE(player->questions().size(), 1);
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_radio_click_Yes")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig.waitFor([player] { return player->isFinished(); }));
        QCOMPARE(PlayQuizDialog::rightCount(player->answers()), 1);
        QVERIFY(rig.waitForControl(QStringLiteral("tid_quiz_thumbs_up")));
        // The control that submitted the answer now closes the finished quiz.
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        // Asks for the dialog by name again instead of using the player pointer, which may no
        // longer be valid once the dialog has closed.
        QVERIFY(rig.waitFor([&rig] { return !shownPlayer(rig); }));
    }

    // The web build, a member of staff: from the console's side bar to the quiz bank, a question
    // written there and played once.
    void staffWriteAQuestionAndPlayItOnce()
    {
        ProgramRig rig(ProgramRig::Build::web);
        QVERIFY(rig.start());
        QVERIFY(!ProgramRoads::newStaffToConsole(rig, ProgramRoads::email).isEmpty());
        QVERIFY(ProgramRoads::openConsolePage(rig, QStringLiteral("/quizzes_super")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_add_quiz")));
        QVERIFY(rig.type(QStringLiteral("quiz_question"), QStringLiteral("Owls sleep by day")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        QString id;
        // The program chooses the new question's id, so it is learned from the store. A failed or
        // empty read just means another turn, and the first document will do because this test
        // writes only one question.
        QVERIFY(rig.waitFor([&rig, &id] {
            const Outcome<QuerySnapshot> all
                = finish(rig.store()->collection(QStringLiteral("quizzes_questions")).get());
            if (!all.ok() || all.value().isEmpty())
                return false;
            id = all.value().documents().first().id();
            return true;
        }));
        const std::optional<DocumentMap> stored = rig.document(QStringLiteral("quizzes_questions/") + id);
        QCOMPARE(stored->value(QStringLiteral("questionText")).toText(), QStringLiteral("Owls sleep by day"));
        // The test never chose an audience, so this checks what the bank stores when only the text
        // is typed in.
        QCOMPARE(stored->value(QStringLiteral("publishedTo")),
            DocumentValue(DocumentList { QStringLiteral("PUBLIC") }));

        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_play_Owls sleep by day")));
        QVERIFY(rig.waitFor([&rig] { return shownPlayer(rig) && shownPlayer(rig)->frame(); }));
        PlayQuizDialog* player = shownPlayer(rig);
        // A quiz played from the bank has its own pause after an answer, taken from QuizzesView,
        // where the parent's road expects 1000 ms.
        QCOMPARE(player->resultPauseMs(), QuizzesView::playPauseMs);
        // No answer is picked before submitting. Only the question's text was typed when it was
        // written, and playing it as it stands counts as one right answer below.
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig.waitFor([player] { return player->isFinished(); }));
        QCOMPARE(PlayQuizDialog::rightCount(player->answers()), 1);
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig.waitFor([&rig] { return !shownPlayer(rig); }));
    }
};

QTEST_MAIN(TestQuizzesRoad)
#include "test_quizzes_road.moc"
