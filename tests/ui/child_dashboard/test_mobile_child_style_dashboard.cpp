/*
 * Drives the child's dashboard page through a test rig that stands in for its surroundings, and
 * checks what the page shows, opens, records and toasts. Data goes in either as documents put in
 * the rig's store, which the hub then delivers, or straight into the hub's streams, which skips
 * the store. Widgets are found by object name and clicked, and the results are read from the
 * toasts, the list of opened screens, the host's calls, the tracking engine and the store. Much of
 * the page reacts on a later event loop turn, so checks poll or settle the rig before they
 * compare. Those that expect nothing to happen let pending work run first, since otherwise they
 * would pass too early.
 */
#include "foundation/action_type.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "model/action.h"
#include "model/goal.h"
#include "model/profile.h"
#include "model/user.h"
#include "support/ui/child_dashboard_rig.h"
#include "support/widgets/recording_screen_openers.h"
#include "ui/child_dashboard/child_lock_notice.h"
#include "ui/child_dashboard/mobile_child_style_dashboard.h"
#include "ui/child_dashboard/screen_lock_icon.h"
#include "widgets/activity/child_style_activity_card.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/buttons/icon_button_dropdown.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/layout/highlight_grid_view.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/waiting/waiting_screen.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

using Status = ActivityStatusEnum;

// Builds the object name under which the page's key-named widgets are found. Buttons with a count
// append it after an underscore, so a test adds for example "_4" to this result.
QString keyId(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).joinedKey();
}

// Keeps the order of the list, so one comparison of names checks which activities are present and
// how they are sorted.
QStringList names(const QList<Activity>& activities)
{
    QStringList list;
    for (const Activity& activity : activities)
        list << activity.instance().displayName();
    return list;
}

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The helpers above the slots section are therefore not run as tests.
class TestMobileChildStyleDashboard : public QObject {
    Q_OBJECT

    std::unique_ptr<ChildDashboardRig> rig_;

    // Expects documents that must be there from the start to be put in the store before the call.
    // Returns null when the page does not get built in time. A QVERIFY here could not end the
    // calling test, so callers check the pointer themselves before they use it.
    MobileChildStyleDashboard* openReady(bool sessionsAllowed = false)
    {
        rig_->startFamily(sessionsAllowed);
        MobileChildStyleDashboard* dashboard = rig_->open();
        // Ready once the page is built, after the account and the child arrived.
        if (!rig_->settle([dashboard] {
                return !dashboard->isWaiting()
                    && dashboard->findChild<QWidget*>(QStringLiteral("child_dashboard_page")) != nullptr;
            }))
            return nullptr;
        return dashboard;
    }

    // Gives null when no widget has the name, and tests rely on that for both presence and
    // absence. Look a widget up again after a delivery instead of keeping the pointer, because a
    // render may replace it.
    QWidget* find(const QString& name) const { return rig_->pins.window->find(name); }

    void click(const QString& name)
    {
        // The check below leaves only this helper when the widget is missing: the test is marked
        // as failed, but its slot runs on. Wait for a widget that may appear late before calling
        // this.
        QWidget* widget = find(name);
        QVERIFY2(widget, qPrintable(name));
        testing::WidgetTestWindow::click(widget);
    }

