/*
 * Drives the sheet for switching modes from start to finish: values are put on the hub's streams,
 * the sheet is opened, and its list, selection, texts and written commands are checked. init
 * builds a fresh rig and services, family() fills the streams, and then a test opens the sheet
 * either straight on the page or as a modal sheet when it needs to know that it closed. Commands
 * are read back from the store, so they show what was really written. Work in the sheet finishes
 * later, so the tests wait with advanceUntil before they look.
 */
#include "cloud/fault_injector.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/action.h"
#include "model/activity_reward.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/time_slot.h"
#include "services/action_service.h"
#include "services/mode_rule_service.h"
#include "services/profile_service.h"
#include "services/time_bar_service.h"
#include "support/widgets/pin_services_rig.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/mode/mode_selector_row_widget.h"
#include "widgets/mode/switch_profile_services.h"
#include "widgets/mode/switch_profile_view.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

const QString pc = QStringLiteral("pc");

// Looks the key up among the switch_mode texts, so expectations follow the translations.
QString modeText(const char* key)
{
    return LocKey(QStringLiteral("switch_mode"), QString::fromLatin1(key)).text();
}

// now spans 00:00 to 23:59 and later spans 23:30 to 23:59, so "later" holds only while the rig's
// clock is before 23:30.
enum class Slot { now, later };

Profile mode(const QString& id, const QString& name, Slot slot = Slot::now)
{
    Profile::Fields fields;
    fields.name = name;
    // Linked to both the child and the parent, so the same modes can be offered to either.
    fields.linkedSmartIds
        = { QStringLiteral("avat_") + PinFamily::kid, QStringLiteral("avat_") + PinFamily::parent };
    // All seven weekdays, so the rig's date does not matter. The end is the second argument and
    // the start the last.
    fields.timeSlots = { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" },
        QStringLiteral("23:59:00"), QStringLiteral("default"),
        slot == Slot::now ? QStringLiteral("00:00:00") : QStringLiteral("23:30:00")) };
    return Profile(id, fields);
}

// Makes a session of the child; a test that needs one for somebody else has to replace avatarId.
Session session(const QString& id, const QString& modeId, const QString& device, bool finished,
    double seconds = 60, qint64 updatedSeconds = 0)
{
    Session::Fields fields;
    fields.avatarId = PinFamily::kid;
    fields.deviceId = device;
    fields.profileId = modeId;
    fields.finished = finished;
    fields.secondsOnline = seconds;
    // One minute before the rig's default time, moved on by updatedSeconds: 30 would give half a
    // minute before. It counts from the default time, not from a clock that a test has moved.
    fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(
        PinServicesRig::defaultNowMs - 60'000 + updatedSeconds * 1000);
    fields.createdAt = fields.updatedAt;
    return Session(id, fields);
}

} // namespace

// Lets the lists travel through QTest's data columns.
Q_DECLARE_METATYPE(QList<Profile>)
Q_DECLARE_METATYPE(QList<Session>)

// The mode switch sheet over the hub's streams, filled by the test: a parent and a child, this
// PC "pc" and another device, modes open now or only later today. Commands go to the store.
class TestSwitchProfileView : public QObject {
    Q_OBJECT

    std::unique_ptr<PinServicesRig> rig_;
    // Handed to services_ by reference in init, and released after it in cleanup.
    std::unique_ptr<TimeBarService> timeBar_;
    std::unique_ptr<SwitchProfileServices> services_;

    HubStreams& streams() { return rig_->hub.hub->streams(); }

    void family(const QList<Profile>& modes, const QList<Session>& sessions = {})
    {
        // Tests call family() before they open the sheet. The empty balances and rules are added
        // as well, since an empty value differs from a stream that has had none. The modes go
        // last, once the values they are judged by are in place.
        streams().listOfAvatars.add(QList<Avatar> { PinFamily::parentAvatar(), PinFamily::kidAvatar() });
        streams().avatarsBalances.add(QHash<QString, ActivityReward> {});
        streams().listOfDevices.add(QList<Device> {
            PinFamily::pcRecord(), Device(QStringLiteral("tablet"), QStringLiteral("Tablet")) });
        streams().listOfModeRules.add(QList<ModeRule> {});
        streams().listOfTodaysAccountSessions.add(sessions);
        streams().listOfProfiles.add(modes);
    }

