#include "app/service_registry.h"
#include "backend/outbox.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/account.h"
#include "model/activity.h"
#include "model/activity_instance.h"
#include "model/activity_reward.h"
#include "model/avatar_meta_type.h"
#include "model/goal.h"
#include "model/unlocked_goal.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "support/widgets/accessibility_walk.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <memory>

using namespace zentavo;

namespace {

// Views that are parts of a screen, never shown on their own: a screen places them inside
// itself (a card, a tab's content, a header, an icon), so they have nothing to close.
const QSet<QString> placedInsideAScreen {
    QStringLiteral("ChildStyleCard"),
    QStringLiteral("DeviceStatusIcon"),
    QStringLiteral("FamilyMapView"),
    QStringLiteral("MobileNewTopBarBalance"),
    QStringLiteral("ParentsLeaningCards"),
    QStringLiteral("StepsWidget"),
    QStringLiteral("UnlockedGoalCard"),
    QStringLiteral("AvatarProfilesTab"),
    QStringLiteral("MobileParentSettingsView"),
};

// Whole screens that this walk opens as popups too: a table with its filter bar and rows, a
// dashboard, a map, a console page. Their keyboard order is the page's, not a form's; the
// roads through the program walk them where they are shown.
bool isWholeScreen(const QString& name)
{
    static const QSet<QString> screens {
        QStringLiteral("AccountToolsView"),
        QStringLiteral("AvatarMapView"),
        QStringLiteral("DemoWidgetsList"),
        QStringLiteral("FullStyledCard"),
        QStringLiteral("LocalisationView"),
        QStringLiteral("MobileParentHome"),
        QStringLiteral("MobileParentSelectedUserDashboard"),
        QStringLiteral("MobileWebHistoryView"),
        QStringLiteral("ModeRulesView"),
        QStringLiteral("OneOffActionView"),
        QStringLiteral("QuizzesView"),
        QStringLiteral("ReleasesView"),
        QStringLiteral("TestingView"),
    };
    return name.endsWith(QLatin1String("ScreenMobileWeb")) || screens.contains(name);
}

// The records of the family that views name by id, put in as the family's own screens would
// leave them: a goal and a child's request for it, and a finished session of the child.
struct FamilyRecords {
    QString account;
    QString child;
    QString device;
    // One of the child's activities of today, and the child.
    std::optional<Activity> activity;
    std::optional<Avatar> avatar;
    QString passwordCode;
};

bool putRecords(ProgramRig& rig, const FamilyRecords& ids)
{
    const QString at = QStringLiteral("accounts/") + ids.account;
    Goal::Fields goal;
    goal.name = QStringLiteral("Kite");
    goal.linkedAvatars = { ids.child };
    goal.cost = 10;
    goal.maxRedemptions = 2;
    UnlockedGoal::Fields request;
    request.name = goal.name;
    request.avatarId = ids.child;
    request.cost = goal.cost;
    request.goalId = QStringLiteral("walk-goal");
    request.createdAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
    request.updatedAt = request.createdAt;
    ActivityInstance::Fields instance;
    instance.name = QStringLiteral("Feed the cat");
    Activity::Fields activity;
    activity.instance = ActivityInstance(instance);
    activity.belongSmartIds = { QStringLiteral("avat_") + ids.child };
    activity.avatarMap = DocumentMap { { QStringLiteral("avat_") + ids.child, ProgramRoads::childName } };
    activity.initialAvatarMap = activity.avatarMap;
    activity.createdAt = request.createdAt;
    activity.reward = ActivityReward(0, 2, 0, 10);
    return finish(rig.store()
                      ->collection(at + QStringLiteral("/activities"))
                      .doc(QStringLiteral("walk-activity"))
                      .set(Activity(QStringLiteral("walk-activity"), activity).forRequest()))
               .ok()
        && finish(rig.store()
                      ->collection(at + QStringLiteral("/goals"))
                      .doc(QStringLiteral("walk-goal"))
                      .set(Goal(QStringLiteral("walk-goal"), goal).forRequest()))
               .ok()
        && finish(rig.store()
                      ->collection(at + QStringLiteral("/unlocked_goals"))
                      .doc(QStringLiteral("walk-request"))
                      .set(UnlockedGoal(QStringLiteral("walk-request"), request).forRequest()))
               .ok();
}

// The code of the password link the welcome mail carried, for the password dialog to open on a
// live code (on any other it says so and closes itself).
QString mailedPasswordCode(ProgramRig& rig)
{
    static const QRegularExpression code(QStringLiteral("[?&]oobCode=([^&]+)"));
    QString found;
    for (const Outbox::Mail& mail : rig.outbox().all())
        for (const QString& link : mail.links)
            if (const QRegularExpressionMatch match = code.match(link); match.hasMatch())
                found = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
    return found;
}

// The arguments every view is opened with: each maker reads the names it knows.
QVariantMap argumentsFor(const FamilyRecords& ids)
{
    QVariantMap records { { QStringLiteral("oobCode"), ids.passwordCode } };
    if (ids.activity) {
        for (const char* name : { "activity", "occurrence", "schedule" })
            records.insert(QString::fromLatin1(name), QVariant::fromValue(*ids.activity));
        records.insert(QStringLiteral("activityId"), ids.activity->id().value_or(QString()));
    }
    if (ids.avatar)
        records.insert(QStringLiteral("avatar"), QVariant::fromValue(*ids.avatar));
    records.insert(QVariantMap {
        { QStringLiteral("avatarId"), ids.child },
        { QStringLiteral("targetAvatarId"), ids.child },
        { QStringLiteral("deviceId"), ids.device },
        { QStringLiteral("targetDeviceId"), ids.device },
        { QStringLiteral("accountId"), ids.account },
        { QStringLiteral("sessionId"), QStringLiteral("no-such-session") },
        { QStringLiteral("goalId"), QStringLiteral("walk-goal") },
        { QStringLiteral("gemsLeft"), 5.0 },
        { QStringLiteral("unlockedGoalId"), QStringLiteral("walk-request") },
        { QStringLiteral("saveAction"), QStringLiteral("add") },
        { QStringLiteral("type"), QStringLiteral("DEPOSIT") },
    });
    return records;
}

// The one dialog shown now.
BlurredPopup* shownPopup()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (BlurredPopup* popup : top->findChildren<BlurredPopup*>())
            if (popup->isVisible())
                return popup;
    return nullptr;
}

} // namespace