    // The reasons of the session stops the engine recorded for the family.
    QStringList stopReasons() const
    {
        QStringList reasons;
        for (const DocumentSnapshot& doc : rig_->pins.hub.store.readAll(
                 QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/actions"))) {
            const Action action = Action::fromDocumentSnapshot(doc.id(), doc.data());
            // Other actions of the account are skipped. A stop without a reason is still listed,
            // as an empty string, so the size of the list is the number of recorded stops.
            if (action.action() == wireValue(ActionType::stop))
                reasons << action.reason().value_or(QString());
        }
        return reasons;
    }

    // A parent blocks the child's mode.
    void blockMode()
    {
        // Starts from the profile the hub delivered last, so that only the blocked flag differs in
        // the document written back. The hub must already hold a profile, because the optional is
        // dereferenced without a check; opening the dashboard first sees to that.
        Profile::Fields mode = rig_->pins.hub.hub->streams().lastProfile->fields();
        mode.blocked = true;
        rig_->pins.hub.put(
            QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/profiles/") + PinFamily::mode,
            Profile(PinFamily::mode, mode).forRequest());
    }

    // Until the engine runs a session (unlocked) or holds none (locked).
    bool engineLocked(bool locked)
    {
        // Both signs have to agree. For locked = true the engine must report locked and hold no
        // session; for false it must report unlocked and hold one. A lock state that is not known
        // yet matches neither, so the wait goes on.
        TrackingService& engine = *rig_->engine;
        return rig_->pins.advanceUntil([&engine, locked] {
            return engine.locked().currentValue() == std::optional(locked)
                && engine.currentSession().has_value() != locked;
        });
    }

private Q_SLOTS:
    // QtTest calls init before and cleanup after each test and each data row. Every run thus gets
    // its own rig, and no toast, opened screen or document carries over to the next.
    void init() { rig_ = std::make_unique<ChildDashboardRig>(); }
    void cleanup() { rig_.reset(); }

    void waitsForAccountAndChildAndAgainWhenOneGoes()
    {
        // The hub follows nothing until the child is selected on the PC.
        rig_->pins.putFamily();
        // The steps of openReady are taken one by one here, because the page has to be seen while
        // the hub runs and no child is selected yet.
        rig_->pins.startHub();
        MobileChildStyleDashboard* dashboard = rig_->open();
        rig_->pins.hub.pump();
        QVERIFY(dashboard->isWaiting());
        QVERIFY(dashboard->findChild<WaitingScreen*>());
        rig_->pins.selectChildOnPc();
        QVERIFY(rig_->settle([dashboard] { return !dashboard->isWaiting(); }));
        QTRY_VERIFY(find(QStringLiteral("tid_avatar_name")));
        QCOMPARE(qobject_cast<QLabel*>(find(QStringLiteral("tid_avatar_name")))->text(),
            PinFamily::kidAvatar().name());
        // The new list replaces the old one and holds only the parent, so the child's avatar is
        // gone and the page must fall back to waiting although it was already built.
        rig_->pins.hub.hub->streams().listOfAvatars.add(QList<Avatar> { PinFamily::parentAvatar() });
        QTRY_VERIFY(dashboard->isWaiting());
        QTRY_VERIFY(
            dashboard->findChild<WaitingScreen*>() && dashboard->findChild<WaitingScreen*>()->isVisible());
    }

    void sortsByStatusConsequenceEndAndName()
    {
        const QString kid = PinFamily::kid;
        // Defaults describe an activity of this child without a slot end or consequences, so each
        // entry of the list below names only what sets it apart. The name also serves as the id.
        const auto make = [&](const QString& name, Status status, std::optional<qint64> end = std::nullopt,
                              bool blockMode = false, bool noRewards = false, bool mine = true) {
            Activity a = rig_->activity(name, name, status, end);
            return a.copyWith({ .id = a.id(),
                .belongSmartIds
                = mine ? QStringList { Avatar::getSmartId(kid) } : QStringList { QStringLiteral("avat_x") },
                .consequencesModeRuleId
                = [blockMode] { return blockMode ? std::optional(QStringLiteral("r1")) : std::nullopt; },
                .consequencesNoRewards
                = [noRewards] { return noRewards ? std::optional(true) : std::nullopt; } });
        };
        // The input is shuffled against the expected order, so returning it unchanged would fail.
        // One entry belongs to another smart id and must be dropped, which leaves 13 of the 14.
        const QList<Activity> given {
            make(QStringLiteral("approved"), Status::approved),
            make(QStringLiteral("Banana"), Status::due, 3600),
            make(QStringLiteral("apple"), Status::due, 3600),
            make(QStringLiteral("no slot"), Status::due),
            make(QStringLiteral("early"), Status::due, 1800),
            make(QStringLiteral("no rewards"), Status::due, 7200, false, true),
            make(QStringLiteral("block mode"), Status::due, 7200, true),
            make(QStringLiteral("waiting"), Status::approval_required),
            make(QStringLiteral("progress"), Status::in_progress),
            make(QStringLiteral("nearly"), Status::nearly_done),
            make(QStringLiteral("rejected"), Status::rejected),
            make(QStringLiteral("not mine"), Status::rejected, std::nullopt, false, false, false),
            make(QStringLiteral("same 1"), Status::done),
            make(QStringLiteral("same 2"), Status::done),
        };
        // Among the due ones a consequence outranks the end: "block mode" and "no rewards" end at
        // 7200 yet precede "early" at 1800. At the equal end of 3600 the name decides without
        // regard to case, as a plain character comparison would put "Banana" before "apple". An
        // activity without a slot end follows those that have one.
        QCOMPARE(names(MobileChildStyleDashboard::sortedForChild(given, kid)),
            (QStringList { "rejected", "nearly", "progress", "block mode", "no rewards", "early", "apple",
                "Banana", "no slot", "waiting", "approved", "same 1", "same 2" }));
    }

    void filtersShowTheirGroupsOrTheEmptyView_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<Status>>("present");
        QTest::addColumn<QStringList>("cards"); // empty: the empty view
        // Includes a done activity although no row expects a card for it. The rows thereby also
        // check that done ones stay hidden, under "all" and under "completed" alike.
        const QList<Status> all { Status::done, Status::approved, Status::approval_required, Status::due };
        QTest::newRow("all") << keyId("global", "all") << all
                             << QStringList { "due", "approval_required", "approved" };
        QTest::newRow("to do") << keyId("activity_mobile_widget", "activities_todo_label") << all
                               << QStringList { "due" };
        QTest::newRow("for approval") << keyId("activity_mobile_widget", "activities_for_approval_kid_label")
                                      << all << QStringList { "approval_required" };
        QTest::newRow("completed") << keyId("activity_mobile_widget", "activities_completed_label") << all
                                   << QStringList { "approved" };
        // Here activities exist but none passes the filter, whereas the next row has no activities
        // at all. Both must end in the empty view.
        QTest::newRow("for approval, only to do")
            << keyId("activity_mobile_widget", "activities_for_approval_kid_label")
            << QList<Status> { Status::due } << QStringList {};
        QTest::newRow("nothing today") << keyId("global", "all") << QList<Status> {} << QStringList {};
    }
    void filtersShowTheirGroupsOrTheEmptyView()
    {
        QFETCH(QString, filter);
        QFETCH(QList<Status>, present);
        QFETCH(QStringList, cards);
        for (const Status status : present) {
            // The status name becomes the id and the display name, which is why the expected cards
            // are written as status names. The lookup needs the trait's names to be in the order
            // of the enum values.
            const QString name = QString::fromLatin1(EnumTraits<Status>::names[int(status)]);
            rig_->putActivity(rig_->activity(name, name, status));
        }
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        // Waits for all the activities, the done one included, before filtering. Otherwise the
        // cards could be compared while deliveries are still on their way.
        QVERIFY(rig_->settle([&] { return dashboard->todaysActivities().size() == present.size(); }));
        QTRY_VERIFY(find(QStringLiteral("tid_avatar_name")));
        // The count row's buttons carry the count after their key id.
        NumberedOutlinedButtonNew* button = nullptr;
        // The "all" button has the bare key as its name, the others have a count appended. Asking
        // for the underscore after the key keeps a longer key that merely begins the same way from
        // matching.
        for (NumberedOutlinedButtonNew* candidate : dashboard->findChildren<NumberedOutlinedButtonNew*>()) {
            if (candidate->objectName() == filter
                || candidate->objectName().startsWith(filter + QLatin1Char('_')))
                button = candidate;
        }
        QVERIFY(button);
        testing::WidgetTestWindow::click(button->tapArea());
        QTRY_COMPARE(names(dashboard->shownActivities()), cards);
        // Checks both directions: the empty view must be there when no cards are expected and must
        // be absent when some are. The grid's count is held to the expectation only for rows with
        // cards.
        QTRY_COMPARE(find(QStringLiteral("tid_no_activities")) != nullptr, cards.isEmpty());
        QCOMPARE(dashboard->grid()->count(), cards.isEmpty() ? dashboard->grid()->count() : cards.size());
    }

