/*
 * Walks the whole program, through ProgramRig, along the roads on which sessions are shown,
 * stopped, run out, blocked and closed. What another device would do is written straight to the
 * rig's store, and the test then watches the screen, the lock, the notifications and the stored
 * documents for the effect. Time is the rig's clock: fastForward() carries the running program
 * through a span, while advancing the clock after stop() lets time pass with the program down.
 * Steps that settle later are awaited with waitFor(), not checked at once.
 */
#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query_snapshot.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp_extensions.h"
#include "host/native_names.h"
#include "hub/local_notification_service.h"
#include "model/avatar.h"
#include "model/calendar.h"
#include "model/device_usage_type.h"
#include "model/mode_rule.h"
#include "model/mode_rule_display_name.h"
#include "model/session.h"
#include "services/temporary_rule_names.h"
#include "services/time_bar_service.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "ui/setup_device/usage_type_carousel.h"
#include "widgets/navigation/desktop_router.h"

#include <QLabel>
#include <QTest>
#include <QWindow>

using namespace zentavo;

namespace {

// The family's account id of the parent's sign-up, or "".
QString familyAccount(ProgramRig& rig)
{
    // Goes from the e-mail to the identity's uid, from there to the user's document, and takes the
    // first key of its accountsMap. An absent identity, document or key each gives an empty
    // string, so callers can check one value.
    const std::optional<Identity> identity
        = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
    if (!identity)
        return {};
    const std::optional<DocumentMap> user = rig.document(QStringLiteral("users/") + identity->uid);
    return user ? user->value(QStringLiteral("accountsMap")).toMap().keys().value(0) : QString();
}

// The titles of the notifications the program asked the host to show.
QStringList notificationTitles(ProgramRig& rig)
{
    // Read from the calls the fake host recorded, in the order they came. Other channels and
    // methods are passed over.
    QStringList titles;
    for (const FakeNativeHost::RecordedCall& call : rig.host().calls()) {
        if (call.channel == NativeNames::notificationsChannel && call.method == NativeNames::showNotification)
            titles.append(call.argument.toMap().value(NativeNames::titleKey).toText());
    }
    return titles;
}

} // namespace

