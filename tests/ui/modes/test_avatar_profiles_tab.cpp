/*
 * Checks the modes tab from the layout arithmetic up to what a switch writes to the account. The
 * layout tests feed time slots straight into the band's calculation and widget, with no tab
 * involved. The others open the tab on a fresh rig, wait until it has one card per mode in the
 * hub's list, then act on a card's link switch, a day tab or the rig's clock. Results are read in
 * three places: the card, the stored mode and the toasts shown. Since hub updates arrive later,
 * the tests settle on a condition before comparing.
 */
#include "cloud/fault_injector.h"
#include "foundation/int_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/modes_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/modes/avatar_mode_card.h"
#include "ui/modes/avatar_profiles_tab.h"
#include "ui/modes/day_band_layout.h"
#include "ui/modes/day_band_widget.h"
#include "ui/modes/last_available_mode_check_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/switch_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/mode/mode_order_proxy.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {
// TimeSlot takes its end before its start, with the id between them; this helper takes them in
// reading order. Swapped arguments would still compile, as both are strings.
TimeSlot slot(const QString& start, const QString& end)
{
    return TimeSlot({ "mon" }, end, QStringLiteral("s"), start);
}

using Pieces = QList<DayBandLayout::Piece>;
using Groups = QList<DayBandLayout::Group>;

// A piece without a slot is empty space. The slot is what tells it from a bar, even from a bar of
// 0 minutes.
DayBandLayout::Piece gap(int minutes)
{
    return DayBandLayout::Piece { .minutes = minutes };
}
DayBandLayout::Piece bar(int minutes, const TimeSlot& s)
{
    return DayBandLayout::Piece { .minutes = minutes, .slot = s };
}

// Every mode's limit 2 h on weekdays and 24 h at the weekend.
Allowances weekdayLimits()
{
    const Day weekday(7200, 86400, 900);
    const Day free(86400, 86400, 900);
    // Five weekday values, then two free ones: in cardTexts() index 0 (Monday) reads 7200 seconds
    // and index 6 (Sunday) 86400.
    return Allowances(weekday, weekday, weekday, weekday, weekday, free, free);
}
} // namespace