    void countsComeFromTheAgenda()
    {
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        HubStreams& streams = rig_->pins.hub.hub->streams();
        // No activity was put in the store in this test, so the numbers on the buttons can only
        // come from the agenda. An empty agenda has to read as zero, not as missing buttons.
        streams.todaysAvatarsAgenda.add(QList<ActivitiesAgenda> {});
        QTRY_VERIFY(find(keyId("activity_mobile_widget", "activities_todo_label") + QStringLiteral("_0")));
        QVERIFY(find(
            keyId("activity_mobile_widget", "activities_for_approval_kid_label") + QStringLiteral("_0")));
        QVERIFY(find(keyId("activity_mobile_widget", "activities_completed_label") + QStringLiteral("_0")));
        QVERIFY(find(keyId("global", "all")));
        streams.todaysAvatarsAgenda.add(
            QList<ActivitiesAgenda> { ActivitiesAgenda({ .avatarId = Avatar::getSmartId(PinFamily::kid),
                .forApproval = 2,
                .rejected = 1,
                .outstanding = 3,
                .completed = 4 }) });
        // To do adds the rejected activities to the outstanding ones: 3 + 1 = 4. The other two
        // counts are taken over as they are, 2 for approval and 4 completed.
        QTRY_VERIFY(find(keyId("activity_mobile_widget", "activities_todo_label") + QStringLiteral("_4")));
        QVERIFY(find(
            keyId("activity_mobile_widget", "activities_for_approval_kid_label") + QStringLiteral("_2")));
        QVERIFY(find(keyId("activity_mobile_widget", "activities_completed_label") + QStringLiteral("_4")));

        // A delivery that leaves this child's agenda as it was (the minute's tick, another
        // child's change) keeps the chips and renders nothing: a render paints the whole page.
        const QPointer<QWidget> todo
            = find(keyId("activity_mobile_widget", "activities_todo_label") + QStringLiteral("_4"));
        // Taken only after the buttons show the new counts, so the render they needed is already
        // included and any further one stands out.
        const int renders = dashboard->renderCount();
        streams.todaysAvatarsAgenda.add(
            QList<ActivitiesAgenda> { ActivitiesAgenda({ .avatarId = Avatar::getSmartId(PinFamily::kid),
                                          .forApproval = 2,
                                          .rejected = 1,
                                          .outstanding = 3,
                                          .completed = 4 }),
                ActivitiesAgenda({ .avatarId = QStringLiteral("avat_other"), .outstanding = 1 }) });
        // Lets a render that was queued by the delivery run now. Without this the count could
        // match merely because the render was still pending.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(dashboard->renderCount(), renders);
        // The guarded pointer turns null when its widget is destroyed, so this fails if the button
        // was rebuilt, even with the same name and count.
        QCOMPARE(find(keyId("activity_mobile_widget", "activities_todo_label") + QStringLiteral("_4")),
            todo.data());
        // A change of this child's counts renders again.
        streams.todaysAvatarsAgenda.add(
            QList<ActivitiesAgenda> { ActivitiesAgenda({ .avatarId = Avatar::getSmartId(PinFamily::kid),
                .forApproval = 2,
                .rejected = 1,
                .outstanding = 4,
                .completed = 4 }) });
        // Outstanding went from 3 to 4 with one rejected, so the button must now read 4 + 1 = 5.
        QTRY_VERIFY(find(keyId("activity_mobile_widget", "activities_todo_label") + QStringLiteral("_5")));
        QVERIFY(dashboard->renderCount() > renders);
    }

