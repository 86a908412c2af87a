/*
 * Builds mode rules in memory and checks which message, if any, the dialog controller's validate()
 * returns for them. Each test makes calendars and rules with the two builders below, hands
 * validate() the stored rules and the edited one, and compares the result with text looked up by
 * key. The rig supplies the clock that both the controller and the expected messages read, so a
 * calendar title comes out the same on both sides. No widget is shown and nothing is saved.
 */
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/mode_rules/mode_rule_dialog_controller.h"

#include <QTest>

using namespace zentavo;

namespace {

// The start date lies 86,400,000 ms, one day, before the rig's default now, so the recurrence has
// already begun when a rule is validated. The slot id is derived from the calendar id: "a" gives
// "a-s".
Calendar weekly(const QString& id, const QString& title, const QStringList& days, qint64 start, qint64 end)
{
    return Calendar(Calendar::Fields {
        .id = id,
        .title = title,
        .startDate = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 86'400'000),
        .timeSlots = { CalendarTimeSlot(id + QStringLiteral("-s"), start, end) },
        .recurrenceType = RecurrenceType::WEEKLY,
        .recurrenceList = days,
    });
}

ModeRule ruleOf(std::optional<QString> id, ModeRuleType type, QStringList modes, QStringList avatars,
    QStringList devices, QList<Calendar> calendars, bool enabled = true)
{
    // Starting from the fields of instance() leaves whatever is not set below at that instance's
    // values.
    ModeRule::Fields fields = ModeRule::instance().fields();
    fields.id = std::move(id);
    fields.name = QStringLiteral("rule");
    fields.ruleType = type;
    fields.modes = std::move(modes);
    fields.avatars = std::move(avatars);
    fields.devices = std::move(devices);
    fields.calendars = std::move(calendars);
    fields.enabled = enabled;
    return ModeRule(fields);
}

QString text(const char* key)
{
    return LocKey(QStringLiteral("mode_rule_dialog"), QString::fromLatin1(key)).text();
}

} // namespace

// The checks a rule passes before the dialog saves it.
class TestModeRuleDialogController : public QObject {
    Q_OBJECT

    std::unique_ptr<FeatureScreenRig> rig_;

    // Expected clash message: the translated template with {name} replaced by the calendar's title
    // at the rig's current time. It reads rig_, so it works only between init() and cleanup().
    QString overlap(const Calendar& calendar)
    {
        return text("error_calendar_overlap")
            .replace(QStringLiteral("{name}"), calendar.prettyTitle(rig_->pins.time().now()));
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() and cleanup() around each data row, so no row sees a rig used by
        // another.
        rig_ = std::make_unique<FeatureScreenRig>();
        rig_->pinEnglish();
    }
    void cleanup() { rig_.reset(); }

    void theEmptyListsAreNamedInTurn_data()
    {
        // "filled" counts how many lists have an entry, in the order modes, avatars, devices,
        // calendars. The expected error belongs to the first list still empty.
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("error");
        QTest::newRow("only a name") << 0 << "error_no_mode_selected";
        QTest::newRow("a mode") << 1 << "error_no_avatar_selected";
        QTest::newRow("a child") << 2 << "error_no_device_selected";
        QTest::newRow("a device") << 3 << "error_no_calendar";
        QTest::newRow("a calendar") << 4 << QString();
    }
    void theEmptyListsAreNamedInTurn()
    {
        QFETCH(int, filled);
        QFETCH(QString, error);
        // With filled = 2 the rule has mode "m1" and child "c1" but no device or calendar, so two
        // lists are empty and the device error must win.
        const ModeRule rule = ruleOf(std::nullopt, ModeRuleType::ALLOWED,
            filled > 0 ? QStringList { "m1" } : QStringList {},
            filled > 1 ? QStringList { "c1" } : QStringList {},
            filled > 2 ? QStringList { "pc" } : QStringList {},
            filled > 3 ? QList<Calendar> { weekly("a", "A", { "Mon" }, 3600, 7200) } : QList<Calendar> {});
        const ModeRuleDialogController controller(rig_->pins.time());
        // No stored rules are passed, so a clash with another rule cannot interfere. An accepted
        // rule returns no value, which is read here as an empty string to match the last row.
        QCOMPARE(controller.validate({}, rule).value_or(QString()),
            error.isEmpty() ? QString() : text(error.toLatin1().constData()));
    }

