/*
 * Shows a mode selector card on a test window at a fixed Monday 09:00 and checks its badge,
 * border, edit link, used time and tap handling. SelectorRowFixture::show takes the ids of the
 * mode in use and the selected mode, and the card itself is for mode m1, so passing m1 or another
 * id decides which state it is in. Whether the viewer is a manager is settled in the fixture's
 * constructor, before the card exists. Widgets are found by ids that contain the mode's raw name,
 * games.
 */
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "model/mode_rule_lookup.h"
#include "support/widgets/kit_state_rig.h"
#include "support/widgets/recording_screen_openers.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/mode/mode_details_row_widget.h"
#include "widgets/mode/mode_selector_row_widget.h"

#include <QLabel>
#include <QTimeZone>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::KitStateRig;
using zentavo::testing::WidgetTestWindow;

namespace {
// Answers that no rule matches, so what the card shows comes from the mode's slots, sessions and
// time left alone.
class SelectorRowNoRules final : public ModeRuleLookup {
public:
    std::optional<ModeRule> findMatchedRule(const QList<ModeRule>&, const QDateTime&, const QString&,
        const std::optional<QString>&, const QString&) const override
    {
        return std::nullopt;
    }
};

// 2024-03-04, a Monday, 09:00 UTC.
constexpr qint64 selectorMondayNine = 1'709'542'800'000;

Profile selectorMode()
{
    Profile::Fields f;
    // Small letters on purpose: the ids keep "games" while the card is expected to show "Games".
    f.name = QStringLiteral("games");
    f.linkedSmartIds = { QStringLiteral("avat_a1") };
    // The end comes before the start in the constructor, so this slot runs from 08:00 to 12:00 and
    // holds the fixture's 09:00.
    f.timeSlots = { TimeSlot(
        { QStringLiteral("mon") }, QStringLiteral("12:00:00"), QString(), QStringLiteral("08:00:00")) };
    f.bgColor = 0xFF7B61FF;
    return Profile(QStringLiteral("m1"), f);
}

Session selectorSession(double seconds)
{
    Session::Fields f;
    f.profileId = QStringLiteral("m1");
    f.secondsOnline = seconds;
    return Session(QStringLiteral("s1"), f);
}

struct SelectorRowFixture {
    explicit SelectorRowFixture(bool manager = true)
        : rig(selectorMondayNine)
    {
        // Set before show() so that the card is built for the right viewer.
        rig.setManager(manager);
    }

    ModeSelectorRowWidget* show(std::optional<QString> inUse, std::optional<QString> selected,
        std::function<void()> onTap, QList<Session> sessions = {})
    {
        row = new ModeSelectorRowWidget({ .modeAllowance = ModeAllowance(selectorMode(), QStringLiteral("a1"),
                                              std::nullopt, rules, std::move(sessions), {}, {}),
                                            .onTap = std::move(onTap),
                                            .inUseModeId = std::move(inUse),
                                            .selectedModeId = std::move(selected),
                                            .timeLeftToday = { 7200, 7200 } },
            *rig.timeService, rig.holder.get(), window.page());
        row->resize(520, 260);
        row->show();
        // The card builds again once it knows the viewer, and its details row then too.
        WidgetTestWindow::settle();
        WidgetTestWindow::settle();
        return row;
    }

    // Built before the window and destroyed after it, because the card is handed this rig's time
    // service and holder.
    KitStateRig rig;
    WidgetTestWindow window;
    SelectorRowNoRules rules;
    ModeSelectorRowWidget* row = nullptr;
};
} // namespace

class TestModeSelectorRowWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theCardShowsItsStateBadgesAndBorder_data()
    {
        // "badge" is the id of the badge expected, empty for none. "modeBorder" tells whether the
        // border takes the mode's colour.
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("modeBorder");
        // When both apply, the in-use badge is the one asked for, and the border still follows the
        // selection.
        QTest::newRow("in use and selected") << "m1"
                                             << "m1"
                                             << "tid_mode_in_use_games" << true;
        // Being in use does not colour the border; only the selection does.
        QTest::newRow("in use") << "m1"
                                << "m2"
                                << "tid_mode_in_use_games" << false;
        QTest::newRow("selected") << "m2"
                                  << "m1"
                                  << "tid_mode_selected_games" << true;
        QTest::newRow("neither") << "m2"
                                 << ""
                                 << "" << false;
    }

    void theCardShowsItsStateBadgesAndBorder()
    {
        QFETCH(QString, inUse);
        QFETCH(QString, selected);
        QFETCH(QString, badge);
        QFETCH(bool, modeBorder);
        SelectorRowFixture fixture;
        // An empty column value becomes nullopt, so that case has no selection at all instead of a
        // selected mode with an empty id.
        fixture.show(inUse, selected.isEmpty() ? std::nullopt : std::optional(selected), [] {});
        auto* card = fixture.window.find<RoundedBox>(QStringLiteral("mode_selector_card"));
        QVERIFY(card);
        QCOMPARE(card->radius(), 16.0);
        // The first colour is the bgColor from selectorMode; the other is the border of a card
        // that is not selected.
        QCOMPARE(*card->border(), modeBorder ? QColor::fromRgba(0xFF7B61FF) : QColor::fromRgba(0xFFE5E7EB));
        const bool anyBadge = fixture.window.find(QStringLiteral("tid_mode_in_use_games"))
            || fixture.window.find(QStringLiteral("tid_mode_selected_games"));
        // Looks for either badge first, so a card that should have none fails whichever one turns
        // up.
        QCOMPARE(anyBadge, !badge.isEmpty());
        if (!badge.isEmpty())
            QVERIFY(fixture.window.find(badge));
        QCOMPARE(fixture.window.find<QLabel>(QStringLiteral("tid_mode_name_games"))->text(),
            QStringLiteral("Games"));
        QCOMPARE(card->findChild<ModeImageWidget*>()->sizeHint(), QSize(40, 40));
    }

    void theEditLinkNeedsAParentAndAModeInUse()
    {
        // Outlives the three fixtures below; the first of them adds the one call that is checked.
        RecordingScreenOpeners openers;
        {
            SelectorRowFixture fixture;
            // The mode in use is m2, not the card's own m1: the link needs some mode in use, not
            // this one. The recorded call still opens m1.
            fixture.show(QStringLiteral("m2"), std::nullopt, [] {});
            QVERIFY(fixture.row->isCtaAllowed());
            QWidget* edit = fixture.window.find(QStringLiteral("tid_mode_edit_games"));
            QVERIFY(edit);
            WidgetTestWindow::click(edit);
            QCOMPARE(openers.calls, QStringList { QStringLiteral("MobileModeView m1 0") });
        }
        {
            SelectorRowFixture fixture;
            // Being selected is not enough when no mode is in use.
            fixture.show(std::nullopt, QStringLiteral("m1"), [] {});
            QVERIFY(!fixture.row->isCtaAllowed());
            QVERIFY(!fixture.window.find(QStringLiteral("tid_mode_edit_games")));
        }
        {
            // The card's mode is in use, but the viewer is not a manager.
            SelectorRowFixture fixture(false);
            fixture.show(QStringLiteral("m1"), std::nullopt, [] {});
            QVERIFY(!fixture.row->isCtaAllowed());
            QVERIFY(!fixture.window.find(QStringLiteral("tid_mode_edit_games")));
        }
    }

    void theDetailsRowTakesTheModeInUseAndNeverEndsSoon()
    {
        SelectorRowFixture fixture;
        // The id of the mode in use is passed on as the details row's current mode, which is why
        // the running slot shows a time left. The up_in text, which stands for ending soon, must
        // stay away.
        fixture.show(QStringLiteral("m1"), std::nullopt, [] {});
        QVERIFY(fixture.window.find(QStringLiteral("tid_mode_time_slot_games_0_time_left")));
        QVERIFY(!fixture.window.find(QStringLiteral("tid_mode_time_slot_games_0_up_in")));
    }

    void theUsedTimeShowsOnlyWhenThereIsSome()
    {
        SelectorRowFixture fixture;
        fixture.show(std::nullopt, std::nullopt, [] {});
        QVERIFY(!fixture.window.find(QStringLiteral("mode_selector_used_time")));
        SelectorRowFixture used;
        // Fractions are cut, not rounded: 1500.7 seconds is shown as 1500.
        used.show(std::nullopt, std::nullopt, [] {}, { selectorSession(1500.7) });
        auto* text = used.window.find<QLabel>(QStringLiteral("mode_selector_used_time"));
        QVERIFY(text);
        // Said as time used, beside the rows that say what is left.
        QCOMPARE(text->text(),
            StringExtensions::inject(
                LocKey(QStringLiteral("switch_mode"), QStringLiteral("mode_used_today")).text(),
                IntExtensions::formatSecondsToHm(1500)));
    }

    void theCardIsOneTapTargetAndInertWithoutOnTap()
    {
        int taps = 0;
        SelectorRowFixture fixture;
        fixture.show(std::nullopt, std::nullopt, [&taps] { ++taps; });
        auto* card = fixture.window.find<InkWellT>(QStringLiteral("tid_select_mode_games"));
        QVERIFY(card);
        QCOMPARE(card->borderRadius(), 16.0);
        QCOMPARE(*card->hoverColor(), QColor::fromRgba(0x1A008CEA));
        // The same point is used for the inert card below, so the two clicks differ only in
        // whether there is an onTap.
        WidgetTestWindow::click(card, QPoint(200, 20));
        QCOMPARE(taps, 1);

        SelectorRowFixture inert;
        // The braces make an empty function. The card keeps its ink well, so the lookup by id
        // still works, but it must not be tappable and the count stays at 1.
        inert.show(std::nullopt, std::nullopt, {});
        auto* still = inert.window.find<InkWellT>(QStringLiteral("tid_select_mode_games"));
        QVERIFY(still);
        QVERIFY(!still->isTappable());
        WidgetTestWindow::click(still, QPoint(200, 20));
        QCOMPARE(taps, 1);
    }
};

QTEST_MAIN(TestModeSelectorRowWidget)
#include "test_mode_selector_row_widget.moc"