    SwitchProfileView* open(MobileSwitchProfileArgs args)
    {
        // Sits on the page without a modal sheet around it, which suits tests that do not care
        // about closing.
        auto* sheet = new SwitchProfileView(std::move(args), services_.get(), rig_->window->page());
        sheet->resize(600, 700);
        sheet->show();
        testing::WidgetTestWindow::settle();
        testing::WidgetTestWindow::settle();
        return sheet;
    }

    static MobileSwitchProfileArgs forKid(bool viewOnly = false, std::optional<QString> device = pc)
    {
        // The child picks for itself: the avatar to switch and the current avatar are the same.
        // deviceId is the device to switch and currentDeviceId the one in use, so a test can part
        // the two.
        return MobileSwitchProfileArgs { .showClose = true,
            .avatarId = PinFamily::kid,
            .deviceId = std::move(device),
            .currentAvatarId = PinFamily::kid,
            .currentDeviceId = pc,
            .viewOnly = viewOnly };
    }

    static QStringList order(const SwitchProfileView* sheet)
    {
        QStringList names;
        // Gives an empty list while the allowances have no value yet, so callers wait for the
        // value first.
        for (const ModeAllowance& allowance : sheet->allowances().value_or(QList<ModeAllowance>()))
            names.append(allowance.profile().name());
        return names;
    }

