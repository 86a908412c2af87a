/*
 * Drives the running program through the unlocking of a goal, from the parent's side and from the
 * child's. Both tests make a new family through the screens, then write the data they need
 * straight to the store under the family's account. From there they click controls by test id or
 * text and read the stored requests back. Screens and store follow a click with a delay, so most
 * steps wait for a control or a stored value before the next one.
 */
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query_snapshot.h"
#include "foundation/loc_key.h"
#include "model/activity_reward.h"
#include "model/goal.h"
#include "model/unlocked_goal.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"

#include <QTest>
#include <QWindow>

using namespace zentavo;

namespace {

// The family's account id, or "".
QString goalsRoadAccount(ProgramRig& rig)
{
    // Goes from the email to the identity, from its uid to the user document, and from there to
    // the first key of accountsMap. A missing identity, document or map entry ends in an empty
    // string, which the tests check before they build a path from it.
    const std::optional<Identity> identity
        = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
    const std::optional<DocumentMap> user
        = identity ? rig.document(QStringLiteral("users/") + identity->uid) : std::nullopt;
    const QStringList accounts
        = user ? user->value(QStringLiteral("accountsMap")).toMap().keys() : QStringList {};
    return accounts.isEmpty() ? QString() : accounts.first();
}

// A goal for the child, and the gems to unlock it, as the parent's editor and a settled
// ledger would leave them.
bool giveTheChildAGoal(ProgramRig& rig, const QString& account, const QString& child)
{
    Goal::Fields goal;
    goal.name = QStringLiteral("Kite");
    goal.linkedAvatars = { child };
    // The child's 25 gems cover this cost twice (25 - 10 - 10 = 5) and three redemptions are
    // allowed, so neither limit would hide a second request sent by a double click.
    goal.cost = 10;
    goal.maxRedemptions = 3;
    const QString accountPath = QStringLiteral("accounts/") + account;
    // The avatar is touched only if the goal was stored. It is changed with update, which replaces
    // pointsObj and keeps the other fields that the new family's avatar already has; set would
    // drop them.
    return finish(rig.store()
                      ->collection(accountPath + QStringLiteral("/goals"))
                      .doc(QStringLiteral("g-kite"))
                      .set(Goal(QStringLiteral("g-kite"), goal).forRequest()))
               .ok()
        && finish(rig.store()
                      ->collection(accountPath + QStringLiteral("/avatars"))
                      .doc(child)
                      .update(DocumentMap {
                          { QStringLiteral("pointsObj"), ActivityReward(0, 25, 0, 0).forRequest() } }))
               .ok();
}

} // namespace

