/*
 * Puts one mode's details row on a test window whose clock stands at 09:00 on a Monday and
 * compares what it shows with expected texts, colours and slot lists. Small builders make the
 * mode, its slots, its sessions and the rule that the stub answers with; DetailsRowFixture::show
 * wraps them in a ModeAllowance, builds the row and lets the window settle. The tests then find
 * widgets by ids that contain the mode's name, Reading, so renaming the mode breaks the lookups.
 * Later changes reach a shown row through setParams.
 */
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "model/mode_rule_lookup.h"
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/kit_state_rig.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/mode/mode_details_row_widget.h"
#include "widgets/text/warning_label.h"

#include <QLabel>
#include <QPointer>
#include <QTimeZone>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::KitStateRig;
using zentavo::testing::WidgetTestWindow;

namespace {
// The rule engine's answer, fixed by the test.
class DetailsRowRuleStub final : public ModeRuleLookup {
public:
    // Empty until a test fills it, which stands for no matching rule. The tests that need a rule
    // set it before they call show.
    std::optional<ModeRule> rule;
    std::optional<ModeRule> findMatchedRule(const QList<ModeRule>&, const QDateTime&, const QString&,
        const std::optional<QString>&, const QString&) const override
    {
        // The arguments are ignored, so the same answer comes back whatever mode, time or avatar
        // is asked about. A rule's own calendar therefore plays no part in whether it matches
        // here.
        return rule;
    }
};

// 2024-03-04, a Monday, in UTC.
QDateTime mondayAt(int h, int m = 0)
{
    // UTC keeps the weekday and the hour the same on a machine in another time zone.
    return QDateTime(QDate(2024, 3, 4), QTime(h, m), QTimeZone::utc());
}

QString at(int h, int m = 0)
{
    // Pads to two digits a part: at(8, 30) gives 08:30:00.
    return QTime(h, m).toString(QStringLiteral("HH:mm:ss"));
}

TimeSlot mondaySlot(int fromH, int fromM, int toH, int toM)
{
    // The constructor takes the end before the start, the reverse of this helper's parameters:
    // mondaySlot(8, 0, 12, 0) passes 12:00:00 as the second argument and 08:00:00 as the last.
    return TimeSlot({ QStringLiteral("mon") }, at(toH, toM), QString(), at(fromH, fromM));
}

Profile readingMode(QList<TimeSlot> windows, std::function<void(Profile::Fields&)> change = {})
{
    Profile::Fields f;
    f.name = QStringLiteral("Reading");
    // Links the mode to avatar a1, the one show() asks about. A test that replaces this id makes
    // the mode one that is not for the child.
    f.linkedSmartIds = { QStringLiteral("avat_a1") };
    f.timeSlots = std::move(windows);
    f.bgColor = 0xFF7B61FF;
    // Runs last, so a test can override the defaults above. The default argument is an empty
    // function, and calling that would throw, hence the check.
    if (change)
        change(f);
    return Profile(QStringLiteral("m1"), f);
}

Session readingSession(double seconds)
{
    Session::Fields f;
    // Must equal the id given by readingMode, or the seconds would belong to some other mode.
    f.profileId = QStringLiteral("m1");
    f.secondsOnline = seconds;
    return Session(QStringLiteral("s1"), f);
}

ModeRule quickRule(ModeRuleType type, const QString& name)
{
    // Starts from the fields of a stock rule, so only what the tests depend on is set here.
    ModeRule::Fields f = ModeRule::instance().fields();
    f.id = QStringLiteral("r1");
    f.name = name;
    f.ruleType = type;
    // The rule runs from 00:00 to 11:00 on the test's Monday. That covers the fixture's 09:00, and
    // its end is where the expected "until 11:00am" comes from.
    f.calendars = { Calendar::instanceDaily(
        Timestamp::fromDateTime(mondayAt(0)), Timestamp::fromDateTime(mondayAt(11))) };
    return ModeRule(f);
}

QString switchModeText(const QString& key)
{
    // Expected texts are looked up by key, as opposed to being spelled out, so the tests hold when
    // the wording of a translation changes.
    return LocKey(QStringLiteral("switch_mode"), key).text();
}

// One details row on a window, at 09:00 on a Monday.
struct DetailsRowFixture {
    DetailsRowFixture()
        : rig(mondayAt(9).toMSecsSinceEpoch())
    {
    }