    QList<Action> commands()
    {
        QList<Action> list;
        // Reads the account's actions straight from the store. A command that the sheet only
        // claims to have sent does not appear.
        for (const DocumentSnapshot& document : rig_->hub.store.readAll(
                 QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/actions")))
            list.append(Action::fromDocumentSnapshot(document.id(), document.data()));
        return list;
    }

    QStringList toasts() const
    {
        QStringList texts;
        // Searches the whole window and not the sheet, so a toast is found even after the sheet
        // has closed.
        for (DismissibleToast* toast : rig_->window->window()->findChildren<DismissibleToast*>())
            texts.append(toast->text());
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        // QTest runs init before each test function and each data row, so no stream value or
        // command carries over from one case to the next.
        rig_ = std::make_unique<PinServicesRig>();
        rig_->putFamily();
        rig_->startHub();
        rig_->holder().publishAccountId(PinFamily::account);
        rig_->holder().publishDeviceId(pc);
        // The hub's own lists settle first; the test's values follow.
        rig_->advanceUntil([&] { return streams().listOfAvatars.currentValue().has_value(); });
        timeBar_ = std::make_unique<TimeBarService>(rig_->time());
        HubServicesRig& h = rig_->hub;
        services_ = std::make_unique<SwitchProfileServices>(SwitchProfileServices {
            .holder = *h.holder,
            .hub = *h.hub,
            .profiles = *h.profiles,
            .modeRules = *h.modeRules,
            .actions = *h.actions,
            .timeBar = *timeBar_,
            .time = rig_->time(),
            .log = LogService::instance(),
        });
    }

    void cleanup()
    {
        // The rig goes first, taking its window and any sheet still open there with it; those
        // sheets were given a pointer to services_.
        rig_.reset();
        services_.reset();
        timeBar_.reset();
    }

    void theListIsOrderedByFourKeys_data()
    {
        // "lastStarts" holds entries of the form mode:hour, such as b:11 for mode b started at
        // 11:00 today. The cases take the keys by rank: running, slot open now, latest start, then
        // name from Z to A.
        QTest::addColumn<QList<Profile>>("modes");
        QTest::addColumn<QList<Session>>("sessions");
        QTest::addColumn<QStringList>("lastStarts");
        QTest::addColumn<QStringList>("order");

        // Chess opens only later, yet it leads because it is running. Books and Art tie on slot
        // and start, so the name decides, Z before A.
        QTest::newRow("the running mode first")
            << QList<Profile> { mode("a", "Art"), mode("b", "Books"), mode("c", "Chess", Slot::later) }
            << QList<Session> { session("s1", "c", pc, false) } << QStringList()
            << QStringList { "Chess", "Books", "Art" };
        // By name alone Zoo would come first; the open slot outranks the name.
        QTest::newRow("a slot now before a slot later")
            << QList<Profile> { mode("a", "Art"), mode("z", "Zoo", Slot::later) } << QList<Session>()
            << QStringList() << QStringList { "Art", "Zoo" };
        // All three slots are open, so 11:00 beats 10:00, and Chess, with no start today, comes
        // last although its name would put it first.
        QTest::newRow("the latest start today first")
            << QList<Profile> { mode("a", "Art"), mode("b", "Books"), mode("c", "Chess") } << QList<Session>()
            << QStringList { "a:10", "b:11" } << QStringList { "Books", "Art", "Chess" };
        QTest::newRow("equal slots, no session: Z before A")
            << QList<Profile> { mode("a", "Alpha"), mode("g", "Gamma"), mode("b", "Beta") }
            << QList<Session>() << QStringList() << QStringList { "Gamma", "Beta", "Alpha" };
    }

    void theListIsOrderedByFourKeys()
    {
        QFETCH(QList<Profile>, modes);
        QFETCH(QList<Session>, sessions);
        QFETCH(QStringList, lastStarts);
        QFETCH(QStringList, order);
        HubStreams::LastSessionByMode starts;
        for (const QString& entry : lastStarts) {
            // For "a:10" the part before the colon is the mode and the part after it gives 10 *
            // 3600 = 36000 seconds from the start of the day. The key pairs the child with the
            // mode.
            const QDateTime day = rig_->time().nowAtDayStart();
            starts.insert(Pair<QString, QString>(PinFamily::kid, entry.section(u':', 0, 0)),
                day.addSecs(entry.section(u':', 1, 1).toInt() * 3600));
        }
        streams().lastSessionByAvatarAndMode.add(starts);
        family(modes, sessions);
        // View only, so that opening the sheet neither chooses nor applies a mode while the order
        // is being checked.
        SwitchProfileView* sheet = open(forKid(true));
        QVERIFY(rig_->advanceUntil([&] { return sheet->allowances().has_value(); }));
        // Qualified because the fetched variable "order" hides the method of the same name here.
        QCOMPARE(TestSwitchProfileView::order(sheet), order);
    }

    void theCurrentModeIsTheRunningOneOnTheDevice_data()
    {
        QTest::addColumn<QList<Session>>("sessions");
        QTest::addColumn<QString>("current");
        // The other two rows each change one thing from this one, the finished flag or the device,
        // and either is enough to leave no current mode.
        QTest::newRow("running here") << QList<Session> { session("s1", "b", pc, false) } << "b";
        QTest::newRow("finished here") << QList<Session> { session("s1", "b", pc, true) } << "";
        QTest::newRow("running elsewhere") << QList<Session> { session("s1", "b", "tablet", false) } << "";
    }

    void theCurrentModeIsTheRunningOneOnTheDevice()
    {
        QFETCH(QList<Session>, sessions);
        QFETCH(QString, current);
        family({ mode("a", "Art"), mode("b", "Books") }, sessions);
        SwitchProfileView* sheet = open(forKid());
        QVERIFY(rig_->advanceUntil([&] { return sheet->allowances().has_value(); }));
        // An empty string stands for no mode on both sides. The running mode is also the one
        // selected at the start.
        QCOMPARE(sheet->currentModeId().value_or(QString()), current);
        QCOMPARE(sheet->selectedModeId().value_or(QString()), current);
        if (!current.isEmpty())
            QCOMPARE(order(sheet).first(), QStringLiteral("Books"));
    }

    void theOnlyModeIsChosenOrAppliedAtOnce_data()
    {
        // With a single mode, a parent with nothing running has it applied at once; the child, and
        // a parent with a mode running, get it selected only. View only does neither.
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("viewOnly");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("selected");
        QTest::newRow("parent, nothing running") << PinFamily::parent << false << false << true << "a";
        QTest::newRow("child") << PinFamily::kid << false << false << false << "a";
        QTest::newRow("view only") << PinFamily::kid << true << false << false << "";
        QTest::newRow("a mode running") << PinFamily::parent << false << true << false << "a";
    }

    void theOnlyModeIsChosenOrAppliedAtOnce()
    {
        QFETCH(QString, who);
        QFETCH(bool, viewOnly);
        QFETCH(bool, running);
        QFETCH(bool, applied);
        QFETCH(QString, selected);
        Session mine = session("s1", "a", pc, false);
        if (running) {
            // session() makes the child's session, so its avatar is replaced to have the mode
            // running for the person under test.
            Session::Fields fields = mine.fields();
            fields.avatarId = who;
            mine = Session(mine.id(), fields);
        }
        family({ mode("a", "Art") }, running ? QList<Session> { mine } : QList<Session> {});
        MobileSwitchProfileArgs args = forKid(viewOnly);
        // Both ids are the same, so each person switches their own mode.
        args.avatarId = who;
        args.currentAvatarId = who;
        auto* sheet = new SwitchProfileView(args, services_.get());
        // Kept alive by the continuation: the sheet may close after this row has ended.
        auto closed = std::make_shared<bool>(false);
        WidgetExtension::showInModalBottomSheet(rig_->window->page(), sheet)
            .then([closed](std::optional<QVariant>) { *closed = true; });
        // The sheet may apply the mode, close and be deleted before its allowances are ever seen,
        // so the wait ends on either event and checks the pointer before using it.
        QPointer<SwitchProfileView> alive(sheet);
        QVERIFY(rig_->advanceUntil([&] { return !alive || alive->allowances().has_value(); }));
        if (applied) {
            // The command is counted only once the sheet has closed, as it is written along the
            // way.
            QVERIFY(rig_->advanceUntil([&] { return *closed; }));
            QCOMPARE(commands().size(), 1);
            QVERIFY(toasts().contains(
                StringExtensions::inject(modeText("auto_applying_mode_toast"), QStringLiteral("Art"))));
            // The sheet may be gone by now, and what follows uses it.
            return;
        }
        testing::WidgetTestWindow::settle();
        QVERIFY(alive);
        QCOMPARE(alive->selectedModeId().value_or(QString()), selected);
        QVERIFY(commands().isEmpty());
        if (viewOnly) {
            QVERIFY(!alive->applyButton());
            // Without an apply button a tap on the card must not select the mode either.
            testing::WidgetTestWindow::click(alive->findChild<ModeSelectorRowWidget*>());
            QVERIFY(!alive->selectedModeId());
        } else {
            QVERIFY(alive->applyButton()->isEnabled());
        }
    }

    void applyWithoutWhatItNeedsSendsNothing_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("no device id") << "device";
        QTest::newRow("unknown avatar") << "avatar";
        QTest::newRow("vanished mode") << "mode";
        QTest::newRow("write fails") << "write";
    }

    void applyWithoutWhatItNeedsSendsNothing()
    {
        QFETCH(QString, missing);
        // Two modes, so the sheet does not pick one by itself and the tap below is the only
        // attempt.
        family({ mode("a", "Art"), mode("b", "Books") });
        MobileSwitchProfileArgs args
            = forKid(false, missing == QLatin1String("device") ? std::nullopt : std::optional<QString>(pc));
        if (missing == QLatin1String("avatar"))
            args.avatarId = QStringLiteral("nobody");
        auto* sheet = new SwitchProfileView(args, services_.get());
        auto closed = std::make_shared<bool>(false);
        WidgetExtension::showInModalBottomSheet(rig_->window->page(), sheet)
            .then([closed](std::optional<QVariant>) { *closed = true; });
        testing::WidgetTestWindow::settle();
        testing::WidgetTestWindow::settle();
        // Set after the sheet has settled and right before the tap, because it makes just the next
        // write to the actions fail.
        if (missing == QLatin1String("write"))
            rig_->hub.store.store->faults().failNext(FaultInjector::Operation::Write,
                QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/actions"), "unavailable");
        // The id "gone" is in no list, as if the mode had been removed while the sheet was open.
        const QString modeId
            = missing == QLatin1String("mode") ? QStringLiteral("gone") : QStringLiteral("a");
        const Outcome<void> applied = StoreFixture::await(sheet->onTapMode(modeId));
        // Whatever is missing, the call reports a failure, the sheet stays open, the applying
        // state ends so that another try is possible, and nothing is stored.
        QVERIFY(!applied.ok());
        testing::WidgetTestWindow::settle();
        QVERIFY(!*closed);
        QVERIFY(!sheet->isApplying());
        QVERIFY(commands().isEmpty());
        if (missing == QLatin1String("write"))
            QVERIFY(toasts().contains(modeText("mode_change_not_sent")));
    }

    void applyWritesOneCommandAndCloses()
    {
        family({ mode("a", "Art"), mode("b", "Books") });
        // The selected avatar is the one the command is sent for, so userId below is the parent's
        // user and not the child's.
        streams().selectedAvatar.add(PinFamily::parentAvatar());
        MobileSwitchProfileArgs args = forKid();
        args.currentAvatarId = PinFamily::parent;
        // Switching the tablet from this PC keeps the two device fields of the command apart:
        // deviceId is the sender, pc, and targetDeviceId is the tablet.
        args.deviceId = QStringLiteral("tablet");
        auto* sheet = new SwitchProfileView(args, services_.get());
        auto closed = std::make_shared<bool>(false);
        WidgetExtension::showInModalBottomSheet(rig_->window->page(), sheet)
            .then([closed](std::optional<QVariant>) { *closed = true; });
        QVERIFY(rig_->advanceUntil([&] { return sheet->applyButton(); }));
        // With two modes and none running nothing is selected yet, so there is nothing to apply,
        // while dismissing works from the start.
        QVERIFY(!sheet->applyButton()->isEnabled());
        QVERIFY(sheet->dismissButton()->isEnabled());
        sheet->selectMode(QStringLiteral("b"));
        // Asks the sheet for its button on every pass and checks for null, so the test does not
        // rely on a button kept from before the selection.
        QVERIFY(
            rig_->advanceUntil([&] { return sheet->applyButton() && sheet->applyButton()->isEnabled(); }));
        testing::WidgetTestWindow::click(sheet->applyButton());
        QVERIFY(rig_->advanceUntil([&] { return *closed; }));
        const QList<Action> written = commands();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.first().userId(), PinFamily::parentUser);
        QCOMPARE(written.first().deviceId(), pc);
        QCOMPARE(written.first().targetDeviceId(), QStringLiteral("tablet"));
        QCOMPARE(written.first().payload().toMap().value("targetModeId").toText(), QStringLiteral("b"));
    }

    // A parent's web console selects nobody and is no device: the person signed in sends it.
    void aConsoleSendsInTheNameOfItsSignedInParent()
    {
        family({ mode("a", "Art"), mode("b", "Books") });
        // No avatar is put on selectedAvatar in this test, so the signed-in user is the one left
        // to name in the command.
        services_->holder.publishAuthUid(PinFamily::parentUser);
        MobileSwitchProfileArgs args = forKid();
        args.currentDeviceId = QString();
        args.deviceId = QStringLiteral("tablet");
        auto* sheet = new SwitchProfileView(args, services_.get());
        WidgetExtension::showInModalBottomSheet(rig_->window->page(), sheet);
        QVERIFY(rig_->advanceUntil([&] { return sheet->allowances().has_value(); }));
        QVERIFY(StoreFixture::await(sheet->onTapMode(QStringLiteral("b"))).ok());
        const QList<Action> written = commands();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.first().userId(), PinFamily::parentUser);
        // value_or accepts a device id that is unset as well as one that is empty.
        QCOMPARE(written.first().deviceId().value_or(QString()), QString());
    }

