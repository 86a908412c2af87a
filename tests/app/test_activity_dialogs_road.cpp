#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query_snapshot.h"
#include "foundation/document_value.h"
#include "model/activity.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "widgets/state/testable.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

using namespace zentavo;

namespace {

// The family's account id, or "".
QString accountOf(ProgramRig& rig)
{
    const std::optional<Identity> identity
        = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
    const std::optional<DocumentMap> user
        = identity ? rig.document(QStringLiteral("users/") + identity->uid) : std::nullopt;
    const QStringList accounts
        = user ? user->value(QStringLiteral("accountsMap")).toMap().keys() : QStringList {};
    return accounts.isEmpty() ? QString() : accounts.first();
}

// A due activity of the child for today, worth 10 tokens and 2 gems, as a parent would save it.
bool putActivity(ProgramRig& rig, const QString& name)
{
    const QString child = ProgramRoads::childAvatarId(rig);
    const QString account = accountOf(rig);
    if (child.isEmpty() || account.isEmpty())
        return false;
    ActivityInstance::Fields instance;
    instance.name = name;
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    fields.belongSmartIds = { QStringLiteral("avat_") + child };
    fields.avatarMap = DocumentMap { { QStringLiteral("avat_") + child, ProgramRoads::childName } };
    fields.initialAvatarMap = fields.avatarMap;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
    fields.reward = ActivityReward(0, 2, 0, 10);
    const Outcome<void> written
        = finish(rig.store()
                     ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/activities"))
                     .doc(QStringLiteral("road-1"))
                     .set(Activity(QStringLiteral("road-1"), fields).forRequest()));
    return written.ok();
}

// What a control shows and the error it shows, read through its test hooks.
QString shownValue(ProgramRig& rig, const QString& testId)
{
    const auto* testable = dynamic_cast<const Testable*>(rig.find(testId));
    return testable ? testable->testValue().value_or(QString()) : QStringLiteral("<no control>");
}

QString shownError(ProgramRig& rig, const QString& testId)
{
    const auto* testable = dynamic_cast<const Testable*>(rig.find(testId));
    return testable ? testable->testError().value_or(QString()) : QStringLiteral("<no control>");
}

// Clicks into a field and replaces its text as a keyboard does.
bool retype(ProgramRig& rig, const QString& testId, const QString& text)
{
    QWidget* control = rig.waitForControl(testId);
    if (!control || !rig.click(testId) || !control->window()->focusWidget())
        return false;
    QTest::keyClick(control->window()->focusWidget(), Qt::Key_A, Qt::ControlModifier);
    return rig.keyIn(text);
}

// The family's activity of that name, as stored.
std::optional<Activity> storedActivity(ProgramRig& rig, const QString& account, const QString& name)
{
    const Outcome<QuerySnapshot> read = finish(
        rig.store()->collection(QStringLiteral("accounts/") + account + QStringLiteral("/activities")).get());
    for (const DocumentSnapshot& d : read.ok() ? read.value().documents() : QList<DocumentSnapshot> {}) {
        const Activity activity = Activity::fromDocumentSnapshot(d.id(), d.data());
        if (activity.instance().displayName() == name)
            return activity;
    }
    return std::nullopt;
}

} // namespace