    // The defaults describe a mode with nothing against it: no sessions, two hours (7200 seconds)
    // left in both time values, no current mode and no ending soon. A test passes only what it
    // wants to differ.
    ModeDetailsRowWidget* show(const Profile& mode, QList<Session> sessions = {},
        std::pair<qint64, qint64> timeLeft = { 7200, 7200 }, std::optional<QString> current = std::nullopt,
        bool endingSoon = false)
    {
        row = new ModeDetailsRowWidget({ .modeAllowance = ModeAllowance(mode, QStringLiteral("a1"),
                                             std::nullopt, rules, std::move(sessions), {}, {}),
                                           .currentModeId = std::move(current),
                                           .timeLeftToday = timeLeft,
                                           .isEndingSoon = endingSoon },
            *rig.timeService, rig.holder.get(), window.page());
        // A fixed size keeps the layout the same from test to test.
        row->resize(500, 300);
        row->show();
        // Lookups by id come after this, once the window has handled what showing the row set off.
        WidgetTestWindow::settle();
        return row;
    }

    QWidget* find(const QString& id) const { return window.find(id); }
    QLabel* text(const QString& id) const { return window.find<QLabel>(id); }
    QStringList slotRows() const
    {
        // Probes the indexes 0 to 9 and skips those without a label, so the result follows the
        // index in the id, not the position on screen. An eleventh slot would go unseen; raise the
        // bound before testing with that many.
        QStringList shown;
        for (int i = 0; i < 10; ++i)
            if (QLabel* row = text(QStringLiteral("tid_mode_time_slot_Reading_%1").arg(i)))
                shown.append(row->text());
        return shown;
    }

    // Declared before the window, so it is built first and destroyed last: the time service and
    // the holder handed to the row are still there while the window goes down.
    KitStateRig rig;
    WidgetTestWindow window;
    DetailsRowRuleStub rules;
    // Not deleted by the fixture; the row is given the window's page as its parent.
    ModeDetailsRowWidget* row = nullptr;
};

// Written as alpha, red, green, blue, so the leading FF means opaque.
const QColor detailsRed = QColor::fromRgba(0xFFF8290D);
const QColor detailsGreen = QColor::fromRgba(0xFF9CCB3B);
} // namespace

class TestModeDetailsRowWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void availabilitySaysWhyAndDecidesTheSlots_data()
    {
        // The state is the last part of the label's id and also picks the input in the test body.
        // An empty text means that no label is expected, and "windows" tells whether the state
        // lets the slots be listed.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("windows");
        QTest::newRow("all good") << "ALL_GOOD" << QString() << QColor() << true;
        QTest::newRow("not now") << "NOT_ALLOWED_NOW" << switchModeText("not_allowed_now") << detailsRed
                                 << true;
        // "windows" is true although this row has no slot to list; the test combines it with the
        // day's slots, so true and an empty day still expect no slot rows.
        QTest::newRow("not today") << "NOT_ALLOWED_TODAY" << switchModeText("not_allowed_today") << detailsRed
                                   << true;
        QTest::newRow("no time today")
            << "TODAY_TIME_EXCEEDED" << switchModeText("out_of_avatar_time_new") << detailsRed << false;
        QTest::newRow("tokens could buy time")
            << "NOT_ENOUGHT_TOKENS" << switchModeText("not_enought_tokens") << detailsRed << false;
        QTest::newRow("mode time used")
            << "MODE_TIME_EXCEEDED" << switchModeText("out_of_mode_time") << detailsRed << false;
        QTest::newRow("blocked") << "DISABLED_FOR_ALL" << switchModeText("disabled_for_all") << detailsRed
                                 << false;
        QTest::newRow("not for this child")
            << "DISABLED_FOR_USER" << switchModeText("disabled_for_user") << detailsRed << false;
        // The text is put together from the rule's localised name, the localised "until" and the
        // rule's end at 11:00.
        QTest::newRow("access pass") << "TEMP_ALLOWED"
                                     << "Access pass until 11:00am" << detailsGreen << false;
        QTest::newRow("blocked for a while") << "TEMP_RESTRICTED"
                                             << "Blocked for now until 11:00am" << detailsRed << false;
    }

    void availabilitySaysWhyAndDecidesTheSlots()
    {
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(bool, windows);
        // Fixes the texts behind the two rule labels, whose expected values are spelled out in
        // full. Declared before the fixture so that it outlasts the row.
        const testing::ScopedLocalisations texts({ { "notification_settings", "until", "until" },
            { "mode_rule_static", "Temporary Access Pass", "Access pass" },
            { "mode_rule_static", "User Temporarily Blocked", "Blocked for now" } });
        DetailsRowFixture fixture;
        // The starting point is a mode that is all good: 08:00 to 12:00 holds 09:00 and two hours
        // are left. The conditions below each spoil one thing to reach their state.
        QList<TimeSlot> today { mondaySlot(8, 0, 12, 0) };
        if (state == QLatin1String("NOT_ALLOWED_NOW"))
            today = { mondaySlot(10, 0, 12, 0) };
        if (state == QLatin1String("NOT_ALLOWED_TODAY"))
            today = {};
        std::pair<qint64, qint64> timeLeft { 7200, 7200 };
        if (state == QLatin1String("TODAY_TIME_EXCEEDED"))
            timeLeft = { 0, 0 };
        // Only the first value is zero here. With 600 in the second the row speaks of tokens,
        // while zero in both means that the day's time is used up.
        if (state == QLatin1String("NOT_ENOUGHT_TOKENS"))
            timeLeft = { 0, 600 };
        if (state == QLatin1String("TEMP_ALLOWED"))
            fixture.rules.rule = quickRule(ModeRuleType::ALLOWED, QStringLiteral("Temporary Access Pass"));
        if (state == QLatin1String("TEMP_RESTRICTED"))
            fixture.rules.rule
                = quickRule(ModeRuleType::RESTRICTED, QStringLiteral("User Temporarily Blocked"));
        // readingMode calls the lambda before it returns, so capturing the locals by reference is
        // fine.
        const Profile mode = readingMode(today, [&](Profile::Fields& f) {
            f.blocked = state == QLatin1String("DISABLED_FOR_ALL");
            if (state == QLatin1String("DISABLED_FOR_USER"))
                f.linkedSmartIds = { QStringLiteral("avat_other") };
            if (state == QLatin1String("MODE_TIME_EXCEEDED")) {
                // An hour on each day of the week; the session of 3600 seconds passed to show uses
                // it up exactly, 3600 - 3600 = 0.
                const Day hour(3600, 3600, 300);
                f.allowances = Allowances(hour, hour, hour, hour, hour, hour, hour);
            }
        });
        fixture.show(
            mode, { readingSession(state == QLatin1String("MODE_TIME_EXCEEDED") ? 3600 : 0) }, timeLeft);
        // The state goes into the id letter for letter, so its spelling here has to match the one
        // the row uses, NOT_ENOUGHT_TOKENS included.
        const QString labelId = QStringLiteral("tid_availability_Reading_ModeAvailabilityType.") + state;
        auto* label = fixture.window.find<WarningLabel>(labelId);
        // Checks both directions: a label where a text is expected, and none under the ALL_GOOD
        // id.
        QCOMPARE(label != nullptr, !text.isEmpty());
        if (label) {
            QCOMPARE(label->text(), text);
            // rgb() leaves the alpha out, so a label with a translucent background of the right
            // colour passes too.
            QCOMPARE(label->background().rgb(), colour.rgb());
            QVERIFY(label->alignment().testFlag(Qt::AlignLeft));
        }
        // Slots show only if the state allows them and the day has some: for NOT_ALLOWED_TODAY
        // this is true && false, so no rows.
        QCOMPARE(!fixture.slotRows().isEmpty(), windows && !today.isEmpty());
    }

    // Not available today because today's one window is over: the label says it is over, not
    // that the mode has no window today.
    void aDayWhoseWindowsAreOverSaysSo()
    {
        DetailsRowFixture fixture;
        fixture.show(readingMode({ mondaySlot(6, 0, 8, 0) }, [](Profile::Fields&) {}), { readingSession(0) },
            { 7200, 7200 });
        // The id carries the same state as for a day without slots; only the text tells the two
        // apart.
        auto* label = fixture.window.find<WarningLabel>(
            QStringLiteral("tid_availability_Reading_ModeAvailabilityType.NOT_ALLOWED_TODAY"));
        QVERIFY(label);
        QCOMPARE(label->text(), switchModeText("over_for_today"));
    }

    void collapsedRowsShowTheNextOrCurrentSlot_data()
    {
        // "collapsed" and "expanded" count the slot rows before and after the link is tapped.
        // "link" is the text key of the link that expands, empty when there should be none.
        QTest::addColumn<QList<TimeSlot>>("today");
        QTest::addColumn<int>("collapsed");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("expanded");
        QTest::addColumn<bool>("availableIn");
        // At 09:00 the next slot, 10:00 to 11:00, is the one row shown, along with how long it is
        // until it opens.
        QTest::newRow("two later slots")
            << QList<TimeSlot> { mondaySlot(10, 0, 11, 0), mondaySlot(13, 0, 14, 0) } << 1 << "show_all" << 2
            << true;
        // The running slot, 08:30 to 10:00, takes the single row. The wait for the 11:00 slot is
        // not announced while one is running.
        QTest::newRow("current between earlier and later")
            << QList<TimeSlot> { mondaySlot(7, 0, 8, 0), mondaySlot(8, 30, 10, 0), mondaySlot(11, 0, 12, 0) }
            << 1 << "show_all" << 3 << false;
        // With no current or next slot the collapsed row lists nothing, and the link uses another
        // text.
        QTest::newRow("only earlier slots")
            << QList<TimeSlot> { mondaySlot(6, 0, 7, 0), mondaySlot(7, 0, 8, 0) } << 0 << "show_all_timeslots"
            << 2 << false;
        QTest::newRow("no slot today") << QList<TimeSlot> {} << 0 << "" << 0 << false;
        QTest::newRow("nothing hidden")
            << QList<TimeSlot> { mondaySlot(8, 0, 10, 0) } << 1 << "" << 1 << false;
    }

    void collapsedRowsShowTheNextOrCurrentSlot()
    {
        QFETCH(QList<TimeSlot>, today);
        QFETCH(int, collapsed);
        QFETCH(QString, link);
        QFETCH(int, expanded);
        QFETCH(bool, availableIn);
        DetailsRowFixture fixture;
        fixture.show(readingMode(today));
        QCOMPARE(fixture.slotRows().size(), collapsed);
        QLabel* opensIn = fixture.text(QStringLiteral("tid_mode_time_slot_Reading_available_in"));
        QCOMPARE(opensIn != nullptr, availableIn);
        // The 3600 seconds run from 09:00 to 10:00, where the only case that expects this label
        // has its first slot. A new case with another start needs its own number.
        if (opensIn)
            QCOMPARE(opensIn->text(),
                StringExtensions::inject(
                    switchModeText("available_in"), IntExtensions::formatSecondsToHm(3600)));
        auto* showAll = fixture.window.find<InkWellT>(QStringLiteral("tid_mode_time_slot_Reading_show_all"));
        QCOMPARE(showAll != nullptr, !link.isEmpty());
        QVERIFY(!fixture.find(QStringLiteral("tid_mode_time_slot_Reading_hide_all")));
        // There is no link to tap in these cases, so showAll is null from here on.
        if (link.isEmpty())
            return;
        QCOMPARE(showAll->findChild<QLabel*>()->text(), switchModeText(link));
        WidgetTestWindow::click(showAll);
        QCOMPARE(fixture.slotRows().size(), expanded);
        QVERIFY(!fixture.row->isCollapsed());
        // Looked up after the tap, since the check above showed that it does not exist while the
        // row is collapsed.
        auto* hideAll = fixture.window.find<InkWellT>(QStringLiteral("tid_mode_time_slot_Reading_hide_all"));
        QVERIFY(hideAll);
        WidgetTestWindow::click(hideAll);
        QCOMPARE(fixture.slotRows().size(), collapsed);
    }

    void expandedSlotsAreListedEarlierCurrentLater()
    {
        DetailsRowFixture fixture;
        // Given out of order on purpose: later, earlier, current. The expected list picks them as
        // 1, 2, 0, which is 07:00, 08:30, 11:00.
        const QList<TimeSlot> today { mondaySlot(11, 0, 12, 0), mondaySlot(7, 0, 8, 0),
            mondaySlot(8, 30, 10, 0) };
        fixture.show(readingMode(today));
        WidgetTestWindow::click(fixture.find(QStringLiteral("tid_mode_time_slot_Reading_show_all")));
        const QDateTime now = mondayAt(9);
        QCOMPARE(fixture.slotRows(),
            (QStringList { today.at(1).toFriendlyString(Timestamp::fromDateTime(now)),
                today.at(2).toFriendlyString(Timestamp::fromDateTime(now)),
                today.at(0).toFriendlyString(Timestamp::fromDateTime(now)) }));
    }

    void theCurrentSlotSaysTheTimeLeft_data()
    {
        QTest::addColumn<qint64>("modeLimit");
        QTest::addColumn<double>("used");
        QTest::addColumn<bool>("endingSoon");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<bool>("help");
        // The slot ends at 09:20 with two hours left today.
        QTest::newRow("the slot ends first") << qint64(86400) << 0.0 << false << qint64(1200) << false;
        // The smaller remainder wins: 3600 - 3000 = 600 seconds of the mode's own time against
        // 1200 to the slot's end. The help icon is expected only when the mode's limit is what
        // cuts the time short.
        QTest::newRow("the mode's own time ends first")
            << qint64(3600) << 3000.0 << false << qint64(600) << true;
        // Same numbers as the first case; ending soon changes the wording and the colour, not the
        // time.
        QTest::newRow("ending soon") << qint64(86400) << 0.0 << true << qint64(1200) << false;
        QTest::newRow("ending soon by the mode's time")
            << qint64(3600) << 3000.0 << true << qint64(600) << true;
    }

    void theCurrentSlotSaysTheTimeLeft()
    {
        QFETCH(qint64, modeLimit);
        QFETCH(double, used);
        QFETCH(bool, endingSoon);
        QFETCH(qint64, left);
        QFETCH(bool, help);
        DetailsRowFixture fixture;
        const Profile mode = readingMode({ mondaySlot(8, 0, 9, 20) }, [&](Profile::Fields& f) {
            const Day day(modeLimit, modeLimit, 300);
            f.allowances = Allowances(day, day, day, day, day, day, day);
        });
        // m1 is the id of the mode on the row, which makes it the current mode and brings out the
        // time left.
        fixture.show(mode, { readingSession(used) }, { 7200, 7200 }, QStringLiteral("m1"), endingSoon);
        const QString key = endingSoon ? QStringLiteral("up_in") : QStringLiteral("time_left");
        const QString other = endingSoon ? QStringLiteral("time_left") : QStringLiteral("up_in");
        QLabel* shown = fixture.text(QStringLiteral("tid_mode_time_slot_Reading_0_") + key);
        QVERIFY(shown);
        QCOMPARE(shown->text(),
            StringExtensions::inject(switchModeText(key), IntExtensions::formatSecondsToHm(left)));
        // Outside the last stretch the text takes the mode's own bgColor, as set in readingMode.
        const QColor expected = endingSoon ? detailsRed : QColor::fromRgba(0xFF7B61FF);
        QCOMPARE(shown->palette().color(QPalette::WindowText), expected);
        QVERIFY(!fixture.text(QStringLiteral("tid_mode_time_slot_Reading_0_") + other));
        QLabel* helpIcon = fixture.window.find<QLabel>(QStringLiteral("mode_time_left_help"));
        QCOMPARE(helpIcon != nullptr, help);
        // The tooltip names the whole limit, 3600 seconds, and not the 600 that are left.
        if (helpIcon)
            QCOMPARE(helpIcon->toolTip(),
                StringExtensions::inject(
                    switchModeText("time_left_tooltip_mode"), IntExtensions::formatSecondsToHm(modeLimit)));
        QVERIFY(fixture.text(QStringLiteral("tid_mode_time_slot_Reading_0"))->font().bold());
    }

    void anotherModesRowSaysNoTimeLeft()
    {
        DetailsRowFixture fixture;
        // The slot is running and time is left, but the current mode is another one, so the slot
        // is listed without a countdown and not in bold.
        fixture.show(readingMode({ mondaySlot(8, 0, 9, 20) }), {}, { 7200, 7200 }, QStringLiteral("other"));
        QVERIFY(fixture.text(QStringLiteral("tid_mode_time_slot_Reading_0")));
        QVERIFY(!fixture.find(QStringLiteral("tid_mode_time_slot_Reading_0_time_left")));
        QVERIFY(!fixture.text(QStringLiteral("tid_mode_time_slot_Reading_0"))->font().bold());
    }

    void aFreeModeHasAWholeDay()
    {
        DetailsRowFixture fixture;
        const Profile free = readingMode({ mondaySlot(8, 0, 12, 0) }, [](Profile::Fields& f) {
            // A multiplier of 0 overrides the one-hour allowance set below. The limit becomes
            // 86400 seconds, and the hour used leaves 82800, so the mode does not count as used
            // up.
            f.multiplier = 0;
            const Day hour(3600, 3600, 300);
            f.allowances = Allowances(hour, hour, hour, hour, hour, hour, hour);
        });
        fixture.show(free, { readingSession(3600) });
        QCOMPARE(fixture.row->modeLimit(), qint64(86400));
        QCOMPARE(fixture.row->modeRemaining(), qint64(86400 - 3600));
        QVERIFY(!fixture.find(
            QStringLiteral("tid_availability_Reading_ModeAvailabilityType.MODE_TIME_EXCEEDED")));
        QCOMPARE(fixture.slotRows().size(), 1);
    }

    // A session tick that leaves the row's texts as they were keeps its widgets; one that moves
    // the time left by a minute shows the new time.
    void newValuesKeepTheWidgetsUntilWhatIsShownChanges()
    {
        DetailsRowFixture fixture;
        const Profile mode = readingMode({ mondaySlot(8, 0, 9, 20) });
        // Builds fresh values for the same mode, with only the time left today differing. Each
        // step below lowers it by as many seconds as the clock moves.
        const auto params = [&](qint64 left) {
            return ModeDetailsRowWidget::Params { .modeAllowance
                = ModeAllowance(mode, QStringLiteral("a1"), std::nullopt, fixture.rules, {}, {}, {}),
                .currentModeId = QStringLiteral("m1"),
                .timeLeftToday = { left, 7200 } };
        };
        const QString leftId = QStringLiteral("tid_mode_time_slot_Reading_0_time_left");
        fixture.show(mode, {}, { 7200, 7200 }, QStringLiteral("m1"));
        const auto shownLeft = [&](qint64 seconds) {
            return StringExtensions::inject(
                switchModeText("time_left"), IntExtensions::formatSecondsToHm(seconds));
        };
        // 09:00:05, then 09:00:25: 19 minutes to the slot's end both times.
        fixture.rig.clock.advance(5'000);
        fixture.row->setParams(params(7195));
        WidgetTestWindow::settle();
        // A QPointer turns null when its label is deleted, so a rebuilt label cannot pass for the
        // old one, even at the same address.
        const QPointer<QLabel> left = fixture.text(leftId);
        QVERIFY(left);
        // The slot ends 1200 seconds after 09:00; five have passed.
        QCOMPARE(left->text(), shownLeft(1195));
        fixture.rig.clock.advance(20'000);
        fixture.row->setParams(params(7175));
        WidgetTestWindow::settle();
        // Compares the pointers, not the texts: the very same label has to be there.
        QCOMPARE(fixture.text(leftId), left.data());

        // Now 5 + 20 + 60 = 85 seconds after 09:00, so 1200 - 85 = 1115 are left, which is 18
        // whole minutes where it was 19. The label is looked up anew because it may have been
        // replaced.
        fixture.rig.clock.advance(60'000);
        fixture.row->setParams(params(7115));
        WidgetTestWindow::settle();
        QCOMPARE(fixture.text(leftId)->text(), shownLeft(1115));
    }
};

QTEST_MAIN(TestModeDetailsRowWidget)
#include "test_mode_details_row_widget.moc"