    void usedTodayCutsEachSessionToWholeSeconds()
    {
        // Each session is cut before adding: 1 + 2 = 3. Adding first would give 4.3 and so 4, and
        // rounding each would give 2 + 3 = 5. Sessions from both devices count.
        family({ mode("a", "Art") },
            { session("s1", "a", pc, true, 1.6), session("s2", "a", "tablet", true, 2.7) });
        SwitchProfileView* sheet = open(forKid());
        QVERIFY(rig_->advanceUntil([&] { return sheet->allowances().has_value(); }));
        QCOMPARE(sheet->usedToday(), qint64(3));
    }

    void titlesAndEmptyTexts_data()
    {
        QTest::addColumn<bool>("parentViewer");
        QTest::addColumn<bool>("forSelf");
        QTest::addColumn<bool>("viewOnly");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        // The hint follows who is looking, parent or child. The title changes with the viewer too,
        // and with view only, where it contains the child's name.
        QTest::newRow("child for itself") << false << true << false << modeText("choose_mode_mobile")
                                          << modeText("no_modes_available_for_you_kid");
        QTest::newRow("parent for a child") << true << false << false << modeText("select_mode_for_mobile")
                                            << modeText("no_modes_available_for_you_parent");
        QTest::newRow("parent looking")
            << true << false << true
            << StringExtensions::inject(modeText("view_only_overlay_title"), PinFamily::kidAvatar().name())
            << modeText("no_modes_available_for_you_parent");
    }