// The child's modes tab: the day band's layout, the cards' texts and order, and the link
// switch's narrow write.
class TestAvatarProfilesTab : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;
    AvatarProfilesTab* tab_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    void open()
    {
        tab_ = new AvatarProfilesTab(*rig_->services, PinFamily::kid);
        rig_->screen.show(tab_, 1200);
        // Cards are built from the hub's list, so their number is compared with the list's current
        // size. A mode put before open() is therefore counted too.
        QVERIFY(rig_->settle([this] {
            return tab_->cards().size() == rig_->screen.hub().streams().listOfProfiles.currentValue()->size();
        }));
        WidgetTestWindow::settle();
    }
    // Names in the order of the tab's cards, so comparing the result checks the sorting as well as
    // the content.
    QStringList shownNames() const
    {
        QStringList names;
        for (AvatarModeCard* card : tab_->cards())
            names.append(card->view().mode.displayName());
        return names;
    }
    // Null when no card shows that mode. Callers use the result directly, so the mode must be in
    // the list before they ask.
    AvatarModeCard* card(const QString& id) const
    {
        for (AvatarModeCard* card : tab_->cards()) {
            if (card->view().mode.id() == id)
                return card;
        }
        return nullptr;
    }
    // Searched anew on each call and not kept, so a null result can serve as the sign that the
    // dialog has gone.
    LastAvailableModeCheckDialog* check()
    {
        return find<LastAvailableModeCheckDialog>(QStringLiteral("LastAvailableModeCheckDialog"));
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<ModesRig>(); }
    void cleanup()
    {
        // The same test object runs all the tests, so the pointer is dropped together with the rig
        // whose screen showed the tab.
        tab_ = nullptr;
        rig_.reset();
    }

    void dayBandLayout_data()
    {
        QTest::addColumn<QList<TimeSlot>>("daySlots");
        QTest::addColumn<bool>("isToday");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<Pieces>("bars");
        QTest::addColumn<Groups>("groups");
        QTest::addColumn<int>("trailing");
        QTest::addColumn<int>("nightCount");
        QTest::addColumn<std::optional<DayBandLayout::NowMarker>>("marker");

        // Midnight to midnight stands for the whole day, an end of 00:00 counting as 86400
        // seconds. The band starts at six (21600 seconds), leaving 18 hours or 1080 minutes for
        // the bar; the six hours before it become the one night slot.
        const TimeSlot allDay = slot("00:00:00", "00:00:00");
        const TimeSlot dayPart = slot("06:00:00", "00:00:00");
        QTest::newRow("all day: the band full, its night part apart")
            << QList<TimeSlot> { allDay } << false << QTime(12, 0) << Pieces { bar(1080, dayPart) }
            << Groups { { .gapBefore = 0,
                   .spanMinutes = 1080,
                   .startSeconds = 21600,
                   .endSeconds = 86400,
                   .members = { dayPart } } }
            << 0 << 1 << std::optional<DayBandLayout::NowMarker> {};

        // The pieces fill the band: 120 + 60 + 30 + 30 + 840 = 1080 minutes. The group spans 28800
        // to 36000 seconds, which is 120 minutes, because the 30-minute gap between its two slots
        // is counted in.
        const TimeSlot eight = slot("08:00:00", "09:00:00");
        const TimeSlot halfPastNine = slot("09:30:00", "10:00:00");
        QTest::newRow("half an hour apart: one group of 120 minutes")
            << QList<TimeSlot> { eight, halfPastNine } << false << QTime(12, 0)
            << Pieces { gap(120), bar(60, eight), gap(30), bar(30, halfPastNine), gap(840) }
            << Groups { { .gapBefore = 120,
                   .spanMinutes = 120,
                   .startSeconds = 28800,
                   .endSeconds = 36000,
                   .members = { eight, halfPastNine } } }
            << 840 << 0 << std::optional<DayBandLayout::NowMarker> {};

        // A gap of 60 minutes splits what 30 minutes kept together. The second group's gapBefore
        // is measured from the end of the first, 39600 - 3600 - 32400 = 3600 seconds, and not from
        // six.
        const TimeSlot ten = slot("10:00:00", "11:00:00");
        QTest::newRow("an hour apart: two groups")
            << QList<TimeSlot> { eight, ten } << false << QTime(12, 0)
            << Pieces { gap(120), bar(60, eight), gap(60), bar(60, ten), gap(780) }
            << Groups { { .gapBefore = 120,
                            .spanMinutes = 60,
                            .startSeconds = 28800,
                            .endSeconds = 32400,
                            .members = { eight } },
                   { .gapBefore = 60,
                       .spanMinutes = 60,
                       .startSeconds = 36000,
                       .endSeconds = 39600,
                       .members = { ten } } }
            << 780 << 0 << std::optional<DayBandLayout::NowMarker> {};

        // The start decides: a slot from five to eight counts as a night slot as a whole, and its
        // two hours after six draw no bar. The marker does not depend on that; noon is 360 minutes
        // after six with 720 left.
        QTest::newRow("starting before six: night only")
            << QList<TimeSlot> { slot("05:00:00", "08:00:00") } << true << QTime(12, 0) << Pieces {}
            << Groups {} << 0 << 1 << std::optional(DayBandLayout::NowMarker { 360, 720 });

        // Six itself belongs to the band, so the marker stands at its very start with all 1080
        // minutes after it. One minute earlier, in the next row, there is none.
        QTest::newRow("now marker at six")
            << QList<TimeSlot> {} << true << QTime(6, 0) << Pieces {} << Groups {} << 0 << 0
            << std::optional(DayBandLayout::NowMarker { 0, 1080 });
        QTest::newRow("no marker before six")
            << QList<TimeSlot> {} << true << QTime(5, 59) << Pieces {} << Groups {} << 0 << 0
            << std::optional<DayBandLayout::NowMarker> {};
        QTest::newRow("no marker on another day")
            << QList<TimeSlot> {} << false << QTime(12, 0) << Pieces {} << Groups {} << 0 << 0
            << std::optional<DayBandLayout::NowMarker> {};

        // The end is raised to the start, so the group runs from 36000 to 36000 seconds and the
        // bar takes 0 minutes. The gaps around it still add up to the full band: 240 + 840 = 1080.
        const TimeSlot backwards = slot("10:00:00", "08:00:00");
        QTest::newRow("ending before its start: no width, still listed")
            << QList<TimeSlot> { backwards } << false << QTime(12, 0)
            << Pieces { gap(240), bar(0, backwards), gap(840) }
            << Groups { { .gapBefore = 240,
                   .spanMinutes = 0,
                   .startSeconds = 36000,
                   .endSeconds = 36000,
                   .members = { backwards } } }
            << 840 << 0 << std::optional<DayBandLayout::NowMarker> {};
    }
    void dayBandLayout()
    {
        QFETCH(QList<TimeSlot>, daySlots);
        QFETCH(bool, isToday);
        QFETCH(QTime, now);
        QFETCH(Pieces, bars);
        QFETCH(Groups, groups);
        QFETCH(int, trailing);
        QFETCH(int, nightCount);
        QFETCH(std::optional<DayBandLayout::NowMarker>, marker);
        const DayBandLayout layout = DayBandLayout::of(daySlots, isToday, now);
        QCOMPARE(layout.bars, bars);
        QCOMPARE(layout.groups, groups);
        QCOMPARE(layout.groupsTrailingGap, trailing);
        QCOMPARE(layout.nightSlots.size(), nightCount);
        QCOMPARE(layout.now, marker);
    }

    // The all-day band's night part is the tooltip over the sun; a bar's tooltip is its slot.
    void bandTooltips()
    {
        DayBandWidget band;
        // The widget is not shown here, so no window or layout gives it a size; its parts need one
        // before their rectangles can be measured.
        band.resize(600, band.sizeHint().height());
        const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs);
        band.setBand(DayBandLayout::of({ slot("00:00:00", "00:00:00") }, false, QTime(12, 0)), Qt::blue, now,
            now.toDateTime());
        const QList<DayBandWidget::Part> parts = band.parts();
        // The night part is found by its kind, so the test does not depend on where it stands in
        // the list.
        const auto night = std::find_if(parts.cbegin(), parts.cend(),
            [](const DayBandWidget::Part& part) { return part.kind == DayBandWidget::PartKind::Night; });
        QVERIFY(night != parts.cend());
        // The all-day slot is cut at six, and each half has its own tooltip: midnight to six here,
        // six to midnight at the middle of the band.
        QCOMPARE(band.tooltipAt(night->rect.center()), slot("00:00:00", "06:00:00").toFriendlyString(now));
        QCOMPARE(
            band.tooltipAt(band.bandRect().center()), slot("06:00:00", "00:00:00").toFriendlyString(now));
        // One bar of 1080 out of 1080 minutes has to take the whole width, with nothing lost to
        // rounding.
        QCOMPARE(parts.first().rect.width(), band.bandRect().width());
    }

    // The ModesRig family: School is the first child's, Games and Evening the second's.
    void linkedFirstThenByNameAndTheOrderStays()
    {
        open();
        // School comes first because it is linked to this child; Evening and Games are not and
        // follow by name. A graphics effect marks the cards that are not linked.
        QCOMPARE(shownNames(), QStringList({ "School", "Evening", "Games" }));
        QVERIFY(card(ModesRig::school)->graphicsEffect() == nullptr);
        QVERIFY(card(ModesRig::games)->graphicsEffect() != nullptr);

        // Kept so that the same card object can be checked after the update: linking has to
        // refresh the card in place, not replace it.
        AvatarModeCard* games = card(ModesRig::games);
        games->linkSwitch()->switchField()->toggle();
        QVERIFY(rig_->settle(
            [this] { return rig_->listed(ModesRig::games)->isAvatarRegistered(PinFamily::kid); }));
        // The stored link and the card's look change at different moments, so each gets its own
        // wait. Games is now linked, yet it stays behind Evening: linking does not sort the cards
        // again under the user's pointer.
        QVERIFY(rig_->settle([games] { return games->graphicsEffect() == nullptr; }));
        QCOMPARE(shownNames(), QStringList({ "School", "Evening", "Games" }));
        QCOMPARE(card(ModesRig::games), games);

        // A mode that arrives while the tab is open gets a card in front, although it is linked to
        // nobody. The cards already there keep their order among themselves.
        rig_->putMode(ModesRig::mode(QStringLiteral("m-new"), QStringLiteral("Aaa"), {}));
        QVERIFY(rig_->settle([this] { return tab_->cards().size() == 4; }));
        QCOMPARE(shownNames(), QStringList({ "Aaa", "School", "Evening", "Games" }));
    }

    // The left column's daily limit needs a multiplier other than 0 and a limit; the label
    // compares the multiplier exactly; Sunday's tab shows Sunday's limit.
    void cardTexts_data()
    {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("label");
        // An empty limit means the line is hidden. With a multiplier of 0 it stays hidden even
        // though the mode has a limit of 7200 seconds on Monday.
        QTest::newRow("0: no limit line") << 0.0 << 0 << QString() << "mult_0";
        QTest::newRow("0.5 on Monday") << 0.5 << 0 << IntExtensions::formatSecondsToHm(7200) << "mult_05";
        QTest::newRow("1 on Sunday") << 1.0 << 6 << IntExtensions::formatSecondsToHm(86400) << "mult_1";
        // 0, 0.5 and 1 have labels of their own; 2 stands for the values that fall through to the
        // general one.
        QTest::newRow("2") << 2.0 << 0 << IntExtensions::formatSecondsToHm(7200) << "mult_x";
    }
    void cardTexts()
    {
        QFETCH(double, multiplier);
        QFETCH(int, day);
        QFETCH(QString, limit);
        QFETCH(QString, label);
        // Put before the tab opens, so the cards start out with these limits and this multiplier.
        rig_->putMode(
            rig_->listed(ModesRig::games)
                ->copyWith(Profile::Changes { .allowances = weekdayLimits(), .multiplier = multiplier }));
        open();
        WidgetTestWindow::click(
            tab_->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^days_tab_"))).at(day));
        // The rig's clock starts on a Friday, so neither Monday nor Sunday is the tab already
        // chosen. Waiting for the card's day key proves that the click took effect before the
        // texts are read.
        QVERIFY(rig_->settle([this, day] {
            return card(ModesRig::games)->view().dayKey
                == QStringList({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" }).at(day);
        }));
        AvatarModeCard* games = card(ModesRig::games);
        // Visibility is asked relative to the card, so a hidden ancestor further up could not turn
        // the answer.
        QCOMPARE(games->limitLabel()->isVisibleTo(games), !limit.isEmpty());
        if (!limit.isEmpty())
            QCOMPARE(games->limitLabel()->text(),
                QStringLiteral("page_mode_detail_view::daily_limits_tab_title:") + limit);
        QCOMPARE(games->multiplierLabel()->text(), QStringLiteral("multiplier_field::") + label);
    }

    // Today's tab (a Friday) is chosen and marked; the minute's re-render moves the marker on
    // the same cards.
    void todayAndTheMinutesRender()
    {
        open();
        // Days count from Monday as 0, which makes Friday 4, the same index the button is fetched
        // with below.
        QCOMPARE(tab_->today(), 4);
        auto* friday
            = tab_->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^days_tab_"))).at(4);
        QVERIFY(friday->isChecked());
        QVERIFY(friday->text().endsWith(QStringLiteral(" (date_selection_type::today)")));
        const QList<AvatarModeCard*> before = tab_->cards();
        // Reads the optional marker directly. This relies on the tab showing today and on the
        // rig's clock standing at six or later, since otherwise there is no marker.
        const int marker = before.first()->band()->layout().now->minutesBefore;
        // 60,000 ms is one minute, so the marker must move by exactly 1.
        rig_->screen.clock().advance(60'000);
        QVERIFY(rig_->settle(
            [&before, marker] { return before.first()->band()->layout().now->minutesBefore == marker + 1; }));
        // Compares pointers: the render has to reuse the cards, in the same order.
        QCOMPARE(tab_->cards(), before);
    }

    // Linking writes only the one entry: a rename made meanwhile elsewhere stays; the toast
    // comes after the write.
    void linkWritesOnlyTheLinkedIds()
    {
        open();
        rig_->watch(ModesRig::evening);
        DocumentMap renamed = *rig_->stored(ModesRig::evening);
        // With the delay in force before the rename is put, the tab still holds the old name when
        // the switch is toggled. Writing the whole mode from that copy would bring "Evening" back
        // over "Night".
        rig_->screen.faults().setDeliveryDelay(2'000);
        renamed.insert(QStringLiteral("name"), QStringLiteral("Night"));
        rig_->screen.putInAccount(QStringLiteral("profiles/") + ModesRig::evening, renamed);
        card(ModesRig::evening)->linkSwitch()->switchField()->toggle();
        QVERIFY(rig_->screen.advanceUntil(
            [this] { return rig_->storedMode(ModesRig::evening)->isAvatarRegistered(PinFamily::kid); }));
        QCOMPARE(rig_->storedMode(ModesRig::evening)->name(), QStringLiteral("Night"));
        // The new entry goes behind the one already there, and the second child's link is kept.
        QCOMPARE(rig_->storedMode(ModesRig::evening)->linkedSmartIds(),
            QStringList({ QStringLiteral("avat_") + PinFamily::secondKid,
                QStringLiteral("avat_") + PinFamily::kid }));
        // Waited for separately, because the link can already be in the store while the toast is
        // still to come.
        QVERIFY(rig_->screen.advanceUntil([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        QCOMPARE(rig_->screen.toasts.shown, QStringList { QStringLiteral("SUCCESS global::message_save") });
    }

    // Linked to the whole account alone counts as not linked here; linking keeps that entry.
    void accountOnlyModeGetsBothEntries()
    {
        const QString family = QStringLiteral("acc_") + PinFamily::account;
        rig_->putMode(ModesRig::mode(QStringLiteral("m-family"), QStringLiteral("Family"), { family }));
        open();
        AvatarModeCard* shown = card(QStringLiteral("m-family"));
        // The account's entry covers this child too, but the switch stands for the child's own
        // entry and so starts off.
        QVERIFY(!shown->linkSwitch()->value());
        QVERIFY(shown->graphicsEffect() != nullptr);
        shown->linkSwitch()->switchField()->toggle();
        // The list grows from one entry to two. Had linking replaced the account's entry, the size
        // would stay at 1 and this wait would fail.
        QVERIFY(rig_->settle(
            [this] { return rig_->storedMode(QStringLiteral("m-family"))->linkedSmartIds().size() == 2; }));
        QCOMPARE(rig_->storedMode(QStringLiteral("m-family"))->linkedSmartIds(),
            QStringList({ family, QStringLiteral("avat_") + PinFamily::kid }));
    }

    // School is the first child's only mode: unlinking asks, and cancelling writes nothing.
    void unlinkingTheOnlyModeAsks()
    {
        open();
        rig_->watch(ModesRig::school);
        AvatarModeCard* school = card(ModesRig::school);
        school->linkSwitch()->switchField()->toggle();
        // The check dialog can exist before its confirmation does, so both are awaited before the
        // cancel button is used.
        QVERIFY(rig_->settle([this] { return check() && check()->confirmation(); }));
        WidgetTestWindow::click(check()->confirmation()->cancelButton());
        QVERIFY(rig_->settle([this] { return !check(); }));
        // Lets pending hub work run first. Without this, a write still on its way would be missed
        // by the checks below.
        rig_->screen.pins.hub.pump();
        // The toggle had turned the switch off, so cancelling has to put it back on.
        QVERIFY(school->linkSwitch()->value());
        QVERIFY(rig_->changedKeys().isEmpty());
        QVERIFY(rig_->screen.toasts.shown.isEmpty());
    }

    void aFailedWriteShowsTheErrorNotSaved()
    {
        open();
        // Armed after the tab has opened and for the path of this one mode, so the failure meets
        // the write made by the switch.
        rig_->screen.faults().failNext(FaultInjector::Operation::Write,
            FeatureScreenRig::accountPath(QStringLiteral("profiles/") + ModesRig::games),
            QStringLiteral("unavailable"));
        card(ModesRig::games)->linkSwitch()->switchField()->toggle();
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        // Exactly one toast: the error must not be followed by the success message of a finished
        // write.
        QCOMPARE(rig_->screen.toasts.shown.size(), 1);
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QVERIFY(!rig_->storedMode(ModesRig::games)->isAvatarRegistered(PinFamily::kid));
    }
};

QTEST_MAIN(TestAvatarProfilesTab)
#include "test_avatar_profiles_tab.moc"