// From the parent's home to the family's sessions: the child's running session, opened and
// stopped. And the child's side: her session ends when her time does.
class TestSessionsRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theParentStopsTheChildsRunningSession()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        // A child at the keyboard: the parent proves it is them on the way to the home.
        QVERIFY(ProgramRoads::changeUserToParent(rig));
        // The parent's home, the switch closed; the sessions section from the side menu.
        // The change of user went back to the first route: the switch closed with it.
        QVERIFY(rig.waitFor([&rig] { return !rig.find(QStringLiteral("MobileSwitchUserView")); }, 5000));
        // The dashboard's tour, step by step to its end.
        QVERIFY(ProgramRoads::finishCoachTour(rig));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::sessions")));
        QVERIFY(rig.waitForControl(QStringLiteral("SessionsScreenMobileWeb")));
        // One program shows the child's or the parent's screens: the child now plays on another
        // PC of the family, whose session the store brings here.
        const QString child = ProgramRoads::childAvatarId(rig);
        // The same walk as familyAccount(), but with a check at each link, so that a failure tells
        // which one is absent.
        const std::optional<Identity> identity
            = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
        QVERIFY(identity);
        const std::optional<DocumentMap> user = rig.document(QStringLiteral("users/") + identity->uid);
        QVERIFY(user);
        const QString account = user->value(QStringLiteral("accountsMap")).toMap().keys().value(0);
        QVERIFY(!account.isEmpty());
        // A session ten minutes old and updated just now: 600'000 ms back matches the 600 seconds
        // online. It is not marked finished, so the section has to show it as live.
        Session::Fields fields;
        fields.avatarId = child;
        fields.deviceId = QStringLiteral("other-pc");
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs() - 600'000);
        fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
        fields.secondsOnline = 600;
        // The outcome is checked here, as a refused write would otherwise only show up later as a
        // row that does not come.
        QVERIFY(
            finish(rig.store()
                       ->doc(QStringLiteral("accounts/") + account + QStringLiteral("/sessions/elsewhere"))
                       .set(Session(QStringLiteral("elsewhere"), fields).forRequest()))
                .ok());
        // The live session sorts first.
        QVERIFY(rig.waitForControl(QStringLiteral("item_0")));
        auto* line = qobject_cast<QLabel*>(rig.find(QStringLiteral("session_status_line")));
        QVERIFY(line);
        // Taken from the same text key as the screen, so the check holds in whatever language the
        // program runs. Only the end of the line is compared, as other text may stand before it.
        const QString live = LocKey(QStringLiteral("session_status"), QStringLiteral("live")).text();
        QVERIFY2(line->text().endsWith(live), qPrintable(line->text()));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("item_0")));
        QVERIFY(rig.waitForControl(QStringLiteral("SessionDetailDialog")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("session_detail_dialog::stop_session")));
        QVERIFY(
            rig.waitFor([&rig] { return !rig.find(QStringLiteral("session_detail_dialog::stop_session")); }));
        // Searched inside the dialog, because the section behind it has a label of the same name,
        // the one read above. The list can be empty while the dialog rebuilds its content, which
        // counts as not yet.
        QVERIFY(rig.waitFor([&rig, &live] {
            const QList<QLabel*> lines = rig.find(QStringLiteral("SessionDetailDialog"))
                                             ->findChildren<QLabel*>(QStringLiteral("session_status_line"));
            return !lines.isEmpty() && !lines.last()->text().endsWith(live);
        }));
        // The screen alone could change without the stop being kept, so the stored session must
        // say finished too.
        QVERIFY(rig.document(QStringLiteral("accounts/") + account + QStringLiteral("/sessions/elsewhere"))
                    ->value(QStringLiteral("finished"))
                    .toBool());
    }

    void theChildIsWarnedAndLockedWhenHerTimeIsUpWithTheReasonOnTheLock()
    {
        // Declared before the rig, so it takes in the program's lines from the start and is still
        // there when the rig goes.
        testing::CapturedLog log;
        ProgramRig rig;
        QVERIFY(rig.start());
        // Stops short of the child's dashboard, as this test has to choose the device's usage type
        // itself.
        QVERIFY(ProgramRoads::signUpByEmail(rig) && ProgramRoads::finishWizardWithOneChild(rig));
        // This PC is the children's: it tracks their time.
        QVERIFY(rig.waitFor([&rig] { return rig.route() == DesktopRouter::setupDeviceRoute; }));
        QVERIFY(rig.type(QStringLiteral("page_device_view::device_quit_pin"), ProgramRoads::unlockPin));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_usage_next")));
        // The choice is made once the carousel has turned to the children's card.
        QVERIFY(rig.waitFor([&rig] {
            auto* carousel
                = qobject_cast<UsageTypeCarousel*>(rig.find(QStringLiteral("usage_type_carousel")));
            return carousel
                && UsageTypeCarousel::pageTypes().value(carousel->page()) == DeviceUsageType::ONLY_CHILD;
        }));
        // Lets the turn of the carousel run its full length before the choice is confirmed.
        rig.fastForward(UsageTypeCarousel::animationMs);
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::continue")));
        QVERIFY(rig.waitFor([&rig] { return rig.route() == DesktopRouter::selectUserRoute; }));
        // A parent gives Mia three minutes today, without tokens (as from a phone).
        const QString account = familyAccount(rig);
        const QString child = ProgramRoads::childAvatarId(rig);
        QVERIFY(!account.isEmpty() && !child.isEmpty());
        const QString path = QStringLiteral("accounts/") + account + QStringLiteral("/avatars/") + child;
        const std::optional<DocumentMap> stored = rig.document(path);
        QVERIFY(stored);
        // The limit of 180 seconds is the number the rest of the test counts on. The same day is
        // set for all seven weekdays, so the result does not depend on the day the clock stands
        // at.
        const Day threeMinutes(180, 180, 300);
        // Built from the stored avatar with just the allowances changed, so that writing it back
        // keeps the child's other fields.
        const Avatar mia = Avatar::fromDocumentSnapshot(child, *stored)
                               .copyWith({ .allowances = Allowances(threeMinutes, threeMinutes, threeMinutes,
                                               threeMinutes, threeMinutes, threeMinutes, threeMinutes) });
        QVERIFY(finish(rig.store()->doc(path).set(mia.forRequest())).ok());
        // Chosen after the allowances are stored, so that the child's time starts under the new
        // limit.
        QVERIFY(ProgramRoads::chooseChild(rig));
        QVERIFY(rig.waitFor(
            [&rig] { return !rig.screenLocked() && rig.find(QStringLiteral("tid_avatar_name")); }));
        // Taken once the PC is unlocked and the child's name shows, as the start for the bound on
        // the lock below.
        const qint64 startMs = rig.clock().nowMs();

        // Told before: the day's time ends soon.
        rig.fastForward(175'000);
        QVERIFY2(!rig.screenLocked(), "locked before the time was up");
        // Passed through the service's own environmentTitle(), so that the expected title has the
        // form in which the service shows it.
        const QString endsSoon
            = LocalNotificationService::environmentTitle(LocKey(QStringLiteral("service_tracking"),
                QStringLiteral("TODAY_TIME_ENDS_SOON_WARNING_notification_title"))
                                                             .text());
        QVERIFY2(notificationTitles(rig).contains(endsSoon), qPrintable(notificationTitles(rig).join(", ")));

        // Locked when the three minutes are up, not at a later tick.
        rig.fastForward(6'000);
        QVERIFY2(rig.screenLocked(), "not locked when the time was up");
        QVERIFY(rig.clock().nowMs() - startMs < 190'000);
        // The message with the child's name put in, compared below with both the lock's label and
        // the log.
        const QString why = StringExtensions::inject(
            LocKey(QStringLiteral("service_tracking"), QStringLiteral("error_out_avatar_max_time_msg"))
                .text(),
            ProgramRoads::childName);
        QVERIFY(rig.waitForControl(QStringLiteral("child_lock_notice"), 5000));
        auto* reason = qobject_cast<QLabel*>(rig.find(QStringLiteral("child_lock_notice_reason")));
        QVERIFY(reason);
        QCOMPARE(reason->text(), why);
        // Exactly once: the reason is logged when the PC locks, not again at each tick while it
        // stays locked.
        QCOMPARE(log.count(QStringLiteral("This PC is locked: ") + why), 1);

        // Charged the three minutes and nothing on tokens: no debt.
        QVERIFY(rig.waitFor([&] {
            const Outcome<QuerySnapshot> sessions
                = finish(rig.store()
                             ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/sessions"))
                             .get());
            if (!sessions.ok() || sessions.value().documents().size() != 1)
                return false;
            const DocumentSnapshot& doc = sessions.value().documents().first();
            const Session::Fields f = Session::fromDocumentSnapshot(doc.id(), doc.data()).fields();
            return f.finished && f.secondsOnline + f.secondsOffline == 180 && f.secondsOnPoints == 0
                && f.timeInTokens == 0;
        }));

        // What the child can do: another user takes over.
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("child_lock_notice::change_user")));
        QVERIFY(rig.waitForControl(QStringLiteral("MobileSwitchUserView")));
    }

    void aTemporaryBlockFromAnotherDeviceLocksThePcWhenItArrives()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        // The PC has to be unlocked first, or the lock checked below could be an earlier one and
        // prove nothing about the block.
        QVERIFY(rig.waitFor(
            [&rig] { return !rig.screenLocked() && rig.find(QStringLiteral("tid_avatar_name")); }));
        const QString account = familyAccount(rig);
        const QString child = ProgramRoads::childAvatarId(rig);
        // A parent blocks Mia for 30 minutes from a phone: the rule reaches the store.
        const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
        // 1'800'000 ms are the 30 minutes. The same moment ends both the calendar and the rule's
        // ttl.
        const Timestamp until = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs() + 1'800'000);
        // Aimed at this one child, but in all modes and on all devices, so it holds on this PC
        // without naming it. The calendar begins at the start of the day, so it already covers the
        // present moment when the rule arrives.
        const ModeRule block(ModeRule::Fields {
            .enabled = true,
            .name = TemporaryRuleNames::userBlocked,
            .ruleType = ModeRuleType::RESTRICTED,
            .priority = 1,
            .modes = { ModeRule::all },
            .avatars = { child },
            .devices = { ModeRule::all },
            .calendars = { Calendar::instanceDaily(TimestampExtensions::toDayStart(now), until) },
            .allowConcurrency = false,
            .ttl = until,
        });
        QVERIFY(finish(rig.store()
                           ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/mode_rule"))
                           .add(block.forRequest()))
                    .ok());
        // Held within a second, not at the next tick.
        rig.fastForward(1000);
        QVERIFY2(rig.screenLocked(), "the block did not lock the PC when it arrived");
        QVERIFY(rig.waitForControl(QStringLiteral("child_lock_notice"), 5000));
        auto* reason = qobject_cast<QLabel*>(rig.find(QStringLiteral("child_lock_notice_reason")));
        QVERIFY(reason);
        // The lock names the rule itself: the expected text comes from the same rule that was
        // stored, through getDisplayName().
        QCOMPARE(reason->text(), getDisplayName(block, {}));
    }

    void aSessionAnEndedProgramLeftOpenEndsAtItsNextStart()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        const QString account = familyAccount(rig);
        const QString sessions = QStringLiteral("accounts/") + account + QStringLiteral("/sessions");
        // Reads the sessions afresh at each call, so it can be polled. A failed read gives an
        // empty list, which the conditions below take as not yet.
        const auto stored = [&rig, &sessions]() {
            QList<Session> found;
            const Outcome<QuerySnapshot> all = finish(rig.store()->collection(sessions).get());
            if (all.ok()) {
                for (const DocumentSnapshot& doc : all.value().documents())
                    found.append(Session::fromDocumentSnapshot(doc.id(), doc.data()));
            }
            return found;
        };
        rig.fastForward(45'000);
        // After 45 seconds at least 40 must be in the store. The gap allows for seconds counted
        // but not yet written.
        QVERIFY(rig.waitFor(
            [&] { return stored().size() == 1 && TimeBarService::usedSeconds(stored().first()) >= 40; }));
        // A copy of the session as the store had it before the end, to compare with after the
        // restart. It must still be open here, or finding it finished later would prove nothing.
        const Session left = stored().first();
        QVERIFY(!left.fields().finished);
        // The program ends without stopping its session, as when it crashes or is killed.
        rig.stop();
        // Two minutes with the program down. Had the next start closed the session with the time
        // of that moment, these 120 seconds would show in its used time or its last update.
        rig.clock().advance(120'000);

        QVERIFY(rig.start());
        // The new start opens a session of its own beside the old one, so two are expected.
        QVERIFY(rig.waitFor([&] { return stored().size() == 2; }));
        // Awaited apart from the count, as the old session may be closed after the new one is
        // stored. A list without the old session gives false and is read again.
        QVERIFY(rig.waitFor([&] {
            for (const Session& session : stored()) {
                if (session.id() == left.id())
                    return session.fields().finished;
            }
            return false;
        }));
        // Ended as it was at its last tick: its time and its last update stay.
        for (const Session& session : stored()) {
            if (session.id() == left.id()) {
                QCOMPARE(TimeBarService::usedSeconds(session), TimeBarService::usedSeconds(left));
                QCOMPARE(session.fields().updatedAt, left.fields().updatedAt);
            } else {
                // The clean-up may touch only the session left behind, not the one now running.
                QVERIFY(!session.fields().finished);
            }
        }
    }

    // A session's details close with their close control and with Escape, back to the
    // section, whose rows open them again.
    void aSessionsDetailsCloseWithTheirButtonAndWithEscape()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::sessions")));
        QVERIFY(rig.waitForControl(QStringLiteral("SessionsScreenMobileWeb")));
        const std::optional<Identity> identity
            = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
        QVERIFY(identity);
        const QString account = rig.document(QStringLiteral("users/") + identity->uid)
                                    ->value(QStringLiteral("accountsMap"))
                                    .toMap()
                                    .keys()
                                    .value(0);
        // Ran from ten to five minutes ago: 600'000 less 300'000 ms are the 300 seconds online.
        // Being finished, it stays as written while the dialog is opened and closed.
        Session::Fields fields;
        fields.avatarId = ProgramRoads::childAvatarId(rig);
        fields.deviceId = QStringLiteral("other-pc");
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs() - 600'000);
        fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs() - 300'000);
        fields.secondsOnline = 300;
        fields.finished = true;
        QVERIFY(finish(rig.store()
                           ->doc(QStringLiteral("accounts/") + account + QStringLiteral("/sessions/earlier"))
                           .set(Session(QStringLiteral("earlier"), fields).forRequest()))
                    .ok());
        QVERIFY(rig.waitForControl(QStringLiteral("item_0")));
        // The close control first, then Escape. The second round opens the same row again, which
        // also proves that the first close left the section usable.
        for (const bool withEscape : { false, true }) {
            QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("item_0")));
            QVERIFY(rig.waitForControl(QStringLiteral("SessionDetailDialog")));
            QVERIFY(rig.waitForControl(QStringLiteral("session_detail_title")));
            // Lists what is cut off in the open dialog. The entries become the failure's message,
            // one to a line.
            const QStringList cut = rig.cutOffInDialogs();
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
            if (withEscape) {
                QWidget* dialog = rig.find(QStringLiteral("SessionDetailDialog"));
                // Sent to the native window and not to a widget, so the key takes the way a real
                // key press takes to whatever holds the focus.
                QTest::keyClick(dialog->window()->windowHandle(), Qt::Key_Escape);
            } else {
                QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_close")));
            }
            QVERIFY2(rig.waitFor([&rig] { return rig.dialogsShown() == 0; }, 5'000),
                withEscape ? "still open after Escape" : "still open after its close control");
            // Closing the details must lead back to the section, not out of it.
            QVERIFY(rig.find(QStringLiteral("SessionsScreenMobileWeb")));
        }
    }
};

QTEST_MAIN(TestSessionsRoad)
#include "test_sessions_road.moc"