    void titlesAndEmptyTexts()
    {
        QFETCH(bool, parentViewer);
        QFETCH(bool, forSelf);
        QFETCH(bool, viewOnly);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        // Set before the sheet opens, and apart from currentAvatarId: the one says that the viewer
        // is a parent, the other whom the sheet is opened by.
        rig_->holder().isManager().add(parentViewer);
        // No modes at all, which is what brings out the empty title and hint.
        family({});
        MobileSwitchProfileArgs args = forKid(viewOnly);
        if (!forSelf)
            args.currentAvatarId = PinFamily::parent;
        SwitchProfileView* sheet = open(args);
        QVERIFY(rig_->advanceUntil([&] { return sheet->allowances().has_value(); }));
        testing::WidgetTestWindow::settle();
        QCOMPARE(sheet->title(), title);
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("switch_profile_title"))->text(), title);
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("switch_profile_empty_title"))->text(),
            modeText("no_modes_available_for_you"));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("switch_profile_empty_hint"))->text(), hint);
        // The time used today appears only when the sheet is for the viewer's own avatar.
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("switch_profile_used_today")) != nullptr, forSelf);
    }

    void closingRemovesEveryListener()
    {
        family({ mode("a", "Art") });
        // Counted after the streams are filled and before the sheet exists, so listeners that were
        // there already do not disturb the comparison.
        const int before = streams().listOfAvatars.listenerCount();
        SwitchProfileView* sheet = open(forKid());
        QCOMPARE(streams().listOfAvatars.listenerCount(), before + 1);
        QCOMPARE(streams().listOfModeRules.listenerCount() > 0, true);
        // Deleted directly, not through deleteLater, so the listeners have to be gone by the very
        // next line without the event loop running.
        delete sheet;
        QCOMPARE(streams().listOfAvatars.listenerCount(), before);
    }
};

QTEST_MAIN(TestSwitchProfileView)
#include "test_switch_profile_view.moc"