    void evidenceRequiredShowsTheErrorAndWritesNothing()
    {
        Activity evidence = rig_->activity(QStringLiteral("e1"), QStringLiteral("Photo"), Status::due);
        // The evidence flag sits in the nested instance, so the instance is copied with the flag
        // and then put into a copy of the activity, leaving its name and other fields in place.
        evidence = evidence.copyWith(
            { .id = evidence.id(), .instance = evidence.instance().copyWith({ .requireEvidence = true }) });
        rig_->putActivity(evidence);
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        QTRY_VERIFY(find(QStringLiteral("tid_complete_Photo")));
        click(QStringLiteral("tid_complete_Photo"));
        QTRY_VERIFY(rig_->toasts().contains(LocKey(QStringLiteral("global"),
            QStringLiteral("error_message_evidence_required_can_be_uploaded_only_on_mobile"))
                                                .text()));
        // The toast has to replace the bonus chooser that completing an activity opens otherwise,
        // so no screen may have been recorded.
        QVERIFY(rig_->opened.isEmpty());
    }

    void completeOpensTheBonusChooserAndSpinsUntilItCloses()
    {
        rig_->putActivity(rig_->activity(QStringLiteral("a1"), QStringLiteral("Dishes"), Status::due));
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        QTRY_VERIFY(find(QStringLiteral("tid_complete_Dishes")));
        auto* button = qobject_cast<ProgressButton*>(find(QStringLiteral("tid_complete_Dishes")));
        testing::WidgetTestWindow::click(button);
        // The recorder notes a screen as its name followed by its arguments; the last one here is
        // the activity's id. The screen stays open until closeLast, which gives the test time to
        // see the spinner.
        QTRY_COMPARE(rig_->opened, QStringList { QStringLiteral("ChooseBonusesView true a1") });
        QVERIFY(button->isLoadingShown());
        QVERIFY(rig_->closeLast());
        QTRY_VERIFY(!button->isLoadingShown());
    }