// A child's unlock request waits on the parent's home: its card approves it, and the goals
// section, reached from the side menu, lists it to be provided and provides it.
class TestGoalsRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theParentApprovesAndProvidesAGoal()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        const QString account = goalsRoadAccount(rig);
        const QString child = ProgramRoads::childAvatarId(rig);
        QVERIFY(!account.isEmpty() && !child.isEmpty());
        // Stands for a request the child has already sent. No status is set here, so the later
        // values can only come from the parent's clicks. The name is part of the ids of the
        // provide and undo buttons below.
        UnlockedGoal::Fields fields;
        fields.name = QStringLiteral("Bike");
        fields.avatarId = child;
        fields.cost = 10;
        fields.goalId = QStringLiteral("g1");
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
        fields.updatedAt = fields.createdAt;
        const QString path = QStringLiteral("accounts/") + account + QStringLiteral("/unlocked_goals");
        QVERIFY(finish(rig.store()
                           ->collection(path)
                           .doc(QStringLiteral("r1"))
                           .set(UnlockedGoal(QStringLiteral("r1"), fields).forRequest()))
                    .ok());
        // Reads the document afresh at each call, so waitFor sees the change when it lands. A
        // missing document gives an empty text, which matches neither awaited status.
        const auto status = [&rig, &path] {
            const std::optional<DocumentMap> stored = rig.document(path + QStringLiteral("/r1"));
            return stored ? stored->value(QStringLiteral("status")).toText() : QString();
        };

        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("page_goal::page_title_global::approve")));
        // The approval has to be stored before the goals section is opened, since that section
        // lists the goal for providing on the strength of it.
        QVERIFY(rig.waitFor([&status] { return status() == QLatin1String("approved_not_received"); }));

        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::goals")));
        QVERIFY(ProgramRoads::clickOrTell(
            rig, LocKey(QStringLiteral("page_goal"), QStringLiteral("unlocked_goals")).text()));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("Bike_global::provide")));
        QVERIFY(rig.waitFor([&status] { return status() == QLatin1String("received"); }));
        QVERIFY(rig.waitForControl(QStringLiteral("Bike_global::undo")));
    }

    // The child unlocks a goal from her goals tab, after the parent has looked at the goals
    // section on this PC: the request is stored and the program goes on (a click and a double
    // click on the confirmation's button).
    void aChildUnlocksAGoalAndTheProgramGoesOn_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("click") << false;
        QTest::newRow("double click") << true;
    }
    void aChildUnlocksAGoalAndTheProgramGoesOn()
    {
        QFETCH(bool, doubleClick);
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        const QString account = goalsRoadAccount(rig);
        const QString child = ProgramRoads::childAvatarId(rig);
        QVERIFY(!account.isEmpty() && !child.isEmpty());
        QVERIFY(giveTheChildAGoal(rig, account, child));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::goals")));
        // Waits until the goal is on the screen, so the parent's goals section has really loaded
        // its list before the user is changed.
        QVERIFY(rig.waitForControl(QStringLiteral("tid_goal_name")));
        QVERIFY(ProgramRoads::clickOrTell(
            rig, LocKey(QStringLiteral("page_goal"), QStringLiteral("unlocked_goals")).text()));

        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::change_user")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_user_") + child));
        QString mode;
        // The end of this id is not fixed, so the control is found by its beginning. The
        // assignment inside the check keeps the full id for the click that follows.
        QVERIFY(!(mode = rig.testIdStartingWith(QStringLiteral("tid_select_mode_"))).isEmpty());
        QVERIFY(rig.click(mode));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::apply")));
        // The child's goals tab has the same id as the parent's menu entry, global::goals. Waiting
        // for the child's dashboard keeps the next click from landing on the parent's screen.
        QVERIFY(rig.waitForControl(QStringLiteral("MobileChildStyleDashboard")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::goals")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::unlock_Kite")));
        QWidget* unlock = rig.waitForControl(QStringLiteral("global::unlock"));
        QVERIFY(unlock);
        if (doubleClick) {
            // As the window system gives it: press, release, press (a double click), release.
            QWidget* window = unlock->window();
            QVERIFY(window->windowHandle());
            // Sent to the native window and not to the button, so Qt picks the receiver of each
            // event by position. If the first click closes the dialog, the second press goes to
            // whatever then lies under the pointer, as with a real mouse. The position must
            // therefore be in window coordinates.
            QTest::mouseDClick(
                window->windowHandle(), Qt::LeftButton, {}, unlock->mapTo(window, unlock->rect().center()));
        } else {
            QVERIFY(rig.click(QStringLiteral("global::unlock")));
        }
        const QString path = QStringLiteral("accounts/") + account + QStringLiteral("/unlocked_goals");
        const auto requests = [&rig, &path] {
            // A failed read gives -1, so it cannot be taken for an empty list or satisfy either
            // check below.
            const Outcome<QuerySnapshot> read = finish(rig.store()->collection(path).get());
            return read.ok() ? read.value().documents().size() : qsizetype(-1);
        };
        // Waits for at least one and not for exactly one: the exact count is checked after the
        // pause, when a second request from the double click would have had time to arrive.
        QVERIFY(rig.waitFor([&] { return requests() >= 1; }));
        // Time for the lists to reach every screen that shows them.
        rig.wait(1'500);
        QCOMPARE(requests(), qsizetype(1));
        QVERIFY(rig.running());
        QVERIFY(rig.waitForControl(QStringLiteral("UnlockedGoalSentDialog")));
    }
};

QTEST_MAIN(TestGoalsRoad)
#include "test_goals_road.moc"