    // Which stored rules the edited one is compared with.
    void relatedRulesMatchOnTypeIdAndAllThreeLists_data()
    {
        QTest::addColumn<bool>("otherRestricts");
        QTest::addColumn<QStringList>("otherLists");
        QTest::addColumn<bool>("otherEnabled");
        QTest::addColumn<QString>("otherId");
        QTest::addColumn<QString>("editedId");
        QTest::addColumn<bool>("editedOverAll");
        QTest::addColumn<bool>("clash");
        // otherLists: its mode, child and device.
        QTest::newRow("same lists") << false << QStringList { "m1", "c1", "pc" } << true << "other"
                                    << "edited" << false << true;
        QTest::newRow("ALL in the other rule")
            << false << QStringList { "ALL", "ALL", "ALL" } << true << "other"
            << "edited" << false << true;
        // None of m9, c9 and laptop is named by the edited rule; its own "ALL" entries make the
        // two related.
        QTest::newRow("ALL in the edited rule")
            << false << QStringList { "m9", "c9", "laptop" } << true << "other"
            << "edited" << true << true;
        QTest::newRow("other type ignored") << true << QStringList { "m1", "c1", "pc" } << true << "other"
                                            << "edited" << false << false;
        QTest::newRow("disabled counts") << false << QStringList { "m1", "c1", "pc" } << false << "other"
                                         << "edited" << false << true;
        // Without this exclusion, a saved rule opened for editing would clash with its own stored
        // copy.
        QTest::newRow("own id excluded") << false << QStringList { "m1", "c1", "pc" } << true << "edited"
                                         << "edited" << false << false;
        // The empty edited id becomes nullopt below, so there is no id to exclude and the stored
        // rule counts although its id is "edited".
        QTest::newRow("new rule against all")
            << false << QStringList { "m1", "c1", "pc" } << true << "edited" << QString() << false << true;
        // Mode and device still match here; one differing list is enough to make the rules
        // unrelated.
        QTest::newRow("other child") << false << QStringList { "m1", "c2", "pc" } << true << "other"
                                     << "edited" << false << false;
        QTest::newRow("other device") << false << QStringList { "m1", "c1", "laptop" } << true << "other"
                                      << "edited" << false << false;
    }
    void relatedRulesMatchOnTypeIdAndAllThreeLists()
    {
        QFETCH(bool, otherRestricts);
        QFETCH(QStringList, otherLists);
        QFETCH(bool, otherEnabled);
        QFETCH(QString, otherId);
        QFETCH(QString, editedId);
        QFETCH(bool, editedOverAll);
        QFETCH(bool, clash);
        // Both calendars fall on Monday and share 5400 to 7200, so the outcome of a row depends
        // purely on whether the two rules are related.
        const Calendar mine = weekly("e", "Mine", { "Mon" }, 3600, 7200);
        const Calendar theirs = weekly("o", "Theirs", { "Mon" }, 5400, 9000);
        const ModeRule other
            = ruleOf(otherId, otherRestricts ? ModeRuleType::RESTRICTED : ModeRuleType::ALLOWED,
                { otherLists.at(0) }, { otherLists.at(1) }, { otherLists.at(2) }, { theirs }, otherEnabled);
        const QStringList all { "ALL" };
        const ModeRule edited = ruleOf(editedId.isEmpty() ? std::nullopt : std::optional<QString>(editedId),
            ModeRuleType::ALLOWED, editedOverAll ? all : QStringList { "m1" },
            editedOverAll ? all : QStringList { "c1" }, editedOverAll ? all : QStringList { "pc" }, { mine });
        const ModeRuleDialogController controller(rig_->pins.time());
        const std::optional<QString> error = controller.validate({ other }, edited);
        // A failed QCOMPARE returns from the test, so the dereference below is reached only when
        // an error exists.
        QCOMPARE(error.has_value(), clash);
        if (clash)
            QCOMPARE(*error, overlap(theirs));
    }

    // The message names the first calendar the clash check yields: another rule's, whose
    // calendars come first, and a clash between two other related rules fails too.
    void theClashNamesTheFirstCalendarYielded()
    {
        // The two Tuesday slots share 5400 to 7200, while the edited rule's calendar is on Sunday
        // and touches neither. The error can therefore come only from the two stored rules
        // clashing with each other.
        const Calendar first = weekly("a", "First", { "Tue" }, 3600, 7200);
        const Calendar second = weekly("b", "Second", { "Tue" }, 5400, 9000);
        const ModeRule one = ruleOf(
            QStringLiteral("one"), ModeRuleType::ALLOWED, { "ALL" }, { "ALL" }, { "ALL" }, { first });
        const ModeRule two = ruleOf(
            QStringLiteral("two"), ModeRuleType::ALLOWED, { "ALL" }, { "ALL" }, { "ALL" }, { second });
        const ModeRule edited = ruleOf(std::nullopt, ModeRuleType::ALLOWED, { "m1" }, { "c1" }, { "pc" },
            { weekly("e", "Mine", { "Sun" }, 3600, 7200) });
        const ModeRuleDialogController controller(rig_->pins.time());
        QCOMPARE(controller.validate({ one, two }, edited).value_or(QString()), overlap(first));
    }

    void theRulesOwnClashComesFirst()
    {
        const Calendar first = weekly("a", "First", { "Wed" }, 3600, 7200);
        const Calendar second = weekly("b", "Second", { "Wed" }, 5400, 9000);
        // This slot, 3600 to 9000, covers both of the edited rule's calendars, so a clash with
        // another rule exists as well and the order of the checks decides the message.
        const ModeRule other = ruleOf(QStringLiteral("other"), ModeRuleType::ALLOWED, { "ALL" }, { "ALL" },
            { "ALL" }, { weekly("o", "Theirs", { "Wed" }, 3600, 9000) });
        const ModeRule edited
            = ruleOf(std::nullopt, ModeRuleType::ALLOWED, { "m1" }, { "c1" }, { "pc" }, { first, second });
        const ModeRuleDialogController controller(rig_->pins.time());
        // The expected name is taken from overlapCalendars() instead of being fixed to "First" or
        // "Second". The list must be checked before first(), which needs a non-empty list.
        const QList<Calendar> own = Calendar::overlapCalendars({ first, second });
        QVERIFY(!own.isEmpty());
        QCOMPARE(controller.validate({ other }, edited).value_or(QString()), overlap(own.first()));
    }
};

// Supplies main() and runs the private slots. The moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestModeRuleDialogController)
#include "test_mode_rule_dialog_controller.moc"