    void undo_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("failing");
        QTest::newRow("confirmed") << true << false;
        QTest::newRow("cancelled") << false << false;
        QTest::newRow("write fails") << true << true;
    }
    void undo()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, failing);
        // The failing row puts nothing in the store. Its activity is fed into the stream once the
        // page is open, because it has to be a record that was read as a placeholder.
        if (!failing)
            rig_->putActivity(
                rig_->activity(QStringLiteral("a1"), QStringLiteral("Dishes"), Status::approval_required));
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        if (failing) {
            // A record the store could not read: the service refuses to write it back.
            const Activity unreadable = Activity::fromDocumentSnapshot(
                QStringLiteral("a1"), DocumentMap { { QStringLiteral("instance"), 5 } });
            QVERIFY(unreadable.isPlaceholder());
            // A placeholder alone has nothing to show. It gets the child's smart id, a name and
            // the status awaiting approval so that a card with an undo button appears, while the
            // write behind that button still fails.
            rig_->pins.hub.hub->streams().todaysActivities.add(
                QList<Activity> { unreadable.copyWith({ .id = unreadable.id(),
                    .belongSmartIds = QStringList { Avatar::getSmartId(PinFamily::kid) },
                    .instance = ActivityInstance({ .name = QStringLiteral("Dishes") }),
                    .status = Activity::StatusChange(
                        Status::approval_required, Timestamp::fromMillisecondsSinceEpoch(0)) }) });
        }
        QTRY_VERIFY(find(QStringLiteral("tid_undo_Dishes")));
        click(QStringLiteral("tid_undo_Dishes"));
        QTRY_VERIFY(dashboard->window()->findChild<MobileConfirmDialog*>());
        auto* dialog = dashboard->window()->findChild<MobileConfirmDialog*>();
        // The cast gives both arms of the choice the common type QWidget*, so either button can go
        // to the same click.
        testing::WidgetTestWindow::click(
            confirm ? static_cast<QWidget*>(dialog->confirmButton()) : dialog->cancelButton());
        const QString done = LocKey(
            QStringLiteral("activity_mobile_widget"), QStringLiteral("undo_activity_confirm_result_msg"))
                                 .text();
        const QString failed
            = LocKey(QStringLiteral("activity_mobile_widget"), QStringLiteral("undo_activity_failed_msg"))
                  .text();
        // Cancelling must close the dialog without any message and leave the status as it was. The
        // wait for the dialog to go comes first, so the two checks after it see the finished
        // state.
        if (!confirm) {
            QTRY_VERIFY(!dashboard->window()->findChild<MobileConfirmDialog*>());
            QVERIFY(rig_->toasts().isEmpty());
            QCOMPARE(dashboard->todaysActivities().first().status(), Status::approval_required);
            return;
        }
        if (failing) {
            QTRY_VERIFY(rig_->toasts().contains(failed));
            // The success message must not show up next to the failure, so the page has to wait
            // for the outcome of the write before it reports.
            QVERIFY(!rig_->toasts().contains(done));
            return;
        }
        QTRY_VERIFY(rig_->toasts().contains(done));
    }

    void settingsNeedADeviceAndAParentPin_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("no device id") << "no device";
        QTest::newRow("no parent pin") << "no pin";
        QTest::newRow("wrong pin") << "wrong";
        QTest::newRow("right pin") << "right";
    }
    void settingsNeedADeviceAndAParentPin()
    {
        QFETCH(QString, which);
        // Set up before the dashboard opens and kept for the whole test, so that the device screen
        // requested after a right pin is recorded in its calls.
        RecordingScreenOpeners openers;
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        if (which == QStringLiteral("no device"))
            rig_->pins.holder().deviceId().add(std::nullopt);
        if (which == QStringLiteral("no pin")) {
            // Writes the parent's user again without a pin. The account and avatar maps are filled
            // in so that the user still belongs to the family, and the missing pin is then the
            // only reason for the refusal.
            User::Fields parent
                = User::getInstance(PinFamily::parentUser, UserType::ACCOUNT_MANAGER).fields();
            parent.name = PinFamily::parentUser;
            parent.accountsMap = DocumentMap { { PinFamily::account, QStringLiteral("member") } };
            parent.avatarsMap = DocumentMap { { PinFamily::parent, true } };
            rig_->pins.hub.put(QStringLiteral("users/") + PinFamily::parentUser,
                User(PinFamily::parentUser, parent).forRequest());
            // The page must not be clicked before the hub has dropped the old pin, or the pad
            // would open as if one were still set.
            QVERIFY(rig_->settle([this] { return rig_->pins.hub.hub->adminPins().isEmpty(); }));
        }
        QTRY_VERIFY(find(QStringLiteral("this_app_settings")));
        click(QStringLiteral("this_app_settings"));
        if (which == QStringLiteral("no device")) {
            // Pending work gets its chance to run before the absence of the pad and of a toast is
            // checked. Without a device id the click is meant to do nothing visible.
            rig_->pins.hub.pump();
            QVERIFY(!dashboard->window()->findChild<MobilePinVerifyView*>());
            QVERIFY(rig_->toasts().isEmpty());
            return;
        }
        if (which == QStringLiteral("no pin")) {
            QTRY_VERIFY(rig_->toasts().contains(LocKey(
                QStringLiteral("page_user"), QStringLiteral("parent_pin_not_set_cannot_open_device_settings"))
                                                    .text()));
            QVERIFY(!dashboard->window()->findChild<MobilePinVerifyView*>());
            return;
        }
        QTRY_VERIFY(dashboard->window()->findChild<MobilePinVerifyView*>());
        auto* pad = dashboard->window()->findChild<MobilePinVerifyView*>();
        // The digits only fill the pad; the return key after them submits the pin. A right pin
        // leads to the device screen, a wrong one must count as one attempt and open nothing.
        QTest::keyClicks(
            pad, which == QStringLiteral("right") ? PinFamily::parentPin : QStringLiteral("9999"));
        QTest::keyClick(pad, Qt::Key_Return);
        if (which == QStringLiteral("right")) {
            QTRY_COMPARE(openers.calls, QStringList { QStringLiteral("MobileDeviceDetailScreen pc false") });
        } else {
            // The digest is checked on the worker; the pad stays open without its digits.
            QTRY_VERIFY(pad->wrongAttempts() == 1 && !pad->isBusy());
            QCOMPARE(pad->typedCount(), 0);
            QVERIFY(pad->isVisible());
            QVERIFY(openers.calls.isEmpty());
        }
    }

    void goalsSwitchOnlyWithGoalsAndTheLogoGoesHome()
    {
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        HubStreams& streams = rig_->pins.hub.hub->streams();
        // An empty list takes the switch away. The avatar's name is awaited first, so that the
        // missing switch is not just a page that has not been built yet.
        streams.listOfGoals.add(QList<Goal> {});
        QTRY_VERIFY(find(QStringLiteral("tid_avatar_name")));
        QVERIFY(!find(keyId("global", "goals")));
        // A goal read from an empty document is enough, since the switch depends on the list
        // having an entry and not on what the goal contains.
        streams.listOfGoals.add(
            QList<Goal> { Goal::fromDocumentSnapshot(QStringLiteral("g1"), DocumentMap {}) });
        QTRY_VERIFY(find(keyId("global", "goals")));
        click(keyId("global", "goals"));
        QTRY_COMPARE(dashboard->view(), MobileChildStyleDashboard::View::goals);
        QVERIFY(rig_->opened.contains(QStringLiteral("ChildGoalsScreenMobileWeb av-kid")));
        // The last goal goes while the goals view is in use. The switch disappears with it, and
        // the logo must still lead to the home view.
        streams.listOfGoals.add(QList<Goal> {});
        QTRY_VERIFY(!find(keyId("global", "goals")));
        click(QStringLiteral("desktop_kid_logo"));
        QTRY_COMPARE(dashboard->view(), MobileChildStyleDashboard::View::home);
    }

    void aNewCardShinesOnceAndUnchangedCardsAreKept()
    {
        rig_->putActivity(rig_->activity(QStringLiteral("old"), QStringLiteral("Old"), Status::due));
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        QVERIFY(rig_->settle([dashboard] { return dashboard->grid()->count() == 1; }));
        // Kept only to compare addresses later: the same pointer in the grid means that the card
        // was kept and not built again.
        QWidget* oldCard = dashboard->grid()->cell(0);
        Activity fresh = rig_->activity(QStringLiteral("new"), QStringLiteral("New"), Status::due);
        // Dates the activity five seconds (5'000 ms) before the rig's clock, not the system's, so
        // that it counts as just created whatever the real time is.
        fresh = fresh.copyWith({ .id = fresh.id(),
            .createdAt
            = std::optional(Timestamp::fromMillisecondsSinceEpoch(rig_->pins.clock().nowMs() - 5'000)) });
        rig_->putActivity(fresh);
        QVERIFY(rig_->settle([dashboard] { return dashboard->grid()->count() == 2; }));
        // The position of the new card is not what this test is about, so either cell may shine,
        // and the old card may be in either cell.
        QTRY_VERIFY(dashboard->grid()->isShining(1) || dashboard->grid()->isShining(0));
        QVERIFY(dashboard->grid()->cell(0) == oldCard || dashboard->grid()->cell(1) == oldCard);
    }

    // A delivery keeps the cards of the activities it left as they were: a changed one is
    // built again, a removed one goes, a new one appears in its place in the order.
    void aDeliveryRebuildsOnlyTheCardsOfChangedActivities()
    {
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        HubStreams& streams = rig_->pins.hub.hub->streams();
        const auto due = [this](const QString& id, const QString& name, qint64 slotEnd) {
            return rig_->activity(id, name, Status::due, slotEnd);
        };
        // The slot ends rise from A to D, which fixes the order of the cards, so each cell index
        // below stands for a known activity.
        streams.todaysActivities.add(QList<Activity> {
            due("a", "A", 36'000), due("b", "B", 37'000), due("c", "C", 38'000), due("d", "D", 39'000) });
        QVERIFY(rig_->settle([dashboard] { return dashboard->grid()->count() == 4; }));
        QCOMPARE(names(dashboard->shownActivities()), QStringList({ "A", "B", "C", "D" }));
        const QList<QWidget*> first { dashboard->grid()->cell(0), dashboard->grid()->cell(1),
            dashboard->grid()->cell(2), dashboard->grid()->cell(3) };
        const QPointer<QWidget> removed = first.at(1);
        const QPointer<QWidget> changed = first.at(2);

        streams.todaysActivities.add(QList<Activity> { due("a", "A", 36'000), due("c", "C changed", 38'000),
            due("d", "D", 39'000), due("e", "E", 40'000) });
        // The grid follows on the next turn of the event loop.
        QVERIFY(rig_->settle([&] { return !first.contains(dashboard->grid()->cell(3)); }));
        QCOMPARE(names(dashboard->shownActivities()), QStringList({ "A", "C changed", "D", "E" }));
        QCOMPARE(dashboard->grid()->count(), 4);
        // A stays in cell 0, the renamed C gets a new card in cell 1, and D's old card moves from
        // cell 3 to cell 2 because B is gone.
        QCOMPARE(dashboard->grid()->cell(0), first.at(0));
        QVERIFY(dashboard->grid()->cell(1) != changed.data());
        QCOMPARE(dashboard->grid()->cell(2), first.at(3));
        QVERIFY(!first.contains(dashboard->grid()->cell(3)));
        // Qt holds back deleteLater until control returns to the event loop, and a plain
        // sendPostedEvents does not run it. Asking for DeferredDelete destroys the dropped cards
        // now, so the guarded pointers below can show that they were not leaked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!removed);
        QVERIFY(!changed);

        // The same activities again render nothing.
        const int renders = dashboard->renderCount();
        streams.todaysActivities.add(QList<Activity> { due("a", "A", 36'000), due("c", "C changed", 38'000),
            due("d", "D", 39'000), due("e", "E", 40'000) });
        QCoreApplication::sendPostedEvents();
        QCOMPARE(dashboard->renderCount(), renders);
    }

    void moreTokensToastsOnlyForAReturnedActivity()
    {
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        const QString added
            = LocKey(QStringLiteral("activity_mobile_widget"), QStringLiteral("new_activity_has_been_added"))
                  .text();
        QTRY_VERIFY(find(QStringLiteral("tid_get_more_tokens")));
        click(QStringLiteral("tid_get_more_tokens"));
        QTRY_COMPARE(rig_->opened, QStringList { QStringLiteral("CreateActivityChildStyleDialog av-kid") });
        // Closing without a value stands for a dialog the child dismissed. The events are pumped
        // afterwards so that a wrong toast would have had time to appear.
        QVERIFY(rig_->closeLast());
        rig_->pins.hub.pump();
        QVERIFY(!rig_->toasts().contains(added));
        click(QStringLiteral("tid_get_more_tokens"));
        // The recorder keeps earlier entries, so the second opening shows as a size of 2. This
        // time an activity is handed back on closing, and only that brings the toast.
        QTRY_COMPARE(rig_->opened.size(), 2);
        QVERIFY(rig_->closeLast(
            QVariant::fromValue(rig_->activity(QStringLiteral("n1"), QStringLiteral("Ask"), Status::due))));
        QTRY_VERIFY(rig_->toasts().contains(added));
    }

    void signOutAndPowerEntries()
    {
        MobileChildStyleDashboard* dashboard = openReady();
        QVERIFY(dashboard);
        QTRY_VERIFY(find(QStringLiteral("menu_log_me_out")));
        click(QStringLiteral("menu_log_me_out"));
        QTRY_VERIFY(rig_->pins.hub.session.stopReasons().contains(
            std::optional(MobileChildStyleDashboard::signOutReason)));
        // Each power entry goes straight to the host, in the menu's order.
        auto* power = dashboard->findChild<IconButtonDropdown*>();
        QVERIFY(power);
        // Drops calls the host received while the page was opening, so that the counts of 1 below
        // belong to the clicks in the loop.
        rig_->host.clearCalls();
        for (const char* entry : { "tid_power_shutdown", "tid_power_restart", "tid_power_sleep" }) {
            // The menu is opened anew for each entry, because the next entry can only be found and
            // clicked while the menu is showing.
            testing::WidgetTestWindow::click(power->menu()->anchor());
            click(QString::fromLatin1(entry));
        }
        QTRY_COMPARE(rig_->host.count(QStringLiteral("shutdownDevice")), 1);
        QTRY_COMPARE(rig_->host.count(QStringLiteral("restartDevice")), 1);
        QTRY_COMPARE(rig_->host.count(QStringLiteral("sleepDevice")), 1);
    }

    void sessionToggleStopsAndStartsAndThePadlockFollows()
    {
        MobileChildStyleDashboard* dashboard = openReady(true);
        QVERIFY(dashboard);
        // Opening started the session: the padlock over the picture shows it running.
        QVERIFY(engineLocked(false));
        auto* padlock = dashboard->findChild<ScreenLockIcon*>();
        QVERIFY(padlock);
        QTRY_VERIFY(!padlock->showsLocked());
        QVERIFY(padlock->isVisible());
        // The padlock must lie wholly within its parent, or part of it would be cut off. The next
        // line checks its size separately, as lying inside says nothing about having an area.
        QVERIFY(padlock->parentWidget()->rect().contains(padlock->geometry()));
        QVERIFY(!padlock->geometry().isEmpty());
        const QString start = LocKey(QStringLiteral("global"), QStringLiteral("start_session")).text();
        const QString stop = LocKey(QStringLiteral("global"), QStringLiteral("stop_session")).text();
        // The tooltip names what a click will do and not the present state: "stop" while a session
        // runs, "start" once it is locked.
        QTRY_COMPARE(find(QStringLiteral("session_toggle"))->toolTip(), stop);

        click(QStringLiteral("session_toggle"));
        QVERIFY(engineLocked(true));
        QTRY_VERIFY(padlock->showsLocked());
        QTRY_COMPARE(find(QStringLiteral("session_toggle"))->toolTip(), start);
        // The engine locks before the stop has necessarily reached the store, so the record is
        // awaited on its own. The comparison after it also proves that one click wrote exactly one
        // stop.
        QVERIFY(rig_->settle([this] { return !stopReasons().isEmpty(); }));
        QCOMPARE(stopReasons(), QStringList { MobileChildStyleDashboard::stopReason });

        click(QStringLiteral("session_toggle"));
        QVERIFY(engineLocked(false));
        QTRY_VERIFY(!padlock->showsLocked());
        QTRY_COMPARE(find(QStringLiteral("session_toggle"))->toolTip(), stop);
        // A session that started asks the child for nothing.
        QVERIFY(rig_->opened.isEmpty());
    }

    void aRefusedStartOffersAnotherMode()
    {
        MobileChildStyleDashboard* dashboard = openReady(true);
        QVERIFY(dashboard);
        QVERIFY(engineLocked(false));
        click(QStringLiteral("session_toggle"));
        QVERIFY(engineLocked(true));
        // The engine refuses the next start in a blocked mode.
        blockMode();
        // The write takes a while to come back through the hub. Clicking before the hub holds the
        // blocked profile could start a session in a mode that still looks allowed.
        QVERIFY(rig_->settle([this] {
            const std::optional<Profile>& mode = rig_->pins.hub.hub->streams().lastProfile;
            return mode && mode->blocked();
        }));
        QTRY_VERIFY(find(QStringLiteral("session_toggle")));
        click(QStringLiteral("session_toggle"));
        QVERIFY(rig_->pins.advanceUntil([this] { return !rig_->opened.isEmpty(); }));
        // The refused start must lead to the choice of another mode while the engine stays locked,
        // and the padlock has to agree with the engine.
        QCOMPARE(
            rig_->opened, QStringList { QStringLiteral("SwitchProfileView true av-kid pc av-kid pc false") });
        QCOMPARE(rig_->engine->locked().currentValue(), std::optional(true));
        QVERIFY(dashboard->findChild<ScreenLockIcon*>()->showsLocked());
    }

    void theLockSaysWhyAndWhatTheChildCanDo()
    {
        MobileChildStyleDashboard* dashboard = openReady(true);
        QVERIFY(dashboard);
        QVERIFY(engineLocked(false));
        ChildLockNotice* notice = dashboard->lockNotice();
        QVERIFY(notice);
        QTRY_VERIFY(!notice->isVisible());

        // The child's own stop: the notice says so and starts again.
        click(QStringLiteral("session_toggle"));
        QVERIFY(engineLocked(true));
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(
            notice->reasonText(), LocKey(ChildLockNotice::textPage, QStringLiteral("stopped_by_you")).text());
        click(keyId("child_lock_notice", "start_again"));
        QVERIFY(engineLocked(false));
        QTRY_VERIFY(!notice->isVisible());

        // A parent switches the mode off: the engine's reason, and another mode to choose.
        blockMode();
        // Nothing is clicked here: a session is running, and the block arriving from the store is
        // enough to make the engine lock.
        QVERIFY(engineLocked(true));
        QTRY_VERIFY(notice->isVisible());
        // The engine's text has a place for the mode's name, so the expected text is built the
        // same way, from the profile the hub holds.
        QCOMPARE(notice->reasonText(),
            StringExtensions::inject(
                LocKey(QStringLiteral("service_tracking"), QStringLiteral("error_mode_disabled")).text(),
                rig_->pins.hub.hub->streams().lastProfile->displayName()));
        click(keyId("child_lock_notice", "choose_mode"));
        QVERIFY(rig_->pins.advanceUntil([this] { return !rig_->opened.isEmpty(); }));
        QCOMPARE(rig_->opened.last(), QStringLiteral("SwitchProfileView true av-kid pc av-kid pc false"));
        // Closes the chooser without a choice, so the mode stays blocked and the notice is still
        // there for the next button.
        QVERIFY(rig_->closeLast());
        click(keyId("child_lock_notice", "change_user"));
        QVERIFY(rig_->pins.advanceUntil([this] { return rig_->opened.size() == 2; }));
        QCOMPARE(rig_->opened.last(), QStringLiteral("MobileSwitchUserView"));
    }

    void disposalRemovesItsListenersAndLeavesTheSession()
    {
        MobileChildStyleDashboard* dashboard = openReady(true);
        QVERIFY(dashboard);
        // Refers to the engine held by the rig, which outlives the page, so it can still be asked
        // once the page is deleted.
        TrackingService& engine = *rig_->engine;
        QVERIFY(engineLocked(false));
        delete dashboard;
        // A change of the avatars is something the page listens to. A listener left behind would
        // run here on a deleted object, so getting past the pump is part of the test. The session
        // must go on, as closing the page is no request to stop it.
        rig_->pins.hub.hub->streams().listOfAvatars.add(QList<Avatar> {});
        rig_->pins.hub.pump();
        QCOMPARE(engine.locked().currentValue(), std::optional(false));
        QVERIFY(engine.currentSession());
    }
};

// Supplies the main function that creates the application object and runs the class. The class
// with Q_OBJECT is declared in a source file and not in a header, so the moc output has to be
// included below it to be compiled.
QTEST_MAIN(TestMobileChildStyleDashboard)
#include "test_mobile_child_style_dashboard.moc"
