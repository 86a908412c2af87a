/*
 * Drives the mode rules screen in a test window and checks both what it shows and what it writes
 * to the store. A test usually puts rules in the store, calls open(), then clicks or types through
 * widgets found by their ids. Results arrive asynchronously, so each step waits with settle() on a
 * condition before the next one relies on it. Stored documents are compared as well as the table,
 * since a correct screen does not prove a correct write. The rig, the view and the window are
 * shared by the helpers and live for one test row.
 */
#include "cloud/fault_injector.h"
#include "foundation/time_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/mode_rules_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/mode_rules/calendar_dialog.h"
#include "ui/mode_rules/mode_rule_dialog.h"
#include "ui/mode_rules/mode_rules_view.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/chips/devices_text_widget.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// The children are shown by name but stored by id: kid appears as "Sam" and kid2 as "Robin" in the
// tests below.
const QString kid = PinFamily::kid;
const QString kid2 = PinFamily::secondKid;

// No title is given, so tests that need the shown name ask prettyTitle() for it. The start date is
// one day before the rig's default now, which puts the recurrence already in effect.
Calendar weekly(const QString& id, const QStringList& days, qint64 start, qint64 end)
{
    return Calendar(Calendar::Fields {
        .id = id,
        .startDate = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 86'400'000),
        .timeSlots = { CalendarTimeSlot(id + QStringLiteral("-s"), start, end) },
        .recurrenceType = RecurrenceType::WEEKLY,
        .recurrenceList = days,
    });
}

// A missing cell and a cell without a label both read as empty text, so a caller expecting some
// text fails on the comparison instead of crashing.
QString labelText(QWidget* cell)
{
    QLabel* label = cell ? cell->findChild<QLabel*>() : nullptr;
    return label ? label->text() : QString();
}

} // namespace

// The mode rules screen: its cells, and what its switch and the rule dialog write.
class TestModeRulesView : public QObject {
    Q_OBJECT

    std::unique_ptr<ModeRulesRig> rig_;
    // Set by open() and null until then. This class never deletes it; cleanup() clears it before
    // the rig goes.
    ModeRulesView* view_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Rules the first load should contain must be put in the store before this call. The wait is
    // for rows() to hold a value, not for it to be non-empty, because some tests open the screen
    // with no rules at all.
    void open()
    {
        view_ = new ModeRulesView(*rig_->services);
        rig_->screen.show(view_, 1200);
        QVERIFY(rig_->settle([this] { return view_->table()->state().rows().has_value(); }));
        WidgetTestWindow::settle();
    }
    // The chips field whose input carries the id.
    TagsSuggestBase* tags(const QString& id)
    {
        QWidget* input = find(id);
        // The id sits on an inner input, while the tests need the chips field around it. The walk
        // starts at the input itself and climbs through its parents; an unknown id gives a null
        // input, skips the loop and returns null.
        for (QWidget* at = input; at; at = at->parentWidget()) {
            if (auto* field = qobject_cast<TagsSuggestBase*>(at))
                return field;
        }
        return nullptr;
    }
    // Looks the dialog up afresh at each call, so null means it is not open. Tests wait on this
    // for both opening and closing, and a pointer kept across a close could dangle.
    ModeRuleDialog* dialog() { return find<ModeRuleDialog>(QStringLiteral("ModeRuleDialog")); }
    void tapRow(int row)
    {
        QWidget* line = view_->table()->rowWidget(row);
        QVERIFY(line);
        // Clicks 20 pixels from the row's left edge at half its height, then waits, since the
        // dialog need not exist as soon as the click returns.
        WidgetTestWindow::click(line, QPoint(20, line->height() / 2));
        QVERIFY(rig_->settle([this] { return dialog() != nullptr; }));
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ModeRulesRig>();
        rig_->screen.pinEnglish();
    }
    void cleanup()
    {
        // The view pointer is dropped before the rig is destroyed, so it never points into a rig
        // that is gone.
        view_ = nullptr;
        rig_.reset();
    }

