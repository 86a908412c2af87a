#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "foundation/loc_key.h"
#include "model/unlocked_goal.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"

#include <QTest>

using namespace zentavo;

namespace {

// The family's account id, or "".
QString goalsRoadAccount(ProgramRig& rig)
{
    const std::optional<Identity> identity
        = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
    const std::optional<DocumentMap> user
        = identity ? rig.document(QStringLiteral("users/") + identity->uid) : std::nullopt;
    const QStringList accounts
        = user ? user->value(QStringLiteral("accountsMap")).toMap().keys() : QStringList {};
    return accounts.isEmpty() ? QString() : accounts.first();
}

bool clickOrTell(ProgramRig& rig, const QString& id)
{
    if (rig.click(id))
        return true;
    qWarning("missed %s; visible: %s", qPrintable(id),
        qPrintable(rig.visibleTestIds().join(QStringLiteral(", "))));
    return false;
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
        const auto status = [&rig, &path] {
            const std::optional<DocumentMap> stored = rig.document(path + QStringLiteral("/r1"));
            return stored ? stored->value(QStringLiteral("status")).toText() : QString();
        };

        QVERIFY(clickOrTell(rig, QStringLiteral("page_goal::page_title_global::approve")));
        QVERIFY(rig.waitFor([&status] { return status() == QLatin1String("approved_not_received"); }));

        QVERIFY(clickOrTell(rig, QStringLiteral("global::goals")));
        QVERIFY(
            clickOrTell(rig, LocKey(QStringLiteral("page_goal"), QStringLiteral("unlocked_goals")).text()));
        QVERIFY(clickOrTell(rig, QStringLiteral("Bike_global::provide")));
        QVERIFY(rig.waitFor([&status] { return status() == QLatin1String("received"); }));
        QVERIFY(rig.waitForControl(QStringLiteral("Bike_global::undo")));
    }
};

QTEST_MAIN(TestGoalsRoad)
#include "test_goals_road.moc"
