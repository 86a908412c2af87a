/*
 * Drives a DeviceModeTab for one device against a DevicesRig and checks both what the tab shows
 * and what lands in the store. init() starts a fresh rig with one device and four modes; a test
 * may add a rule with putRule() before open() builds and shows the tab. Clicks go through inView()
 * to the cards and switches, and results are read back from the stored rules, the reasons of the
 * stored actions and the rig's toasts. Writes come back to the tab through streams, so most checks
 * poll with settle() or the QTRY macros instead of comparing once.
 */
#include "cloud/document_snapshot.h"
#include "cloud/document_store.h"
#include "cloud/fault_injector.h"
#include "foundation/timestamp.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/calendar.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/wait_until.h"
#include "support/ui/devices_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/devices/device_mode_tab.h"
#include "widgets/fields/switch_field.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace zentavo;
using namespace zentavo::testing;

namespace {

// Scrolls the widget's list until the widget is in view, as a person would before a click.
QWidget* inView(QWidget* widget)
{
    // The walk starts at the parent and ends at the nearest scroll area, so with nested areas just
    // the innermost one scrolls. A null widget skips the loop and is returned as null.
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(widget, 0, 0);
            break;
        }
    }
    return widget;
}

const QString phone = QStringLiteral("phone");
const QString games = QStringLiteral("m-games");
const QString homework = QStringLiteral("m-homework");
const QString zoo = QStringLiteral("m-zoo");
const QString frozen = QStringLiteral("m-frozen");

// The multipliers 2 and 3 are repeated in the blocking test, which expects the rule written by the
// tab to carry them; change both places together.
Profile mode(const QString& id, const QString& name, bool blocked = false)
{
    Profile::Fields fields;
    fields.name = name;
    fields.blocked = blocked;
    fields.multiplier = 2;
    fields.illegalMultiplier = 3;
    return Profile(id, fields);
}

} // namespace