    // What the chips cells show and filter by: "All" for the literal entry only; listed
    // entries the family no longer has read "Unknown" with no filter value; chips follow the
    // hub's lists, not the rule's order.
    void cellsShowNamesOrAllOrUnknown_data()
    {
        // The text columns hold the label expected in a cell. An empty one means the cell shows
        // chips instead, and the test then compares those.
        QTest::addColumn<QStringList>("modes");
        QTest::addColumn<QStringList>("avatars");
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("modesText");
        QTest::addColumn<QStringList>("modesFilter");
        QTest::addColumn<QString>("avatarsText");
        QTest::addColumn<QStringList>("avatarsFilter");
        QTest::addColumn<QString>("devicesText");
        QTest::addColumn<QStringList>("devicesFilter");
        // The shown label of "ALL", read when the rule is shown.
        const QString all = QStringLiteral("<all>");
        QTest::newRow("all everywhere")
            << QStringList { "ALL" } << QStringList { "ALL" } << QStringList { "ALL" } << all
            << QStringList { all } << all << QStringList { all } << all << QStringList { all };
        QTest::newRow("gone entries")
            << QStringList { "m-gone" } << QStringList { "av-gone" } << QStringList { "d-gone" } << "Unknown"
            << QStringList {} << "Unknown" << QStringList {} << "Unknown" << QStringList {};
        // The stored children are Robin, a gone entry, then Sam, yet Sam, Robin is expected. That
        // proves both that the gone entry is dropped beside known ones and that the rule's order
        // is not used.
        QTest::newRow("known and gone")
            << QStringList { "m-gone", ModeRulesRig::games } << QStringList { kid2, "av-gone", kid }
            << QStringList { ModeRulesRig::laptop } << QString() << QStringList { "Games" } << QString()
            << QStringList { "Sam", "Robin" } << QString() << QStringList { "Laptop" };
    }
    void cellsShowNamesOrAllOrUnknown()
    {
        QFETCH(QStringList, modes);
        QFETCH(QStringList, avatars);
        QFETCH(QStringList, devices);
        QFETCH(QString, modesText);
        QFETCH(QStringList, modesFilter);
        QFETCH(QString, avatarsText);
        QFETCH(QStringList, avatarsFilter);
        QFETCH(QString, devicesText);
        QFETCH(QStringList, devicesFilter);
        // Qt Test runs the data function before init() has pinned the language, so the rows carry
        // the "<all>" marker and the real label is put in here. The list is taken by value, which
        // leaves the caller's copy alone until the result is assigned back.
        const auto shownAll = [](QStringList list) {
            list.replaceInStrings(QStringLiteral("<all>"), ModeRuleDialog::allEntryName());
            return list;
        };
        modesFilter = shownAll(modesFilter);
        avatarsFilter = shownAll(avatarsFilter);
        devicesFilter = shownAll(devicesFilter);
        modesText.replace(QStringLiteral("<all>"), ModeRuleDialog::allEntryName());
        avatarsText.replace(QStringLiteral("<all>"), ModeRuleDialog::allEntryName());
        devicesText.replace(QStringLiteral("<all>"), ModeRuleDialog::allEntryName());
        const ModeRule rule = ModeRulesRig::rule(QStringLiteral("Evenings"), ModeRuleType::RESTRICTED, modes,
            avatars, devices, { weekly(QStringLiteral("c1"), { "Mon" }, 3600, 7200) });
        rig_->putRule(QStringLiteral("r1"), rule);
        open();
        // One rule is stored, so the first entry is the one under test.
        const ModeRule shown = view_->table()->state().data().first();
        QCOMPARE(view_->getModesName(shown), modesFilter);
        QCOMPARE(view_->getAvatarsName(shown), avatarsFilter);
        QCOMPARE(view_->getDevicesName(shown), devicesFilter);
        QCOMPARE(find<QLabel>(QStringLiteral("tid_Evenings_mode_rule_type"))->text(),
            QStringLiteral("Restricted"));
        // The cell ids contain the rule's name, so renaming the rule above means changing these
        // ids too.
        QWidget* modesCell = find(QStringLiteral("tid_Evenings_mode_name"));
        QWidget* avatarsCell = find(QStringLiteral("tid_Evenings_mode_rule_avatar_names"));
        QWidget* devicesCell = find(QStringLiteral("tid_Evenings_mode_rule_devices_name"));
        QVERIFY(modesCell && avatarsCell && devicesCell);
        // The mode text alone decides the branch for all three cells, so a row must give either
        // three texts or none.
        if (!modesText.isEmpty()) {
            QCOMPARE(labelText(modesCell), modesText);
            QCOMPARE(labelText(avatarsCell), avatarsText);
            QCOMPARE(labelText(devicesCell), devicesText);
            return;
        }
        // Chips in the order of the hub's lists.
        QStringList modeChips;
        for (const Profile& mode : modesCell->findChild<ModesTextWidget*>()->modes())
            modeChips.append(mode.displayName());
        QCOMPARE(modeChips, modesFilter);
        QStringList avatarChips;
        for (const Avatar& avatar : avatarsCell->findChild<AvatarsTextWidget*>()->avatars())
            avatarChips.append(avatar.name());
        // The expected order is read from the hub's own list, kept to the two children in the
        // rule. The stream has a value by now because the rig was populated and open() waited for
        // the table.
        QStringList hubOrder;
        for (const Avatar& avatar : *rig_->screen.hub().streams().listOfAvatars.currentValue()) {
            if (avatar.id() == kid || avatar.id() == kid2)
                hubOrder.append(avatar.name());
        }
        QCOMPARE(avatarChips, hubOrder);
        QCOMPARE(
            devicesCell->findChild<DevicesTextWidget*>()->devices().first().name(), QStringLiteral("Laptop"));
    }

