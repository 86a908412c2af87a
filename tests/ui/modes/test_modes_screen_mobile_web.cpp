/*
 * Runs the modes table against a rig with a stored account, a hand-driven clock, recorded toasts
 * and recorded page openings. Each test may first put modes into the account, then calls open(),
 * which returns once the table has a row for every listed mode. From there the tests read labels
 * by their ids, flip switches, or go through the dialogs for a new mode. Results are checked in
 * the stored documents as well as on the screen, since a switch can look right while the write is
 * wrong.
 */
#include "cloud/fault_injector.h"
#include "foundation/app_constants.h"
#include "foundation/int_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/modes_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/modes/create_mode_dialog.h"
#include "ui/modes/last_available_mode_check_dialog.h"
#include "ui/modes/mode_dialog.h"
#include "ui/modes/modes_screen_mobile_web.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

QString labelOf(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// The modes table: what each row shows, what its switch writes and asks, and adding a mode.
class TestModesScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;
    // A plain pointer to the widget handed to the rig in open(); cleanup() clears it before the
    // rig goes.
    ModesScreenMobileWeb* screen_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    void open()
    {
        screen_ = new ModesScreenMobileWeb(*rig_->services);
        rig_->screen.show(screen_, 1200);
        // The rows are unset until the first load, so they are tested before their size is.
        // Comparing with the hub's own list means that modes put in before open() are waited for
        // too.
        QVERIFY(rig_->settle([this] {
            const auto& rows = screen_->table()->state().rows();
            return rows && rows->size() == rig_->screen.hub().streams().listOfProfiles.currentValue()->size();
        }));
        WidgetTestWindow::settle();
    }
    // Looks the dialog up afresh at each call and gives null while none is open, so tests use it
    // both to wait for the dialog and to prove its absence.
    LastAvailableModeCheckDialog* check()
    {
        return find<LastAvailableModeCheckDialog>(QStringLiteral("LastAvailableModeCheckDialog"));
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<ModesRig>(); }
    void cleanup()
    {
        screen_ = nullptr;
        rig_.reset();
    }

    // The details column: the first app flag that holds names the rule; the limit line needs a
    // multiplier other than 0 and a limit; the multiplier label compares exactly.
    void detailsFollowTheMode_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("limitLine");
        QTest::addColumn<QString>("multiplierKey");
        // Both simple flags are set and the restricting one wins. The flags are listed in the
        // opposite order to show that their place in the row does not matter.
        QTest::newRow("block some before allow")
            << QStringList { "simpleAllowApps", "simpleRestrictApps" } << 1.0 << true
            << "block_some_apps_title" << true << "mult_1";
        QTest::newRow("allow some before categories")
            << QStringList { "restrictApps", "simpleAllowApps" } << 0.5 << true << "allow_some_apps_title"
            << true << "mult_05";
        // No limits are set here, so the limit line is missing although the multiplier is 2. That
        // multiplier has no label of its own and falls to mult_x.
        QTest::newRow("restrict before allow") << QStringList { "allowApps", "restrictApps" } << 2.0 << false
                                               << "restrict_apps_title" << false << "mult_x";
        // 1.5 lies between values and is not rounded to 1 or 2: anything but an exact match gets
        // mult_x.
        QTest::newRow("allow categories")
            << QStringList { "allowApps" } << 1.5 << true << "allow_apps_title" << true << "mult_x";
        // The mirror case: a limit is set, but the multiplier of 0 alone hides its line.
        QTest::newRow("multiplier 0 hides the limit")
            << QStringList {} << 0.0 << true << "all_allowed_title" << false << "mult_0";
    }
    void detailsFollowTheMode()
    {
        QFETCH(QStringList, flags);
        QFETCH(double, multiplier);
        QFETCH(bool, limited);
        QFETCH(QString, rule);
        QFETCH(bool, limitLine);
        QFETCH(QString, multiplierKey);
        // Starts from a complete mode of the rig and changes just the fields under test, so the
        // rest of the row stays ordinary.
        Profile::Fields fields
            = ModesRig::mode(QStringLiteral("m-probe"), QStringLiteral("Probe"), {}).fields();
        fields.simpleRestrictApps = flags.contains(QStringLiteral("simpleRestrictApps"));
        fields.simpleAllowApps = flags.contains(QStringLiteral("simpleAllowApps"));
        fields.restrictApps = flags.contains(QStringLiteral("restrictApps"));
        fields.allowApps = flags.contains(QStringLiteral("allowApps"));
        fields.multiplier = multiplier;
        // All seven days carry the same limit, so the value shown does not depend on the weekday.
        // 5400 seconds are 1 hour 30 minutes.
        if (limited)
            fields.allowances = Allowances(Day(5400, 86400, 900), Day(5400, 86400, 900),
                Day(5400, 86400, 900), Day(5400, 86400, 900), Day(5400, 86400, 900), Day(5400, 86400, 900),
                Day(5400, 86400, 900));
        rig_->putMode(Profile(QStringLiteral("m-probe"), fields));
        open();
        QCOMPARE(labelOf(find(QStringLiteral("tid_mode_Probe_apps_manage_mode"))),
            QStringLiteral("mode_apps::") + rule);
        // The whole line must be absent when there is no limit to show, not merely empty, so the
        // widget itself is looked for.
        QCOMPARE(find(QStringLiteral("tid_mode_Probe_daily_limit")) != nullptr, limitLine);
        if (limitLine)
            QCOMPARE(labelOf(find(QStringLiteral("tid_mode_Probe_daily_limit_value"))),
                IntExtensions::formatSecondsToHm(5400));
        QCOMPARE(labelOf(find(QStringLiteral("tid_mode_Probe_multiplier_value"))),
            QStringLiteral("multiplier_field::") + multiplierKey);
    }

    // Today is a Friday: School has a slot, Evening none.
    void todaysAccessTime()
    {
        open();
        // The day names are counted from Monday at 0, which puts Friday at 4.
        const QString heading
            = AppConstants::DAYS_FULL_MODES().at(4) + QStringLiteral(" (date_selection_type::today):");
        QCOMPARE(labelOf(find(QStringLiteral("tid_mode_School_access_time"))), heading);
        QVERIFY(!labelOf(find(QStringLiteral("tid_mode_School_access_time_value"))).isEmpty());
        QCOMPARE(labelOf(find(QStringLiteral("tid_mode_Evening_access_time"))), heading);
        // Evening's default slot covers every day; without one the line is empty.
        rig_->putMode(
            rig_->listed(ModesRig::evening)->copyWith(Profile::Changes { .timeSlots = QList<TimeSlot> {} }));
        QVERIFY(rig_->settle([this] {
            return labelOf(find(QStringLiteral("tid_mode_Evening_access_time_value"))).isEmpty();
        }));
    }

    // Users are the avatars linked by "avat_" ids; a mode linked to the whole account lists none.
    void usersAreTheLinkedAvatars()
    {
        // The link names the account and not an avatar, so the row finds no "avat_" id and its
        // list stays empty.
        rig_->putMode(ModesRig::mode(QStringLiteral("m-family"), QStringLiteral("Family"),
            { QStringLiteral("acc_") + PinFamily::account }));
        open();
        QCOMPARE(
            find(QStringLiteral("tid_mode_Family"))->findChild<AvatarsTextWidget*>()->avatars().size(), 0);
        const QList<Avatar> games
            = find(QStringLiteral("tid_mode_Games"))->findChild<AvatarsTextWidget*>()->avatars();
        QCOMPARE(games.size(), 1);
        QCOMPARE(games.first().id(), PinFamily::secondKid);
    }

    // Turning a mode on writes "blocked" alone, at once: what another device wrote a moment
    // before, not yet seen here, stays.
    void switchingOnWritesOnlyBlocked()
    {
        // The mode is blocked before the screen opens, so its switch starts off: the switch shows
        // the reverse of "blocked".
        rig_->putMode(rig_->listed(ModesRig::evening)->copyWith(Profile::Changes { .blocked = true }));
        open();
        // Set after open(), so the first load is not held up. From here on the screen still works
        // with the older copy of the mode.
        rig_->screen.faults().setDeliveryDelay(2'000);
        // Plays the other device: the stored document is copied, one flag is added, and the whole
        // is put back.
        DocumentMap meanwhile = *rig_->stored(ModesRig::evening);
        meanwhile.insert(QStringLiteral("simpleAllowApps"), true);
        rig_->screen.putInAccount(QStringLiteral("profiles/") + ModesRig::evening, meanwhile);
        auto* toggle = find<SwitchField>(QStringLiteral("tid_mode_Evening_switcher"));
        QVERIFY(toggle && !toggle->value());
        // The next check runs straight after the toggle, without settling: switching on asks
        // nothing.
        toggle->toggle();
        QVERIFY(!check());
        QVERIFY(
            rig_->screen.advanceUntil([this] { return !rig_->storedMode(ModesRig::evening)->blocked(); }));
        // The screen's own copy lacks this flag, so writing the whole mode back from it would have
        // wiped the flag out.
        QVERIFY(rig_->storedMode(ModesRig::evening)->fields().simpleAllowApps);
        QVERIFY(rig_->stored(ModesRig::evening)->contains(QStringLiteral("updatedAt")));
        QVERIFY(rig_->screen.toasts.shown.isEmpty());
    }

    // Turning off the first child's only mode asks; cancelling keeps the mode on.
    void switchingOffTheOnlyModeAsks()
    {
        open();
        auto* toggle = find<SwitchField>(QStringLiteral("tid_mode_School_switcher"));
        toggle->toggle();
        // The dialog appears before its confirmation part does, so both are waited for;
        // cancelButton() is reached through the latter.
        QVERIFY(rig_->settle([this] { return check() && check()->confirmation(); }));
        QCOMPARE(check()->affected().size(), 1);
        WidgetTestWindow::click(check()->confirmation()->cancelButton());
        QVERIFY(rig_->settle([this] { return !check(); }));
        // Lets a write that was sent by mistake arrive before the stored mode is checked. The
        // switch must also be back on, having been flipped by the toggle above.
        rig_->screen.pins.hub.pump();
        QVERIFY(toggle->value());
        QVERIFY(!rig_->storedMode(ModesRig::school)->blocked());
    }

    // Games is linked to the second child, yet turning it off goes through without the dialog. The
    // absence of the dialog is checked after the write has landed, when it would have had time to
    // open.
    void switchingOffWithNobodyAffectedWritesAtOnce()
    {
        open();
        find<SwitchField>(QStringLiteral("tid_mode_Games_switcher"))->toggle();
        QVERIFY(rig_->settle([this] { return rig_->storedMode(ModesRig::games)->blocked(); }));
        QVERIFY(!check());
    }

    void aFailedSwitchShowsTheError()
    {
        open();
        // Fails one write, on the path of Games alone, and must be set before the toggle that
        // starts it.
        rig_->screen.faults().failNext(FaultInjector::Operation::Write,
            FeatureScreenRig::accountPath(QStringLiteral("profiles/") + ModesRig::games),
            QStringLiteral("unavailable"));
        find<SwitchField>(QStringLiteral("tid_mode_Games_switcher"))->toggle();
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        // The error toast is not enough: the stored mode must still be on.
        QVERIFY(!rig_->storedMode(ModesRig::games)->blocked());
    }

    // A new mode through the dialog and wizard: a toast names it, and a tap on it opens it.
    void anAddedModeIsAnnouncedAndOpens()
    {
        open();
        // The spy is made before the dialogs open, so the count covers the whole flow.
        QSignalSpy created(screen_, &ModesScreenMobileWeb::modeCreated);
        WidgetTestWindow::click(find(QStringLiteral("modes_dialog::add_a_mode")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("CreateModeDialog")); }));
        // The text typed into the search field becomes the name of the new mode, which is why the
        // wizard's first step lets it pass.
        QTest::keyClicks(find<InputField>(QStringLiteral("global::search"))->lineEdit(), "Reading");
        WidgetTestWindow::click(find(QStringLiteral("add_mode::add_mode_x")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("ModeDialog")); }));
        // Submits at steps 0, 1 and 2. The wizard is looked up again each time, and its step is
        // checked before the click so that a click cannot land on the step before.
        for (int step = 0; step < 3; ++step) {
            auto* wizard = find<ModeDialog>(QStringLiteral("ModeDialog"));
            QVERIFY(wizard);
            QCOMPARE(wizard->step(), step);
            WidgetTestWindow::click(find(QStringLiteral("tid_dialog_submit")));
            // After the last submit there is no step to wait for, since that one saves.
            if (step < 2)
                QVERIFY(rig_->settle([this, step] {
                    auto* shown = find<ModeDialog>(QStringLiteral("ModeDialog"));
                    return shown && shown->step() == step + 1;
                }));
        }
        // The signal follows a pause after the write, so the clock has to be moved on and not just
        // the events handled.
        QVERIFY(rig_->screen.advanceUntil([&created] { return created.size() == 1; }));
        // The id is made by the screen's own flow, unlike the fixed one a test could know
        // beforehand, so it is taken from the signal and used for the checks below.
        const QString id = created.first().at(0).toString();
        QCOMPARE(created.first().at(1).toString(), QStringLiteral("Reading"));
        QCOMPARE(rig_->storedMode(id)->displayName(), QStringLiteral("Reading"));
        QVERIFY(!find(QStringLiteral("CreateModeDialog")));
        auto* toast = window().window()->findChild<DismissibleToast*>();
        QVERIFY(toast);
        QCOMPARE(toast->text(), QStringLiteral("page_modes_view::mode_created"));
        // Creating a mode must not open it by itself, so no opening may be on record before the
        // toast is clicked.
        QVERIFY(rig_->screen.openers.calls.isEmpty());
        WidgetTestWindow::click(toast);
        QVERIFY(rig_->settle([this] { return !rig_->screen.openers.calls.isEmpty(); }));
        QCOMPARE(rig_->screen.openers.calls,
            QStringList { QStringLiteral("MobileModeView ") + id + QStringLiteral(" 0") });
    }

    // The wizard opens even though no name was typed. Cancel on its first step closes it together
    // with the dialog that led to it, where on a later step it would go back.
    void closingTheNewModeDialogAnnouncesNothing()
    {
        open();
        QSignalSpy created(screen_, &ModesScreenMobileWeb::modeCreated);
        WidgetTestWindow::click(find(QStringLiteral("modes_dialog::add_a_mode")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("CreateModeDialog")); }));
        WidgetTestWindow::click(find(QStringLiteral("add_mode::add_mode_x")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("ModeDialog")); }));
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_cancel")));
        QVERIFY(rig_->settle([this] { return !find(QStringLiteral("CreateModeDialog")); }));
        // Gives a stray write or signal time to arrive, so that the three checks below mean
        // something.
        rig_->screen.pins.hub.pump();
        QCOMPARE(created.size(), 0);
        QVERIFY(!window().window()->findChild<DismissibleToast*>());
        // The rig starts with three modes, so a count of 3 shows that nothing was added.
        QCOMPARE(rig_->screen.hub().streams().listOfProfiles.currentValue()->size(), 3);
    }

    void aRowOpensItsMode()
    {
        open();
        // Rows count from 0, so this is the second one. The click lands near its left edge,
        // halfway down.
        QWidget* row = screen_->table()->rowWidget(1);
        WidgetTestWindow::click(row, QPoint(20, row->height() / 2));
        QVERIFY(rig_->settle([this] { return !rig_->screen.openers.calls.isEmpty(); }));
        // The expected id is read from the table's state at the same index, so the test does not
        // depend on how the modes are sorted.
        const QString id = screen_->table()->state().rows()->at(1).id();
        QCOMPARE(rig_->screen.openers.calls,
            QStringList { QStringLiteral("MobileModeView ") + id + QStringLiteral(" 0") });
    }
};

QTEST_MAIN(TestModesScreenMobileWeb)
#include "test_modes_screen_mobile_web.moc"