// The bonus chooser in the whole program: the child completes an activity from the dashboard.
class TestActivityDialogsRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theChildCompletesAnActivityDoneTwice()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        // The wizard offers no templates on the embedded backend, so it makes no activity: the
        // parent's activity is written as the editor would save it.
        QVERIFY(putActivity(rig, QStringLiteral("Feed the cat")));
        const QString name = ProgramRoads::completeFirstActivity(rig, 2);
        QCOMPARE(name, QStringLiteral("Feed the cat"));
        const QString path
            = QStringLiteral("accounts/") + accountOf(rig) + QStringLiteral("/activities/road-1");
        const auto stored = [&rig, &path] {
            const std::optional<DocumentMap> data = rig.document(path);
            return data
                ? std::optional<Activity>(Activity::fromDocumentSnapshot(QStringLiteral("road-1"), *data))
                : std::nullopt;
        };
        QVERIFY(rig.waitFor([&] { return stored() && stored()->isComplete(); }));
        QCOMPARE(stored()->instance().multiply(), 2);
        // Shown done: the card no longer offers to complete it.
        QVERIFY(rig.waitFor([&] { return !rig.find(QStringLiteral("tid_complete_") + name); }));
    }

    // The parent adds an activity through the shell's floating action, the new-activity chooser
    // and the editor; the child's summary lists it and a tap opens its preview.
    void theParentAddsAnActivityAndPreviewsIt()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(rig.click(QStringLiteral("floating_action_button")));
        QVERIFY(rig.click(QStringLiteral("global::add_activity")));
        QVERIFY(rig.waitForControl(QStringLiteral("CreateActivityDialog")));
        const QString name = QStringLiteral("Water the plants");
        QVERIFY(rig.type(QStringLiteral("global::search"), name));
        QVERIFY(rig.click(QStringLiteral("tid_add_new_activity_dialog_card")));
        // The assignee list opens over the form; Escape closes it.
        QVERIFY(rig.click(QStringLiteral("tid_assign_to")));
        // The child's line lets clicks through to the list's row that holds it.
        QWidget* line = rig.waitForControl(QStringLiteral("tid_assign_to_") + ProgramRoads::childName);
        QVERIFY(line && line->parentWidget());
        QTest::mouseClick(line->parentWidget(), Qt::LeftButton);
        QWidget* list = rig.find(QStringLiteral("multi_dropdown_popup"));
        QVERIFY(list);
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(rig.click(QStringLiteral("btn-add-rewards")));
        QVERIFY(rig.type(QStringLiteral("token-field"), QStringLiteral("5")));
        QVERIFY(rig.click(QStringLiteral("global::apply")));
        QVERIFY(rig.click(QStringLiteral("tid_activity_dialog_dialog_submit")));
        const QString account = accountOf(rig);
        const auto saved = [&] {
            const Outcome<QuerySnapshot> read = finish(
                rig.store()
                    ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/activities"))
                    .get());
            const QList<DocumentSnapshot> stored
                = read.ok() ? read.value().documents() : QList<DocumentSnapshot> {};
            return std::any_of(stored.cbegin(), stored.cend(), [&](const DocumentSnapshot& d) {
                return Activity::fromDocumentSnapshot(d.id(), d.data()).instance().displayName() == name;
            });
        };
        QVERIFY(rig.waitFor(saved));
        // The chooser went with the editor.
        QVERIFY(rig.waitFor([&] { return !rig.find(QStringLiteral("CreateActivityDialog")); }));
        QVERIFY(rig.click(QStringLiteral("family_card_") + ProgramRoads::childAvatarId(rig)));
        QVERIFY(rig.click(QStringLiteral("tid_activity_name_") + name));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_activity_name")));
        QVERIFY(rig.find(QStringLiteral("mobile_preview_activity::page_title_global::complete")));
    }

    // A parent fills the editor as a keyboard does, after the first save showed what is
    // missing: the name typed under its error line, checklist rows typed as they are added, one
    // tag after another with Enter, and amounts that are refused with a message until they are
    // whole numbers. Everything typed is what is saved.
    void whatAParentTypesAfterTheErrorsIsWhatIsSaved()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(rig.click(QStringLiteral("floating_action_button")));
        QVERIFY(rig.click(QStringLiteral("global::add_activity")));
        QVERIFY(rig.click(QStringLiteral("tid_add_new_activity_dialog_card")));
        const QString nameField = QStringLiteral("tid_activity_dialog_activity_name");
        QVERIFY(rig.click(QStringLiteral("tid_activity_dialog_dialog_submit")));
        QVERIFY(rig.waitFor([&] { return !shownError(rig, nameField).isEmpty(); }));
        const QString name = QStringLiteral("Walk the dog");
        QVERIFY(rig.click(nameField));
        QVERIFY(rig.keyIn(name));
        QCOMPARE(shownValue(rig, nameField), name);

        QVERIFY(rig.click(QStringLiteral("tid_assign_to")));
        QWidget* line = rig.waitForControl(QStringLiteral("tid_assign_to_") + ProgramRoads::childName);
        QVERIFY(line && line->parentWidget());
        QTest::mouseClick(line->parentWidget(), Qt::LeftButton);
        QVERIFY(rig.find(QStringLiteral("multi_dropdown_popup")));
        QTest::keyClick(rig.find(QStringLiteral("multi_dropdown_popup")), Qt::Key_Escape);

        // Each added checklist row takes the typing at once.
        QVERIFY(rig.click(QStringLiteral("tid_checklist")));
        for (const QString& item : { QStringLiteral("Leash"), QStringLiteral("Bags") }) {
            QVERIFY(rig.click(QStringLiteral("manage_checklist_view::add_item")));
            QVERIFY(rig.keyIn(item));
        }
        QVERIFY(rig.click(QStringLiteral("global::save")));

        // Tag after tag, each ended by Enter, without going back to the field.
        QVERIFY(rig.click(QStringLiteral("tid_tags")));
        QVERIFY(rig.click(QStringLiteral("tid_search_tag")));
        for (const QString& tag : { QStringLiteral("pets"), QStringLiteral("outdoors") }) {
            QVERIFY(rig.keyIn(tag));
            QVERIFY(rig.press(Qt::Key_Return));
        }
        QVERIFY(rig.click(QStringLiteral("global::apply")));

        // Amounts that are no whole numbers are refused, each with its message.
        QVERIFY(rig.click(QStringLiteral("btn-add-rewards")));
        QVERIFY(retype(rig, QStringLiteral("token-field"), QStringLiteral("-5abc")));
        QVERIFY(retype(rig, QStringLiteral("gems-field"), QStringLiteral("2.5")));
        QVERIFY(rig.click(QStringLiteral("global::apply")));
        QVERIFY(rig.waitFor([&] { return !shownError(rig, QStringLiteral("gems-field")).isEmpty(); }));
        QVERIFY(!shownError(rig, QStringLiteral("token-field")).isEmpty());
        QCOMPARE(shownValue(rig, QStringLiteral("token-field")), QStringLiteral("-5abc"));
        QCOMPARE(shownValue(rig, QStringLiteral("gems-field")), QStringLiteral("2.5"));
        QVERIFY(retype(rig, QStringLiteral("token-field"), QStringLiteral("5")));
        QVERIFY(retype(rig, QStringLiteral("gems-field"), QStringLiteral("2")));
        QVERIFY(rig.click(QStringLiteral("global::apply")));
        QVERIFY(rig.waitFor([&] { return !rig.find(QStringLiteral("token-field")); }));

        QVERIFY(rig.click(QStringLiteral("tid_activity_dialog_dialog_submit")));
        const QString account = accountOf(rig);
        QVERIFY(rig.waitFor([&] { return storedActivity(rig, account, name).has_value(); }));
        const Activity saved = *storedActivity(rig, account, name);
        QStringList items;
        for (const ActivityInstance::CheckEntry& entry : saved.instance().checklist())
            items.append(entry.first());
        QCOMPARE(items, (QStringList { QStringLiteral("Leash"), QStringLiteral("Bags") }));
        QCOMPARE(saved.fields().tags, (QStringList { QStringLiteral("pets"), QStringLiteral("outdoors") }));
        QVERIFY(saved.reward());
        QCOMPARE(saved.reward()->tokens(), 5.0);
        QCOMPARE(saved.reward()->gems(), 2.0);
    }
};

QTEST_MAIN(TestActivityDialogsRoad)
#include "test_activity_dialogs_road.moc"