    void schedulesJoinTitlesWithACommaAndNoSpace()
    {
        // With no titles set, the expected cell text is built from prettyTitle() at the rig's
        // time, joined by a bare comma.
        const Calendar first = weekly(QStringLiteral("c1"), { "Mon" }, 3600, 7200);
        const Calendar second = weekly(QStringLiteral("c2"), { "Sat" }, 36000, 43200);
        rig_->putRule(QStringLiteral("r1"),
            ModeRulesRig::rule(QStringLiteral("Weekly"), ModeRuleType::ALLOWED, { "ALL" }, { "ALL" },
                { "ALL" }, { first, second }));
        // This rule has no calendars. Its label must still exist, with empty text.
        rig_->putRule(QStringLiteral("r2"),
            ModeRulesRig::rule(
                QStringLiteral("Bare"), ModeRuleType::ALLOWED, { "ALL" }, { "ALL" }, { "ALL" }));
        open();
        const Timestamp now = rig_->screen.pins.time().now();
        QCOMPARE(find<QLabel>(QStringLiteral("tid_Weekly_mode_rule_calendar_names"))->text(),
            first.prettyTitle(now) + QLatin1Char(',') + second.prettyTitle(now));
        QCOMPARE(find<QLabel>(QStringLiteral("tid_Bare_mode_rule_calendar_names"))->text(), QString());
    }

    void theSwitchWritesOnlyEnabled()
    {
        const ModeRule rule
            = ModeRulesRig::rule(QStringLiteral("Evenings"), ModeRuleType::ALLOWED, { ModeRulesRig::games },
                { kid }, { "ALL" }, { weekly(QStringLiteral("c1"), { "Mon" }, 3600, 7200) });
        rig_->putRule(QStringLiteral("r1"), rule);
        // A key no rule writer knows about stays untouched too.
        DocumentMap before = rig_->stored(QStringLiteral("r1"))->forRequest();
        open();
        auto* toggle = find<SwitchField>(QStringLiteral("tid_Evenings_mode_rule_enable_disable_switch"));
        // The switch has to start on; otherwise toggling it would enable the rule and the wait
        // below would not show a change.
        QVERIFY(toggle && toggle->value());
        toggle->toggle();
        QVERIFY(rig_->settle([this] { return !rig_->stored(QStringLiteral("r1"))->enabled(); }));
        // The whole document is compared after changing this one key in the snapshot, so a write
        // that dropped, added or altered anything else fails.
        before.insert(QStringLiteral("enabled"), false);
        QCOMPARE(rig_->stored(QStringLiteral("r1"))->forRequest(), before);
        // The store has changed already; this second wait checks that the change comes back into
        // the table, as an update of the same row and not an extra one.
        QVERIFY(rig_->settle([this] { return !view_->table()->state().data().first().enabled(); }));
        QCOMPARE(view_->table()->state().data().size(), qsizetype(1));
    }