// Blocking and allowing modes on one device.
class TestDeviceModeTab : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicesRig> rig_;
    DeviceModeTab* tab_ = nullptr;

    void putModes()
    {
        // "homework" has a small first letter: in code unit order it comes after "Zoo", while an
        // order that ignores case would put it between Games and Zoo. The order test depends on
        // this.
        for (const Profile& each :
            { mode(games, QStringLiteral("Games")), mode(homework, QStringLiteral("homework")),
                mode(zoo, QStringLiteral("Zoo")), mode(frozen, QStringLiteral("Frozen"), true) })
            rig_->putInAccount(QStringLiteral("profiles/") + each.id(), each.forRequest());
        // Four modes are stored here but five are awaited, so the wait ends only when the list
        // also holds a mode that came from elsewhere. A stream without a value yet counts as an
        // empty list.
        QVERIFY(rig_->settle([this] {
            return rig_->hub().streams().listOfProfiles.currentValue().value_or(QList<Profile> {}).size()
                >= 5;
        }));
    }

    // Covers all modes and all devices; the caller varies the two things that decide whether the
    // tab's device counts as blocked. Avatars "ALL" with enabled true locks the switch, while a
    // single child or enabled false leaves it free.
    ModeRule familyRule(const QString& id, QStringList avatars, bool enabled = true) const
    {
        ModeRule::Fields fields;
        fields.id = id;
        fields.enabled = enabled;
        fields.name = QStringLiteral("Bedtime");
        fields.ruleType = ModeRuleType::RESTRICTED;
        fields.modes = { QStringLiteral("ALL") };
        fields.avatars = std::move(avatars);
        fields.devices = { QStringLiteral("ALL") };
        // The timestamp lies 86,400,000 ms, one day, before the rig's current time, so it is
        // already past when the tab reads the rule.
        fields.calendars = { Calendar::instanceDaily(
            Timestamp::fromMillisecondsSinceEpoch(rig_->clock().nowMs() - 86'400'000)) };
        return ModeRule(fields);
    }

    // Returns once the hub's stream lists the rule, so a tab opened afterwards finds it from the
    // start. The rule must have an id, as it is dereferenced for the path.
    void putRule(const ModeRule& rule)
    {
        rig_->putInAccount(QStringLiteral("mode_rule/") + *rule.id(), rule.forRequest());
        QVERIFY(rig_->settle([this, &rule] {
            for (const ModeRule& listed :
                rig_->hub().streams().listOfModeRules.currentValue().value_or(QList<ModeRule> {}))
                if (listed.id() == rule.id())
                    return true;
            return false;
        }));
    }

    // Waits in two steps: first for the tab to finish loading, then for the games card, so that
    // later lookups through card() have something to find.
    void open()
    {
        tab_ = new DeviceModeTab(*rig_->services, phone);
        rig_->show(tab_, 520);
        QVERIFY(rig_->settle([this] { return tab_->initialised() && !tab_->isLoading(); }));
        QTRY_VERIFY(card(games));
    }

    // Looks the card up anew on each call and gives null when there is none, which lets the QTRY
    // macros poll it without holding an old pointer.
    QWidget* card(const QString& id) const
    {
        return tab_->findChild<QWidget*>(QStringLiteral("modeCard_") + id);
    }
    SwitchField* allowSwitch(const QString& id) const
    {
        QWidget* shown = card(id);
        return shown ? shown->findChild<SwitchField*>(QStringLiteral("allowSwitch")) : nullptr;
    }

    // Reads the store directly and not through the tab, so a test sees what was really written.
    QList<DocumentSnapshot> rules() const
    {
        return rig_->pins.hub.store.readAll(FeatureScreenRig::accountPath(QStringLiteral("mode_rule")));
    }
    // One entry per stored action, so the size of the list also tells how many actions were
    // recorded.
    QStringList reasons() const
    {
        QStringList found;
        for (const DocumentSnapshot& action :
            rig_->pins.hub.store.readAll(FeatureScreenRig::accountPath(QStringLiteral("actions"))))
            found.append(action.data().value(QStringLiteral("reason")).toString());
        return found;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<DevicesRig>();
        rig_->start();
        rig_->putDevice(DevicesRig::device(phone, QStringLiteral("Sam's phone"), QStringLiteral("android")));
        putModes();
    }
    void cleanup()
    {
        // The tab was built on the rig's services, so it has to go before the rig does. The
        // pointer is cleared so that a following test which fails before open() does not delete it
        // twice.
        delete tab_;
        tab_ = nullptr;
        rig_.reset();
    }

    // Capitals sort before small letters, as the names are stored.
    void modesAreInCodeUnitOrder()
    {
        open();
        QList<int> tops;
        // The expected order is F, G, Z, h, with code units 0x46, 0x47, 0x5A and 0x68. Mapping to
        // the tab makes the heights comparable whatever containers lie between.
        for (const QString& id : { QStringLiteral("m-frozen"), games, zoo, homework })
            tops.append(card(id)->mapTo(tab_, QPoint()).y());
        QVERIFY(std::is_sorted(tops.begin(), tops.end()));
        // is_sorted also accepts equal heights, as when all cards sit at 0. adjacent_find reaches
        // the end, index 4 here, only if no two neighbours are equal.
        QCOMPARE(int(std::adjacent_find(tops.begin(), tops.end()) - tops.begin()), int(tops.size()));
    }

    void blockingWritesOneRuleAndOneActionAndAllowingRemovesIt()
    {
        // Counting from a baseline keeps the test independent of rules the rig may already hold.
        const qsizetype before = rules().size();
        open();
        QVERIFY(allowSwitch(games)->value());
        QTest::mouseClick(inView(allowSwitch(games)), Qt::LeftButton);
        QTRY_COMPARE(rules().size(), before + 1);
        std::optional<ModeRule> made;
        // The test does not know the id of the new rule, so it searches by name; snapshots that do
        // not parse into a rule are passed over.
        for (const DocumentSnapshot& snapshot : rules()) {
            std::optional<ModeRule> rule = ModeRule::fromDocumentSnapshot(snapshot.id(), snapshot.data());
            if (rule && rule->fields().name == QStringLiteral("Blocked in Device Settings"))
                made = rule;
        }
        QVERIFY(made);
        const ModeRule::Fields& f = made->fields();
        QCOMPARE(f.ruleType, ModeRuleType::RESTRICTED);
        QVERIFY(f.enabled);
        // The rule is narrow in mode and device but covers all avatars: it blocks this one mode on
        // this one device for everybody.
        QCOMPARE(f.modes, QStringList { games });
        QCOMPARE(f.devices, QStringList { phone });
        QCOMPARE(f.avatars, QStringList { QStringLiteral("ALL") });
        QCOMPARE(f.multiplier, 2.0);
        QCOMPARE(f.illegalMultiplier, 3.0);
        QCOMPARE(f.calendars.size(), qsizetype(1));
        QTRY_COMPARE(reasons(),
            QStringList { QStringLiteral("The the mode Games has been temporarily blocked on device") });
        QTRY_COMPARE(rig_->toasts.shown, QStringList { QStringLiteral("SUCCESS global::message_save") });
        // Both waits are needed before the second click: the switch has to show the mode as
        // blocked, so that the click means allowing it again.
        QTRY_VERIFY(tab_->isBlocked(games));
        QTRY_VERIFY(!allowSwitch(games)->value());

        QTest::mouseClick(inView(allowSwitch(games)), Qt::LeftButton);
        QTRY_COMPARE(rules().size(), before);
        // Allowing adds a second action and leaves the first in place. The check uses contains()
        // so that it does not depend on the order of the stored actions.
        QTRY_COMPARE(reasons().size(), qsizetype(2));
        QVERIFY(reasons().contains(QStringLiteral("The the mode Games has been unblocked on device")));
        QTRY_VERIFY(allowSwitch(games)->value());
    }

    // A rule over the whole family is not the tab's to remove: the switch shows it, locked.
    void aFamilyWideRuleLocksTheSwitchAndIsNeverDeleted()
    {
        putRule(familyRule(QStringLiteral("r-bed"), { QStringLiteral("ALL") }));
        open();
        SwitchField* toggle = allowSwitch(games);
        QVERIFY(!toggle->value());
        QVERIFY(!toggle->reactsToClicks());
        QVERIFY(card(games)->findChild<QWidget*>(QStringLiteral("blockedElsewhereHint")));
        QTest::mouseClick(inView(toggle), Qt::LeftButton);
        // The locked switch would swallow the click by itself, so the tab's own method is called
        // as well, to show that it too leaves the foreign rule alone.
        tab_->toggleModeAvailability(false, mode(games, QStringLiteral("Games")));
        // An absence cannot be polled for: a QTRY check would pass at once, before a late delete
        // had arrived.
        runEventsFor(200); // whatever the store would still deliver
        QVERIFY(rig_->pins.hub.store.read(
            FeatureScreenRig::accountPath(QStringLiteral("mode_rule")), QStringLiteral("r-bed")));
        QVERIFY(reasons().isEmpty());
        QVERIFY(!allowSwitch(games)->value());
    }

    // Each row breaks one condition of a blocking rule: the first is enabled but covers one child,
    // the second covers everyone but is disabled.
    void rulesThatDoNotBlockTheDevice_data()
    {
        QTest::addColumn<QStringList>("avatars");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("one child only") << QStringList { PinFamily::kid } << true;
        QTest::newRow("switched off") << QStringList { QStringLiteral("ALL") } << false;
    }
    void rulesThatDoNotBlockTheDevice()
    {
        QFETCH(QStringList, avatars);
        QFETCH(bool, enabled);
        putRule(familyRule(QStringLiteral("r-other"), avatars, enabled));
        open();
        QVERIFY(allowSwitch(games)->value());
        QVERIFY(allowSwitch(games)->reactsToClicks());
        QVERIFY(!card(games)->findChild<QWidget*>(QStringLiteral("blockedElsewhereHint")));
    }

    void aModeSwitchedOffForTheFamilyExplainsWhy()
    {
        open();
        QVERIFY(!allowSwitch(frozen)->reactsToClicks());
        // The click goes to a point near the row's corner, since the switch itself does not react;
        // the row is what gives the explanation.
        QTest::mouseClick(inView(card(frozen)->findChild<QWidget*>(QStringLiteral("allowRow"))),
            Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(rig_->toasts.shown, QStringList { QStringLiteral("INFO global::message_mode_disabled") });
        QVERIFY(reasons().isEmpty());
    }

    void expandingASecondCardCollapsesTheFirst()
    {
        open();
        QTest::mouseClick(
            inView(card(games)->findChild<QPushButton*>(QStringLiteral("show_all"))), Qt::LeftButton);
        // The tab holds at most one expanded id, so opening zoo replaces games. The games card
        // goes from seven slots back to one and offers "show_all" again.
        QTRY_COMPARE(tab_->expandedMode(), std::optional<QString>(games));
        QTRY_COMPARE(card(games)->findChildren<QWidget*>(QStringLiteral("slot")).size(), qsizetype(7));
        QTest::mouseClick(
            inView(card(zoo)->findChild<QPushButton*>(QStringLiteral("show_all"))), Qt::LeftButton);
        QTRY_COMPARE(tab_->expandedMode(), std::optional<QString>(zoo));
        QTRY_COMPARE(card(games)->findChildren<QWidget*>(QStringLiteral("slot")).size(), qsizetype(1));
        QVERIFY(card(games)->findChild<QPushButton*>(QStringLiteral("show_all")));
        QTest::mouseClick(
            inView(card(zoo)->findChild<QPushButton*>(QStringLiteral("hide_all"))), Qt::LeftButton);
        QTRY_COMPARE(tab_->expandedMode(), std::optional<QString>());
    }

    void aFailedBlockShowsTheErrorAndRecordsNothing()
    {
        open();
        // Armed after open(), so that the write which fails is the one the click causes.
        rig_->faults().failNext(FaultInjector::Operation::Write,
            FeatureScreenRig::accountPath(QStringLiteral("mode_rule")), QStringLiteral("permission-denied"));
        QTest::mouseClick(inView(allowSwitch(games)), Qt::LeftButton);
        QTRY_COMPARE(rig_->toasts.shown.size(), qsizetype(1));
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        // No action may claim a block that was not stored, and the switch has to end up showing
        // the mode as allowed.
        QVERIFY(reasons().isEmpty());
        QTRY_VERIFY(allowSwitch(games)->value());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output is included here, after the
// class.
QTEST_MAIN(TestDeviceModeTab)
#include "test_device_mode_tab.moc"
