/*
 * Opens BlockUserDialog in a popup at 14:05 UTC on 3 March 2026 and checks the end it computes,
 * the modes it offers and preselects, and what it writes. A fresh ModeRulesRig per test and data
 * row holds the sessions, stored rules, log and toasts. Most flows go through open, a change to
 * the dialog, submit and closed, and then read the rig. Replacing a block is watched through the
 * hub's rule stream, and a failing write is injected into the store to show that the old block
 * survives.
 */
#include "cloud/fault_injector.h"
#include "foundation/time_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/temporary_rule_names.h"
#include "support/ui/mode_rules_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/mode_rules/block_user_dialog.h"
#include "widgets/fields/multi_dropdown_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// 14:05 on 3 March 2026, in UTC.
const qint64 marchThird = QDateTime(QDate(2026, 3, 3), QTime(14, 5), QTimeZone::utc()).toMSecsSinceEpoch();

// Gives the display names in list order, so comparisons cover sorting as well as content.
QStringList names(const QList<Profile>& modes)
{
    QStringList shown;
    for (const Profile& mode : modes)
        shown.append(mode.displayName());
    return shown;
}

// A bare profile for the selection rule, which needs no rig and no stored modes.
Profile mode(const QString& id, const QString& name)
{
    Profile::Fields fields;
    fields.name = name;
    return Profile(id, fields);
}

// Builds a restricting rule for the child whose daily calendar reaches one hour to each side of
// the present time: 13:05 to 15:05 around 14:05. The block is therefore in force when the dialog
// opens.
ModeRule blockOver(QStringList modes)
{
    ModeRule::Fields fields = ModeRule::instance().fields();
    fields.name = TemporaryRuleNames::userBlocked;
    fields.ruleType = ModeRuleType::RESTRICTED;
    fields.modes = std::move(modes);
    fields.avatars = { PinFamily::kid };
    fields.devices = { ModeRule::all };
    fields.calendars
        = { Calendar::instanceDaily(Timestamp::fromMillisecondsSinceEpoch(marchThird - 3'600'000),
            Timestamp::fromMillisecondsSinceEpoch(marchThird + 3'600'000)) };
    return ModeRule(fields);
}

} // namespace