    // The children field offers the children and "All", never a parent.
    void theChildrenFieldOffersOnlyChildren()
    {
        open();
        WidgetTestWindow::click(find(QStringLiteral("tid_add_mode_rule")));
        QVERIFY(rig_->settle([this] { return dialog() != nullptr; }));
        TagsSuggestBase* children = tags(QStringLiteral("filter::select_avatars"));
        QVERIFY(children);
        // The entries load after the dialog appears. Three are expected: the two children and
        // "All". Picking one before they arrive could fail for the wrong reason.
        QVERIFY(rig_->settle([children] { return children->available().size() == 3; }));
        // setTestText() returns false for an entry the field does not offer, which is how the
        // parent's absence is shown.
        QVERIFY(!children->setTestText(QStringLiteral("Alex Parent")));
        QVERIFY(children->setTestText(QStringLiteral("Robin")));
        QVERIFY(children->setTestText(ModeRuleDialog::allEntryName()));
        // Shown names turn into stored values: "Robin" becomes kid2 and the "All" label becomes
        // the literal "ALL". Picking "All" does not remove the child chosen before it, and the
        // order of picking is kept.
        QCOMPARE(dialog()->rule().avatars(), (QStringList { kid2, QStringLiteral("ALL") }));
    }

    void aNewRuleFromTheDialogAddsOneDocument()
    {
        open();
        WidgetTestWindow::click(find(QStringLiteral("tid_add_mode_rule")));
        QVERIFY(rig_->settle([this] { return dialog() != nullptr; }));
        QTest::keyClicks(
            find<InputField>(QStringLiteral("tid_mode_rule_dialog_name"))->lineEdit(), "Homework");
        QVERIFY(tags(QStringLiteral("filter::select_modes"))->setTestText(QStringLiteral("School")));
        QVERIFY(tags(QStringLiteral("filter::select_avatars"))->setTestText(QStringLiteral("Sam")));
        QVERIFY(tags(QStringLiteral("tid_select_devices"))->setTestText(ModeRuleDialog::allEntryName()));
        WidgetTestWindow::click(find(QStringLiteral("tid_btn_show_calendar_dialog_mode_rule")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("CalendarDialog")) != nullptr; }));
        // The calendar dialog is submitted untouched, so its defaults make the calendar; the DAILY
        // check below rests on that.
        WidgetTestWindow::click(find(QStringLiteral("tid_calendar_dialog_submit")));
        // The rule dialog must hold the new calendar before it is submitted, since a rule without
        // one does not pass validation.
        QVERIFY(rig_->settle([this] { return dialog() && dialog()->rule().calendars().size() == 1; }));
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig_->settle([this] { return rig_->storedRules().size() == 1; }));
        const ModeRule added = rig_->storedRules().first();
        QCOMPARE(added.name(), QStringLiteral("Homework"));
        QCOMPARE(added.modes(), QStringList { ModeRulesRig::school });
        QCOMPARE(added.avatars(), QStringList { kid });
        QCOMPARE(added.devices(), QStringList { "ALL" });
        QCOMPARE(added.calendars().first().recurrenceType(), RecurrenceType::DAILY);
        // The test never supplies a calendar id, so one must have been assigned on the way to the
        // store.
        QVERIFY(added.calendars().first().id().has_value());
        QVERIFY(rig_->settle([this] { return view_->table()->state().data().size() == 1; }));
    }

    // The dialog never edits enabled, priority, ttl or the exclusions: a change of those made
    // while it was open survives its save.
    void savingAnEditedRuleKeepsWhatChangedMeanwhile()
    {
        const ModeRule rule
            = ModeRulesRig::rule(QStringLiteral("Evenings"), ModeRuleType::ALLOWED, { ModeRulesRig::games },
                { kid }, { "ALL" }, { weekly(QStringLiteral("c1"), { "Mon" }, 3600, 7200) });
        rig_->putRule(QStringLiteral("r1"), rule);
        open();
        tapRow(0);
        QLineEdit* name = find<InputField>(QStringLiteral("tid_mode_rule_dialog_name"))->lineEdit();
        name->selectAll();
        QTest::keyClicks(name, "Late evenings");
        // The dialog is already open with an unsaved name when this copy of the stored document is
        // made, so the edits to it play the part of a change from elsewhere.
        DocumentMap meanwhile = rig_->stored(QStringLiteral("r1"))->forRequest();
        meanwhile.insert(QStringLiteral("enabled"), false);
        // The exclusion is encoded by a ModeRule so that it has the document's own format. Only
        // that key is copied over, leaving the other keys as stored.
        ModeRule::Fields excluded = rule.fields();
        excluded.excludeCalendars = { ModeRule::Exclusion(kid, QStringLiteral("2026-01-02")) };
        meanwhile.insert(QStringLiteral("excludeCalendars"),
            ModeRule(excluded).forRequest().value(QStringLiteral("excludeCalendars")));
        rig_->screen.putInAccount(QStringLiteral("mode_rule/r1"), meanwhile);
        // The hub's list must show the outside change before the save. Submitting earlier would
        // leave the order of the two writes to chance.
        QVERIFY(rig_->settle([this] {
            return !rig_->screen.hub().streams().listOfModeRules.currentValue()->first().enabled();
        }));
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig_->settle([this] {
            return rig_->stored(QStringLiteral("r1"))->name() == QStringLiteral("Late evenings");
        }));
        const ModeRule saved = *rig_->stored(QStringLiteral("r1"));
        // Together with the new name, these show a merge: the dialog's edit is written, while the
        // outside enabled = false and the single exclusion remain. The last check rules out a
        // second document.
        QVERIFY(!saved.enabled());
        QCOMPARE(saved.excludeCalendars().size(), qsizetype(1));
        QCOMPARE(rig_->storedRules().size(), qsizetype(1));
    }

    void cancellingWritesNothing()
    {
        const ModeRule rule
            = ModeRulesRig::rule(QStringLiteral("Evenings"), ModeRuleType::ALLOWED, { ModeRulesRig::games },
                { kid }, { "ALL" }, { weekly(QStringLiteral("c1"), { "Mon" }, 3600, 7200) });
        rig_->putRule(QStringLiteral("r1"), rule);
        const DocumentMap before = rig_->stored(QStringLiteral("r1"))->forRequest();
        open();
        tapRow(0);
        // The typed text makes the draft differ from the stored rule, so an unwanted save would
        // show up in the comparison.
        QTest::keyClicks(
            find<InputField>(QStringLiteral("tid_mode_rule_dialog_name"))->lineEdit(), " changed");
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_cancel")));
        QVERIFY(rig_->settle([this] { return dialog() == nullptr; }));
        // Gives the hub another turn after the dialog has closed, so that a write still under way
        // can reach the store before it is compared.
        rig_->screen.pins.hub.pump();
        QCOMPARE(rig_->stored(QStringLiteral("r1"))->forRequest(), before);
        QCOMPARE(rig_->storedRules().size(), qsizetype(1));
    }

    void aFailedWriteShowsAnErrorToast()
    {
        const ModeRule rule
            = ModeRulesRig::rule(QStringLiteral("Evenings"), ModeRuleType::ALLOWED, { ModeRulesRig::games },
                { kid }, { "ALL" }, { weekly(QStringLiteral("c1"), { "Mon" }, 3600, 7200) });
        rig_->putRule(QStringLiteral("r1"), rule);
        open();
        // Set up after open() and aimed at this rule's document, so the failure waits for the
        // switch's write. The path needs the account prefix that accountPath() adds.
        rig_->screen.pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            FeatureScreenRig::accountPath(QStringLiteral("mode_rule/r1")), QStringLiteral("unavailable"));
        find<SwitchField>(QStringLiteral("tid_Evenings_mode_rule_enable_disable_switch"))->toggle();
        // The wait is on the toast because a refused write leaves no change in the store to wait
        // for.
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        // The stored rule must still be enabled: the toast reports a write that really did not
        // happen.
        QVERIFY(rig_->stored(QStringLiteral("r1"))->enabled());
    }
};

QTEST_MAIN(TestModeRulesView)
#include "test_mode_rules_view.moc"