// Every view that the screens open by name, opened in the whole program over the parent's
// console, closes with Escape as with its close control: the popup goes, the opener hears that
// it closed without a result, and nothing of the view is cut off by its dialog or the window.
// On the way (one start of the program for both), each form's keyboard is walked: its focus
// starts in its first field and Tab goes through its controls in reading order, staying in
// the dialog.
class TestNamedViewsCloseOnEscape : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyNamedViewClosesOnEscape()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        const std::optional<Account>& account
            = rig.services().get<SelectedDependenciesService>().streams().selectedAccount.currentValue();
        QVERIFY(account);
        FamilyRecords ids { account->id(), ProgramRoads::childAvatarId(rig),
            rig.services().get<GlobalDataHolder>().deviceId().currentValue().value_or(QString()), {}, {},
            {} };
        QVERIFY(!ids.child.isEmpty() && !ids.device.isEmpty());
        QVERIFY(putRecords(rig, ids));
        HubStreams& streams = rig.services().get<SelectedDependenciesService>().streams();
        QVERIFY(rig.waitFor([&streams] {
            return !streams.listOfGoals.currentValue().value_or(QList<Goal> {}).isEmpty()
                && !streams.listOfUnlockedGoals.currentValue().value_or(QList<UnlockedGoal> {}).isEmpty()
                && !streams.todaysActivities.currentValue().value_or(QList<Activity> {}).isEmpty();
        }));
        ids.activity = streams.todaysActivities.currentValue()->first();
        ids.passwordCode = mailedPasswordCode(rig);
        QVERIFY(!ids.passwordCode.isEmpty());
        for (const Avatar& avatar : streams.listOfAvatars.currentValue().value_or(QList<Avatar> {}))
            if (avatar.id() == ids.child)
                ids.avatar = avatar;
        QWidget* page = rig.waitForControl(QStringLiteral("DashboardScreenNew"));
        QVERIFY(page);
        const QString routeBefore = rig.route();

        QStringList names = rig.services().get<PageScreenOpeners>().namedViews();
        names.sort();
        QStringList faults;
        QStringList tabFaults;
        for (const QString& name : names) {
            if (placedInsideAScreen.contains(name))
                continue;
            struct Shown {
                bool closed = false;
                std::optional<QVariant> result;
            };
            const auto shown = std::make_shared<Shown>();
            [](QWidget* on, QString view, QVariantMap arguments,
                std::shared_ptr<Shown> state) -> QCoro::Task<void> {
                state->result = co_await ScreenOpeners::shared().openView(
                    on, std::move(view), std::move(arguments), ScreenOpeners::Presentation::popup);
                state->closed = true;
            }(page, name, argumentsFor(ids), shown);
            const bool& closed = shown->closed;
            const std::optional<QVariant>& result = shown->result;
            if (!rig.waitFor([&rig] { return rig.dialogsShown() == 1; }, 5'000)) {
                faults << name + QStringLiteral(": not shown");
                rig.waitFor([&closed] { return closed; }, 1'000);
                continue;
            }
            // A person looks before pressing a key, once the view has filled in. One that still
            // loads then is looked at as it is shown.
            rig.waitForDialogsFilledIn();
            const QStringList cut = rig.cutOffInDialogs();
            for (const QString& line : cut)
                faults << name + QStringLiteral(": ") + line;
            if (BlurredPopup* popup = shownPopup(); popup && !isWholeScreen(name)) {
                for (const QString& line : testing::AccessibilityWalk::tabOrderFaults(popup))
                    tabFaults << name + QStringLiteral(": ") + line;
            }
            QWindow* window = page->window()->windowHandle();
            QTest::keyClick(window, Qt::Key_Escape);
            if (!rig.waitFor([&] { return closed && rig.dialogsShown() == 0; }, 3'000)) {
                faults << name + QStringLiteral(": still open after Escape");
                // Out of its way for the next view.
                for (QWidget* top : QApplication::topLevelWidgets())
                    for (BlurredPopup* popup : top->findChildren<BlurredPopup*>())
                        popup->finish();
                rig.waitFor([&closed] { return closed; }, 3'000);
                continue;
            }
            if (result)
                faults << name + QStringLiteral(": closed with a result on Escape");
            if (rig.route() != routeBefore)
                faults << name + QStringLiteral(": Escape moved the program to ") + rig.route();
        }
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        for (const QString& fault : tabFaults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), "the views above did not close on Escape, or were cut off");
        QVERIFY2(tabFaults.isEmpty(), "the forms above are not walked by Tab in reading order");
    }
};

QTEST_MAIN(TestNamedViewsCloseOnEscape)
#include "test_named_views_close_on_escape.moc"
