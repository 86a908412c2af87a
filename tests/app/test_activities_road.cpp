/*
 * Takes a new family from the parent's home to an approved activity and checks both the screen and
 * the stored document. The helpers write bonuses and activities straight into the rig's store
 * under the family's account, so the family has to exist before they are called. They return false
 * when the account or child is not found, which stops the test at the surrounding QVERIFY.
 */
#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "foundation/document_value.h"
#include "foundation/loc_key.h"
#include "model/activity.h"
#include "model/bonus.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"

#include <QTest>

using namespace zentavo;

namespace {

// The family's account id, or "".
QString accountOf(ProgramRig& rig)
{
    // The lookup goes from the email to the identity's uid, then to the users document and the
    // keys of its accountsMap. A step that finds nothing leads to an empty result instead of a
    // failure here.
    const std::optional<Identity> identity
        = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
    const std::optional<DocumentMap> user
        = identity ? rig.document(QStringLiteral("users/") + identity->uid) : std::nullopt;
    const QStringList accounts
        = user ? user->value(QStringLiteral("accountsMap")).toMap().keys() : QStringList {};
    return accounts.isEmpty() ? QString() : accounts.first();
}

bool put(ProgramRig& rig, const QString& collection, const QString& id, const DocumentMap& data)
{
    const QString account = accountOf(rig);
    // Without an account the path would have an empty segment, so nothing is written.
    if (account.isEmpty())
        return false;
    return finish(rig.store()
                      ->collection(QStringLiteral("accounts/") + account + QLatin1Char('/') + collection)
                      .doc(id)
                      .set(data))
        .ok();
}

// An activity of the child, by default one the child has just completed, waiting for a parent.
bool putActivity(ProgramRig& rig, const QString& id, const QString& name,
    ActivityStatusEnum status = ActivityStatusEnum::approval_required)
{
    const QString child = ProgramRoads::childAvatarId(rig);
    if (child.isEmpty())
        return false;
    ActivityInstance::Fields instance;
    instance.name = name;
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    fields.belongSmartIds = { QStringLiteral("avat_") + child };
    fields.avatarMap = DocumentMap { { child, ProgramRoads::childName } };
    fields.initialAvatarMap = fields.avatarMap;
    // One reading of the rig's clock serves all the timestamps, so creation, last change and
    // completion are equal.
    const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
    fields.createdAt = now;
    fields.lastModifyAt = now;
    // An activity that is still due gets no completion time.
    if (status == ActivityStatusEnum::approval_required)
        fields.completedAt = now;
    fields.status = status;
    fields.reward = ActivityReward(0, 2, 0, 10);
    return put(rig, QStringLiteral("activities"), id, Activity(id, fields).forRequest());
}

} // namespace

// The activities screen in the whole program, from the parent's home.
class TestActivitiesRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The child has completed two activities: the home's approval card opens the activities
    // filtered on approval; one approved there with a bonus moves to the completed tab.
    void theParentApprovesFromTheApprovalCard()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        // The bonus is stored before the approval starts, because its checkbox is looked up by the
        // name "Great" further down.
        Bonus::Fields bonus;
        bonus.name = QStringLiteral("Great");
        bonus.multiplierTokens = 100;
        bonus.multiplierGems = 0;
        QVERIFY(put(rig, QStringLiteral("bonuses"), QStringLiteral("road-bonus"),
            Bonus(QStringLiteral("road-bonus"), bonus).forRequest()));
        QVERIFY(putActivity(rig, QStringLiteral("road-1"), QStringLiteral("Feed the cat")));
        QVERIFY(putActivity(rig, QStringLiteral("road-2"), QStringLiteral("Tidy up")));
        // This one is still due and is there to show that the filter leaves it out.
        QVERIFY(putActivity(
            rig, QStringLiteral("road-3"), QStringLiteral("Walk the dog"), ActivityStatusEnum::due));

        QVERIFY(rig.click(QStringLiteral("activities_for_approval::dashboard_card_title")));
        QVERIFY(rig.waitForControl(QStringLiteral("ActivitiesScreenMobileWeb")));
        // Waiting for a first card shows that the list has been filled. Only then does the missing
        // "Walk the dog" below say something about the filter and not about a list that is still
        // loading.
        QVERIFY(rig.waitForControl(QStringLiteral("tid_current_activity_status_Feed the cat")));
        QVERIFY(rig.find(QStringLiteral("tid_current_activity_status_Tidy up")));
        // Filtered on approval: the open activity waits behind the status filter.
        QVERIFY(!rig.find(QStringLiteral("tid_current_activity_status_Walk the dog")));

        // The search takes a prefix and could return a longer id, so the comparison pins it to the
        // exact one before the click.
        const QString approve = rig.testIdStartingWith(QStringLiteral("global::approve"));
        QCOMPARE(approve, QStringLiteral("global::approve"));
        QVERIFY(rig.click(approve));
        QVERIFY(rig.click(QStringLiteral("tid_checkbox_Great")));
        QVERIFY(rig.click(QStringLiteral("tid_complete_with_selected_bonuses")));
        // The button's id does not tell which activity it approves, so the disappearance of either
        // card counts.
        QVERIFY(rig.waitFor([&] {
            return rig.find(QStringLiteral("tid_current_activity_status_Feed the cat")) == nullptr
                || rig.find(QStringLiteral("tid_current_activity_status_Tidy up")) == nullptr;
        }));

        // Stored approved, with the bonus chosen.
        const QString account = accountOf(rig);
        // Both documents are tried for the same reason. The status and the bonus must be found on
        // the same one, so an approval stored without its bonus does not end the wait.
        QVERIFY(rig.waitFor([&] {
            for (const char* id : { "road-1", "road-2" }) {
                const std::optional<DocumentMap> data = rig.document(QStringLiteral("accounts/") + account
                    + QStringLiteral("/activities/") + QString::fromLatin1(id));
                const Activity stored
                    = Activity::fromDocumentSnapshot(QString::fromLatin1(id), data.value_or(DocumentMap {}));
                if (stored.status() == ActivityStatusEnum::approved
                    && stored.fields().applyBonuses.contains(QStringLiteral("road-bonus")))
                    return true;
            }
            return false;
        }));
        QVERIFY(rig.click(LocKey(QStringLiteral("page_activity"), QStringLiteral("completed")).text()));
        // Only the start of the id is given, so a completed entry with any ending will do.
        QVERIFY(!rig.testIdStartingWith(QStringLiteral("tid_historical_activity_approvedAt_")).isEmpty());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestActivitiesRoad)
#include "test_activities_road.moc"