// The block dialog: the end it writes, the modes it offers and selects, and the order and
// texts of its writes.
class TestBlockUserDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ModeRulesRig> rig_;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }

    // The sessions decide the order of the offered modes, so they go in before the dialog is
    // created. The dialog is handed out once modeField exists, which means its modes have arrived.
    BlockUserDialog* open(std::optional<ModeRule> rule = std::nullopt, const QList<Session>& sessions = {})
    {
        rig_->setTodaysSessions(sessions);
        rig_->screen.show(new QWidget, 1000);
        auto* dialog = new BlockUserDialog(*rig_->services, PinFamily::kidAvatar(), std::move(rule));
        WidgetExtension::showInPopup(window().page(), dialog).then([](std::optional<QVariant>) {});
        WidgetTestWindow::settle();
        if (!rig_->settle([dialog] { return dialog->modeField() != nullptr; }))
            qFatal("the block dialog did not get its modes");
        return dialog;
    }
    // Polls until the dialog is gone and returns false if it stays open, so tests wrap it in
    // QVERIFY.
    bool closed()
    {
        return rig_->settle([this] { return !window().find(QStringLiteral("BlockUserDialog")); });
    }
    void submit() { WidgetTestWindow::click(window().find(QStringLiteral("tid_dialog_submit"))); }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ModeRulesRig>(marchThird);
        rig_->screen.pinEnglish();
    }
    void cleanup() { rig_.reset(); }

    void theEndFollowsTheDuration_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<qint64>("end");
        // From 14:05 the first two rows end at 14:35 and 15:05. The rest of the day ends at
        // 23:59:59, not at 0:00 of the next day.
        QTest::newRow("30 minutes") << "block_dialog_30_min" << marchThird + 30 * 60'000;
        QTest::newRow("60 minutes") << "block_dialog_60_min" << marchThird + 60 * 60'000;
        QTest::newRow("rest of the day")
            << "block_dialog_rest_of_day"
            << QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59), QTimeZone::utc()).toMSecsSinceEpoch();
        // Choosing custom alone sets no later end: it begins at the present time, which the user
        // then has to move forward.
        QTest::newRow("custom") << "block_dialog_custom" << marchThird;
    }
    void theEndFollowsTheDuration()
    {
        QFETCH(QString, radio);
        QFETCH(qint64, end);
        BlockUserDialog* dialog = open();
        QCOMPARE(dialog->duration(), TemporaryRuleDialog::thirtyMinutes);
        // In the first row this clicks the radio that is already chosen, and the end must still be
        // 30 minutes ahead.
        WidgetTestWindow::click(window().find(radio));
        QCOMPARE(dialog->endMoment().toMSecsSinceEpoch(), end);
        // The custom field exists in the window for the custom choice and for no other, so this
        // line checks both directions.
        QCOMPARE(window().find(QStringLiteral("block_dialog_custom_field")) != nullptr,
            radio == QLatin1String("block_dialog_custom"));
    }

    void theRestOfTheDayEndsAtMidnightOnTheClockChangeDay()
    {
        // The rig from init is dropped first. Assigning straight away would build the new rig
        // while the old one is still alive.
        rig_.reset();
        // 9:00 is taken in the clock-change zone itself, so the rig's present time falls on the
        // right local day.
        const qint64 morning = QDateTime(FeatureScreenRig::clockChangeDay(), QTime(9, 0),
            QTimeZone(FeatureScreenRig::clockChangeZone.toUtf8()))
                                   .toMSecsSinceEpoch();
        rig_ = std::make_unique<ModeRulesRig>(morning);
        // The zone must be in use before the dialog opens, since the end of the day is worked out
        // in it.
        rig_->screen.useClockChangeZone();
        BlockUserDialog* dialog = open();
        dialog->setDuration(TemporaryRuleDialog::restOfDay);
        const QDateTime end = dialog->endMoment();
        QCOMPARE(end.date(), FeatureScreenRig::clockChangeDay());
        QCOMPARE(end.time(), QTime(23, 59, 59));
        // A day on which the clocks change is 23 or 25 hours long in most zones, so adding a fixed
        // length to its start would miss 23:59:59. Comparing milliseconds also checks the offset,
        // which equal dates and times would not.
        QCOMPARE(end.toMSecsSinceEpoch(),
            QDateTime(FeatureScreenRig::clockChangeDay(), QTime(23, 59, 59),
                QTimeZone(FeatureScreenRig::clockChangeZone.toUtf8()))
                .toMSecsSinceEpoch());
    }

    // Only the modes linked to the child itself, the most used today first, counted before
    // uncounted, then by name.
    void theOfferFollowsTodaysSessions_data()
    {
        QTest::addColumn<QStringList>("sessionModes");
        QTest::addColumn<QStringList>("offered");
        // Video and Reading are missing here because they are not linked to this child.
        QTest::newRow("no sessions: by name") << QStringList {} << QStringList { "Games", "School" };
        QTest::newRow("three before one") << QStringList { ModeRulesRig::school, ModeRulesRig::school,
            ModeRulesRig::school, ModeRulesRig::games }
                                          << QStringList { "School", "Games" };
        // One session is enough to move School ahead of Games, although Games comes first by name.
        QTest::newRow("counted before uncounted")
            << QStringList { ModeRulesRig::school } << QStringList { "School", "Games" };
        // The prefix other: marks a session of the second child. It must leave the order by name
        // untouched.
        QTest::newRow("other children's sessions do not count")
            << QStringList { "other:" + ModeRulesRig::school } << QStringList { "Games", "School" };
    }
    void theOfferFollowsTodaysSessions()
    {
        QFETCH(QStringList, sessionModes);
        QFETCH(QStringList, offered);
        QList<Session> sessions;
        for (const QString& entry : sessionModes) {
            // other: is six characters long, so mid(6) leaves the mode id. An entry without the
            // prefix is used whole and belongs to the child.
            const bool other = entry.startsWith(QLatin1String("other:"));
            // The growing list size gives the ids s0, s1, s2 and so on, so repeated modes still
            // count as separate sessions.
            sessions.append(ModeRulesRig::session(QStringLiteral("s") + QString::number(sessions.size()),
                other ? PinFamily::secondKid : PinFamily::kid, other ? entry.mid(6) : entry));
        }
        BlockUserDialog* dialog = open(std::nullopt, sessions);
        QCOMPARE(names(*dialog->offered()), offered);
        // Whatever the sessions are, a new block starts with all modes selected, and that entry
        // sits at index 0 ahead of the offered modes.
        QCOMPARE(dialog->selection(), QList<Profile> { TemporaryRuleDialog::allModes() });
        QCOMPARE(dialog->modeField()->labelAt(0), TemporaryRuleDialog::allModes().displayName());
    }

    void theSelectionRule_data()
    {
        QTest::addColumn<QStringList>("previous");
        QTest::addColumn<QStringList>("next");
        QTest::addColumn<QStringList>("kept");
        // The rule needs the previous selection as well as the next. ALL together with m1 could
        // mean that either was ticked last; what is new since the previous state decides which one
        // stays.
        QTest::newRow("ticking all modes unticks the rest")
            << QStringList { "m1", "m2" } << QStringList { "m1", "m2", "ALL" } << QStringList { "ALL" };
        QTest::newRow("ticking a mode unticks all modes")
            << QStringList { "ALL" } << QStringList { "ALL", "m1" } << QStringList { "m1" };
        QTest::newRow("unticking keeps the rest")
            << QStringList { "m1", "m2" } << QStringList { "m2" } << QStringList { "m2" };
        QTest::newRow("unticking everything") << QStringList { "ALL" } << QStringList {} << QStringList {};
    }
    void theSelectionRule()
    {
        QFETCH(QStringList, previous);
        QFETCH(QStringList, next);
        QFETCH(QStringList, kept);
        const auto modes = [](const QStringList& ids) {
            QList<Profile> list;
            // An id equal to ModeRule::all becomes the dialog's own all-modes entry. Other ids
            // become profiles whose id serves as their name too.
            for (const QString& id : ids)
                list.append(id == ModeRule::all ? TemporaryRuleDialog::allModes() : mode(id, id));
            return list;
        };
        QStringList ids;
        for (const Profile& chosen : TemporaryRuleDialog::adjustSelection(modes(previous), modes(next)))
            ids.append(chosen.id());
        QCOMPARE(ids, kept);
    }

    void anExistingBlockPreselectsItsModes()
    {
        // The block covers Games and Video, but Video is not offered for this child, so just Games
        // can be preselected.
        BlockUserDialog* dialog = open(blockOver({ ModeRulesRig::games, ModeRulesRig::video }));
        QCOMPARE(names(dialog->selection()), QStringList { "Games" });
        // A second dialog needs a clean window, so the first rig is destroyed before its successor
        // is made.
        rig_.reset();
        rig_ = std::make_unique<ModeRulesRig>(marchThird);
        QCOMPARE(open(blockOver({ ModeRule::all }))->selection(),
            QList<Profile> { TemporaryRuleDialog::allModes() });
    }

    void anEmptySelectionWritesNothing()
    {
        BlockUserDialog* dialog = open();
        // Index 0 is the all-modes entry, the one selected at the start, so toggling it leaves
        // nothing selected.
        dialog->modeField()->toggle(0);
        QVERIFY(dialog->selection().isEmpty());
        submit();
        QCOMPARE(dialog->modeError().value_or(QString()), QStringLiteral("Please choose at least one mode"));
        // The same text has to reach the field the user sees, not just the dialog's own state.
        QCOMPARE(dialog->modeField()->testError().value_or(QString()), *dialog->modeError());
        QVERIFY(rig_->storedRules().isEmpty());
        QVERIFY(rig_->logged().isEmpty());
        QVERIFY(window().find(QStringLiteral("BlockUserDialog")));
    }

    void aBlockOverAllModesIsStoredAndLogged()
    {
        // The defaults are enough here: all modes for 30 minutes.
        open();
        submit();
        QVERIFY(closed());
        const QList<ModeRule> rules = rig_->storedRules();
        QCOMPARE(rules.size(), qsizetype(1));
        QCOMPARE(rules.first().modes(), QStringList { ModeRule::all });
        QCOMPARE(rules.first().avatars(), QStringList { PinFamily::kid });
        // 14:05 plus 30 minutes is 14:35, logged below as 3 Mar 2:35pm. The block's text carries
        // the date, unlike the one for an access pass.
        QCOMPARE(rules.first().ttl()->toMillisecondsSinceEpoch(), marchThird + 30 * 60'000);
        QCOMPARE(rig_->logged(true),
            QStringList { PinFamily::kidUser
                + QStringLiteral(": All modes for Sam have been blocked until 3 Mar 2:35pm") });
        QCOMPARE(rig_->screen.toasts.shown, QStringList { QStringLiteral("SUCCESS Sam is blocked") });
    }

    void blockingChosenModesNamesThem()
    {
        BlockUserDialog* dialog = open();
        // Without sessions the offer is sorted by name, so places 0 and 1 are Games and School.
        // The stored ids and the log keep that order, and 60 minutes from 14:05 gives 3:05pm.
        dialog->setSelection({ dialog->offered()->at(0), dialog->offered()->at(1) });
        dialog->setDuration(TemporaryRuleDialog::sixtyMinutes);
        submit();
        QVERIFY(closed());
        QCOMPARE(
            rig_->storedRules().first().modes(), (QStringList { ModeRulesRig::games, ModeRulesRig::school }));
        QCOMPARE(rig_->logged(),
            QStringList {
                QStringLiteral("The modes Games, School for Sam have been blocked until 3 Mar 3:05pm") });
    }

    // The new block is stored before the old one goes, so the child is never left unblocked.
    void replacingABlockStoresTheNewOneFirst()
    {
        rig_->putRule(QStringLiteral("r-old"), blockOver({ ModeRulesRig::school, ModeRulesRig::games }));
        QStringList delivered;
        ValueStreamController<QList<ModeRule>>& rules = rig_->screen.hub().streams().listOfModeRules;
        // Records each list the stream delivers as a word such as old, old+new or new. A missing
        // or empty list gives an empty string. The listener is added once the old block is stored
        // and before the dialog opens, so the whole replacement is seen.
        const auto handle = rules.listen([&delivered](const std::optional<QList<ModeRule>>& list) {
            QStringList ids;
            for (const ModeRule& rule : list.value_or(QList<ModeRule> {}))
                ids.append(rule.id().value_or(QString()) == QLatin1String("r-old") ? QStringLiteral("old")
                                                                                   : QStringLiteral("new"));
            delivered.append(ids.join(QLatin1Char('+')));
        });
        open(rig_->stored(QStringLiteral("r-old")));
        submit();
        QVERIFY(closed());
        QVERIFY(rig_->settle([this] { return rig_->storedRules().size() == 1; }));
        // The listener writes into the local list delivered, so it is removed before that list
        // goes out of scope.
        rules.removeListener(handle);
        QVERIFY(!rig_->stored(QStringLiteral("r-old")));
        // An empty entry would mean a moment with no block at all, which is what deleting first
        // would cause. A null QString equals an empty one, so both are caught.
        QVERIFY(!delivered.contains(QString()));
        QCOMPARE(delivered.last(), QStringLiteral("new"));
        QStringList hubOrder;
        // The text for the lifted block names its modes in the order of the hub's profiles, while
        // the new block names them in the order offered. The expected text is therefore built from
        // the hub instead of being written out.
        for (const Profile& known : *rig_->screen.hub().streams().listOfProfiles.currentValue()) {
            if (known.id() == ModeRulesRig::school || known.id() == ModeRulesRig::games)
                hubOrder.append(known.displayName());
        }
        const QStringList logged = rig_->logged();
        QCOMPARE(logged.size(), qsizetype(2));
        QVERIFY(logged.contains(QStringLiteral("The modes ") + hubOrder.join(QStringLiteral(", "))
            + QStringLiteral(" for Sam have been unblocked")));
        QVERIFY(logged.contains(
            QStringLiteral("The modes Games, School for Sam have been blocked until 3 Mar 2:35pm")));
    }

    void aFailedCreationKeepsTheOldBlock()
    {
        rig_->putRule(QStringLiteral("r-old"), blockOver({ ModeRule::all }));
        open(rig_->stored(QStringLiteral("r-old")));
        // The fault is armed after the old block is stored and the dialog is open, so the next
        // write to this collection is the dialog's creation of the new block.
        rig_->screen.pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            FeatureScreenRig::accountPath(QStringLiteral("mode_rule")), QStringLiteral("unavailable"));
        submit();
        // The dialog does not close on failure, so the error toast is the event to wait for.
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QCOMPARE(rig_->screen.toasts.shown.size(), qsizetype(1));
        // Deleting comes after a successful creation. As the creation failed, the old block is
        // still the one stored rule, nothing is logged, and the dialog stays open for another try.
        QVERIFY(rig_->stored(QStringLiteral("r-old")));
        QCOMPARE(rig_->storedRules().size(), qsizetype(1));
        QVERIFY(rig_->logged().isEmpty());
        QVERIFY(window().find(QStringLiteral("BlockUserDialog")));
    }

    void aCustomEndInThePastIsRefused()
    {
        BlockUserDialog* dialog = open();
        WidgetTestWindow::click(window().find(QStringLiteral("block_dialog_custom")));
        // One minute before the present time, 14:04. The end is a full timestamp here, where the
        // access pass takes a time of day.
        dialog->setCustomEnd(Timestamp::fromMillisecondsSinceEpoch(marchThird - 60'000));
        submit();
        QCOMPARE(
            dialog->customError().value_or(QString()), QStringLiteral("Please choose an end later than now"));
        QVERIFY(window().find(QStringLiteral("block_dialog_custom_error")));
        QVERIFY(rig_->storedRules().isEmpty());
        QVERIFY(rig_->logged().isEmpty());
    }
};

QTEST_MAIN(TestBlockUserDialog)
#include "test_block_user_dialog.moc"
