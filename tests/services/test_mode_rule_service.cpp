/*
 * Checks the rule engine, which picks the mode rules in force at a moment and works out time,
 * multipliers and tokens, and the store side, which writes, reads and streams rules. Engine tests
 * pass rule lists built by small helpers straight to the service and compare ids in order. Store
 * tests write through the service and read back through the admin handle of an in-test store, so a
 * result does not rest on the service's own reading. init builds a new store, clock and service
 * for each test function and data row, with account a1 selected and the time at noon on Wednesday
 * 6 March 2024 in Berlin.
 */
#include "cloud/collection_reference.h"
#include "cloud/document_reference.h"
#include "cloud/firestore_provider_impl.h"
#include "cloud/store_error.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/current_time_zone.h"
#include "foundation/int_extensions.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "model/avatar.h"
#include "model/historical_multiplier.h"
#include "model/profile.h"
#include "model/session.h"
#include "services/calendar_service.h"
#include "services/mode_rule_service.h"
#include "services/temporary_rule_names.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/fake_selected_ids.h"
#include "support/services/stream_recorder.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace zentavo;

// Lets QTest columns and QFETCH carry whole rule lists; it has to stand at global scope.
Q_DECLARE_METATYPE(QList<zentavo::ModeRule>)

namespace {

// Defined before now, which is built from it: objects at namespace scope in one file are
// initialised in order of definition.
const QTimeZone berlin("Europe/Berlin");
// Stands for a missing id in data rows, whose columns are plain strings. It differs from the empty
// string, so a rule with an empty id is not mistaken for no rule.
const QString none = QStringLiteral("<none>");

// Wednesday 6 March 2024.
QDateTime local(int day, int hour = 12, int minute = 0, int month = 3)
{
    // The month comes last because nearly every moment lies in March: local(6, 18) is 6 March at
    // 18:00.
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), berlin);
}
const QDateTime now = local(6);

Timestamp stamp(const QDateTime& dateTime)
{
    return Timestamp::fromDateTime(dateTime);
}

// Turns the placeholder of a data row back into a missing value; other text, the empty string
// included, passes through.
std::optional<QString> optionalId(const QString& text)
{
    return text == none ? std::nullopt : std::optional<QString>(text);
}

// Describes a rule by what a test cares about; the defaults give an enabled, allowing rule for kid
// in all modes and on all devices. Rows fill it both by position, as in { "daily1", 1, { daily() }
// }, and by designated names, which must follow declaration order, so moving a member breaks or
// silently changes them.
struct RuleSpec {
    QString id;
    qint64 priority = 1;
    QList<Calendar> calendars {};
    ModeRuleType type = ModeRuleType::ALLOWED;
    // A rule meant for the whole family has to name ALL here, since the default covers one child.
    QStringList avatars { "kid" };
    QStringList modes { "ALL" };
    QStringList devices { "ALL" };
    QList<ModeRule::Exclusion> exclusions {};
    bool enabled = true;
    QString name {};
};

// Fields without a place in RuleSpec, such as multiplier or userBaseTime, keep their defaults;
// tests that need them take fields() of the result, change it and build a new rule.
ModeRule rule(RuleSpec spec)
{
    ModeRule::Fields f;
    f.id = spec.id;
    f.enabled = spec.enabled;
    // Falling back to the id keeps ordinary rules from having a consequence name, which changes
    // how passed dates are treated.
    f.name = spec.name.isEmpty() ? spec.id : spec.name;
    f.ruleType = spec.type;
    f.priority = spec.priority;
    f.modes = spec.modes;
    f.avatars = spec.avatars;
    f.devices = spec.devices;
    f.calendars = spec.calendars;
    f.excludeCalendars = spec.exclusions;
    return ModeRule(f);
}

// Entries follow the kind: weekday names for WEEKLY, a day of the month for MONTHLY, day and month
// such as 6-3 for ANNUALLY, none for DAILY.
Calendar repeating(RecurrenceType kind, const QStringList& entries = {})
{
    Calendar::Fields f;
    // The window opens on 1 March at midnight, before the moments the tests ask about, so the
    // entries alone decide whether the calendar matches.
    f.startDate = stamp(local(1, 0));
    f.recurrenceType = kind;
    f.recurrenceList = entries;
    return Calendar(f);
}
Calendar daily()
{
    return repeating(RecurrenceType::DAILY);
}

// Entries are written day first, as in 06-03-2024. Without a slot, an entry for today already
// matches at noon.
Calendar dated(
    RecurrenceType kind, const QStringList& entries, std::optional<CalendarTimeSlot> slot = std::nullopt)
{
    Calendar::Fields f;
    // Dated entries do not look at the window: a start after the moment changes nothing.
    f.startDate = stamp(local(20, 0));
    f.recurrenceType = kind;
    f.recurrenceList = entries;
    if (slot) {
        f.timeSlots = { *slot };
    }
    return Calendar(f);
}

// A consequence rule of an overdue activity quotes the activity's name.
const QString consequenceName = QStringLiteral("Blocked until \"Homework\" is approved");

// The defaults give a running session: not finished, with a multiplier above 0 in its history. An
// empty multiplier list gives a session without history.
Session session(const QString& avatarId, const QString& modeId, double seconds, bool finished = false,
    QList<double> multipliers = { 1.0 })
{
    Session::Fields f;
    f.avatarId = avatarId;
    f.profileId = modeId;
    f.secondsOnline = seconds;
    f.finished = finished;
    for (double m : multipliers) {
        // One history entry per multiplier, in the order given; only the multiplier differs
        // between them.
        f.historicalMultipliers.append(HistoricalMultiplier(0, m, QString(), Timestamp()));
    }
    return Session(QStringLiteral("s"), f);
}

// The days differ so that a test can tell which one a value came from. The third is Wednesday, the
// day the clock shows, with 3600 s free and 7200 s in all.
Avatar child()
{
    Avatar::Fields f;
    f.allowances = Allowances(Day(1000, 2000, 111), Day(0, 0, 0), Day(3600, 7200, 999), Day(0, 0, 0),
        Day(0, 0, 0), Day(0, 0, 0), Day(0, 0, 0));
    // Turns up as minutesPerToken in an access pass made for this child.
    f.tokenTimeRate = 2.5;
    return Avatar(QStringLiteral("kid"), f);
}

// Keeps order and duplicates, because both are part of what the matching tests check. A rule
// without id shows as a question mark instead of vanishing.
QStringList ids(const QList<ModeRule>& rules)
{
    QStringList out;
    for (const ModeRule& r : rules) {
        out.append(r.id().value_or(QStringLiteral("?")));
    }
    return out;
}

} // namespace

// Each test starts from an empty store, because the members held by pointer are rebuilt in init
// and released in cleanup. Tests up to spentTimeInTokens exercise the engine with rules in memory;
// those after it go through the store.
class TestModeRuleService : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    // Handed to no other object, yet setNow moves the time the service sees, so it has to exist
    // while the service is used.
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<StoreFixture> store_;
    std::unique_ptr<FirestoreProviderImpl> provider_;
    std::unique_ptr<FakeSelectedIds> ids_;
    // Held by value and shared by all tests, unlike the members around it.
    CalendarService calendars_;
    std::unique_ptr<ModeRuleService> service_;

    // Reads past the service, with the admin handle. A failed read and a missing document both
    // give nothing, so an empty result alone does not tell them apart.
    std::optional<DocumentMap> stored(const QString& id) const
    {
        const Outcome<DocumentSnapshot> read
            = StoreFixture::await(store_->admin->doc(QStringLiteral("accounts/a1/mode_rule/") + id).get());
        if (!read.ok() || !read.value().exists()) {
            return std::nullopt;
        }
        return read.value().data();
    }
    // Takes the value without checking the outcome, so it relies on the read succeeding.
    QList<DocumentSnapshot> storedAll() const
    {
        return StoreFixture::await(store_->admin->collection(QStringLiteral("accounts/a1/mode_rule")).get())
            .value()
            .documents();
    }
    // Dereferences both the document and the parsed rule: use it only for an id known to be stored
    // in readable form.
    ModeRule storedRule(const QString& id) const { return *ModeRule::fromDocumentSnapshot(id, *stored(id)); }

private Q_SLOTS:
    // Start of day and time left until midnight depend on the zone, so it is fixed once for the
    // whole run instead of following the machine.
    void initTestCase() { CurrentTimeZone::setZone(berlin); }
    // The zone is set through a static call, so it would outlast this object without the reset.
    void cleanupTestCase() { CurrentTimeZone::reset(); }
    void init()
    {
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_.path());
        clock_ = std::make_unique<FakeClock>(now.toMSecsSinceEpoch());
        time_ = std::make_unique<TimeService>(*prefs_);
        store_ = std::make_unique<StoreFixture>();
        provider_ = std::make_unique<FirestoreProviderImpl>(store_->admin);
        ids_ = std::make_unique<FakeSelectedIds>();
        // Selected before the service is built, so every test starts with an account;
        // inertWithoutAccount takes it away again.
        ids_->accountId().add(QStringLiteral("a1"));
        service_ = std::make_unique<ModeRuleService>(
            *time_, calendars_, *provider_, *ids_, LogService::instance());
    }
    void cleanup()
    {
        // Released in reverse order of construction, so that nothing outlives what it was built
        // on: the service first, the preferences last.
        service_.reset();
        ids_.reset();
        provider_.reset();
        store_.reset();
        time_.reset();
        clock_.reset();
        prefs_.reset();
    }

    // Engine
    void findMatchedRules_data();
    void findMatchedRules();
    void firstRuleThroughTheLookupInterface();
    void malformedDatedEntrySkippedAndLoggedOnce();
    void deviceBlockLookup_data();
    void deviceBlockLookup();
    void findDeviceBlockRuleIgnoresFamilyWideBlocks();
    void spentTimeCountsWholeSecondsPerSession();
    void freeAndPaidTime_data();
    void freeAndPaidTime();
    void multipliers_data();
    void multipliers();
    void spentTimeInTokens();

    // Store
    void inertWithoutAccount();
    void setReadUpdateAndDelete();
    void failedWritesAreLoggedAndReported();
    void unreadableDocumentsSkipped();
    void exclusionPairStoredOnce();
    void accessPassKinds_data();
    void accessPassKinds();
    void childAndDeviceBlocks();
};

void TestModeRuleService::findMatchedRules_data()
{
    QTest::addColumn<QList<ModeRule>>("rules");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("avatarId");
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<QString>("modeId");
    QTest::addColumn<QStringList>("expected");

    const QString kid = QStringLiteral("kid");
    // Rows state only what differs from noon on 6 March, kid, d1 and m1. The expected ids come
    // before the moment so that the trailing arguments can be left out.
    auto row
        = [&](const char* name, const QList<ModeRule>& rules, const QStringList& expected,
              const QDateTime& moment = now, const QString& avatarId = QStringLiteral("kid"),
              const QString& deviceId = QStringLiteral("d1"), const QString& modeId = QStringLiteral("m1")) {
              QTest::newRow(name) << rules << moment << avatarId << deviceId << modeId << expected;
          };
    using R = RecurrenceType;

    // Both rules match on a Wednesday. The one with priority 2 comes out first although it is
    // listed second.
    row("priority first",
        { rule({ "daily1", 1, { daily() } }), rule({ "weekly2", 2, { repeating(R::WEEKLY, { "Wed" }) } }) },
        { "weekly2", "daily1" });
    // With equal priority the kind of calendar decides, so the one-off rule overtakes the daily
    // one listed before it.
    row("then calendar kind",
        { rule({ "daily", 1, { daily() } }), rule({ "oneOff", 1, { dated(R::ONE_OFF, { "06-03-2024" }) } }) },
        { "oneOff", "daily" });
    // Declaration order puts ONE_OFF first and NONE last; the rank puts ONE_OFF, NONE above MONTHLY.
    row("kind rank, not declaration order",
        { rule({ "monthly", 1, { repeating(R::MONTHLY, { "6" }) } }),
            rule({ "annually", 1, { repeating(R::ANNUALLY, { "6-3" }) } }),
            rule({ "none", 1, { dated(R::NONE, { "06-03-2024" }) } }),
            rule({ "weekend", 1, { repeating(R::WEEKEND, { "Wed" }) } }) },
        { "none", "annually", "monthly", "weekend" });
    // An empty expected list means that no rule may match; the calendar here would, so the switch
    // alone decides.
    row("disabled rule", { rule({ .id = "off", .calendars = { daily() }, .enabled = false }) }, {});
    // 6 March 2024 is a Wednesday, so an entry for Thursday leaves the rule out.
    row("calendar not matching", { rule({ "weekly", 1, { repeating(R::WEEKLY, { "Thu" }) } }) }, {});
    row("other child", { rule({ .id = "sis", .calendars = { daily() }, .avatars = { "sis" } }) }, {});
    row("all children", { rule({ .id = "all", .calendars = { daily() }, .avatars = { "ALL" } }) }, { "all" });

    const ModeRule onD1 = rule({ .id = "onD1", .calendars = { daily() }, .devices = { "d1" } });
    row("device listed", { onD1 }, { "onD1" });
    row("other device", { onD1 }, {}, now, kid, "d2");
    // A missing device id satisfies only rules for ALL devices; a rule that lists devices is left
    // out rather than assumed to fit.
    row("no device id, device listed", { onD1 }, {}, now, kid, none);
    row("no device id, all devices", { rule({ "all", 1, { daily() } }) }, { "all" }, now, kid, none);
    const ModeRule inM1 = rule({ .id = "inM1", .calendars = { daily() }, .modes = { "m1" } });
    row("mode listed", { inM1 }, { "inM1" });
    row("other mode", { inM1 }, {}, now, kid, "d1", "m2");
    // Modes follow the same principle as devices: without a mode id only ALL fits.
    row("no mode id, mode listed", { inM1 }, {}, now, kid, "d1", none);
    row("no mode id, all modes", { rule({ "all", 1, { daily() } }) }, { "all" }, now, kid, "d1", none);

    // An exclusion pairs a child with a date; without a date it holds on every day.
    const ModeRule excludedAlways = rule({ .id = "weekly",
        .calendars = { repeating(R::WEEKLY, { "Wed", "Thu" }) },
        .avatars = { "ALL" },
        .exclusions = { { "kid", std::nullopt } } });
    row("exclusion without date", { excludedAlways }, {});
    // The rule covers ALL children and the exclusion names kid, so sis still gets it.
    row("exclusion of another child", { excludedAlways }, { "weekly" }, now, "sis");
    // Exclusion dates are written year first, 2024-03-06, while calendar entries are written day
    // first, 06-03-2024.
    const ModeRule excludedToday = rule({ .id = "weekly",
        .calendars = { repeating(R::WEEKLY, { "Wed", "Thu" }) },
        .exclusions = { { "kid", QStringLiteral("2024-03-06") } } });
    row("exclusion of today", { excludedToday }, {});
    // 7 March is a Thursday, which the rule also lists, so the rule returns once the excluded day
    // is over.
    row("exclusion of today, tomorrow", { excludedToday }, { "weekly" }, local(7));

    // The entry is for yesterday with a slot from 8:00 to 9:00. Because the name has the
    // consequence form, the passed entry stays in force, and the slot no longer limits it.
    const QList<ModeRule> consequence { rule({ .id = "c",
        .calendars
        = { dated(R::ONE_OFF, { "05-03-2024" }, CalendarTimeSlot(std::nullopt, 8 * 3600, 9 * 3600)) },
        .type = ModeRuleType::RESTRICTED,
        .name = consequenceName }) };
    // 23:59 lies far outside the slot of 8:00 to 9:00, yet the rule holds.
    row("consequence of yesterday, any time today", consequence, { "c" }, local(6, 23, 59));
    // The exclusion is compared with the entry's own date, 5 March, not with today's, so excluding
    // that day lifts the consequence that carried over from it.
    row("consequence of yesterday, excluded for its date",
        { rule({ .id = "c",
            .calendars = { dated(R::ONE_OFF, { "05-03-2024" }) },
            .exclusions = { { "kid", QStringLiteral("2024-03-05") } },
            .name = consequenceName }) },
        {});
    // Same date as the consequence rows but an ordinary name: such a rule ends with its day.
    row("parent's dated rule of yesterday", { rule({ "extra", 1, { dated(R::NONE, { "05-03-2024" }) } }) },
        {});
    // The slot runs from 18:00 to 0, where the end 0 means midnight at the end of the day rather
    // than an empty slot.
    const QList<ModeRule> evening { rule({ "evening", 1,
        { dated(R::ONE_OFF, { "06-03-2024" }, CalendarTimeSlot(std::nullopt, 18 * 3600, 0)) } }) };
    row("today's entry before its slot", evening, {}, local(6, 17, 59));
    // The start of a slot is included: 17:59 is too early, 18:00 already matches.
    row("today's entry in its slot", evening, { "evening" }, local(6, 18));
    row("today's entry until midnight", evening, { "evening" }, local(6, 23, 59));
    // A consequence name carries passed entries forward but does not bring a future one in early.
    row("tomorrow's entry",
        { rule(
            { .id = "c", .calendars = { dated(R::ONE_OFF, { "07-03-2024" }) }, .name = consequenceName }) },
        {});
    // Each passed entry counts as a match of its own, so one rule with two such entries appears
    // twice; callers cannot take the ids as unique.
    row("two passed entries give two matches",
        { rule({ .id = "c",
            .calendars = { dated(R::NONE, { "04-03-2024", "05-03-2024" }) },
            .name = consequenceName }) },
        { "c", "c" });
    // All four have priority 1. The two ONE_OFF rules come first and keep their list order, then
    // NONE, and WEEKLY follows last although it was listed second.
    row("repeating before dated in rule order",
        { rule({ "dated", 1, { dated(R::ONE_OFF, { "06-03-2024" }) } }),
            rule({ "weekly", 1, { repeating(R::WEEKLY, { "Wed" }) } }),
            rule({ "none", 1, { dated(R::NONE, { "06-03-2024" }) } }),
            rule({ "oneOff", 1, { dated(R::ONE_OFF, { "06-03-2024" }) } }) },
        { "dated", "oneOff", "none", "weekly" });
}

void TestModeRuleService::findMatchedRules()
{
    QFETCH(QList<ModeRule>, rules);
    QFETCH(QDateTime, moment);
    QFETCH(QString, avatarId);
    QFETCH(QString, deviceId);
    QFETCH(QString, modeId);
    QFETCH(QStringList, expected);

    // Compares whole lists, so a wrong order or a repeated match fails as well as a missing one.
    QCOMPARE(
        ids(service_->findMatchedRules(rules, moment, avatarId, optionalId(deviceId), optionalId(modeId))),
        expected);
}

void TestModeRuleService::firstRuleThroughTheLookupInterface()
{
    const QList<ModeRule> rules { rule({ "low", 0, { daily() } }), rule({ "high", 3, { daily() } }) };
    // Calls through the base type, as code that knows just the lookup interface would.
    const ModeRuleLookup& lookup = *service_;
    // Priority 3 beats 0 although the lower rule is listed first; the single lookup returns the
    // head of the sorted matches.
    QCOMPARE(lookup.findMatchedRule(rules, now, "kid", QStringLiteral("d1"), QStringLiteral("m1"))->id(),
        QStringLiteral("high"));
    // An empty rule list gives no rule instead of an error.
    QVERIFY(!service_->findMatchedRule({}, now, "kid", std::nullopt, std::nullopt));
}

void TestModeRuleService::malformedDatedEntrySkippedAndLoggedOnce()
{
    // Has to exist before the first lookup to capture what that lookup logs.
    testing::CapturedLog log;
    // The first entry is written year first, which calendar entries do not accept. The second is
    // today's date and must still match, so one bad entry does not disable the rule.
    const QList<ModeRule> rules { rule({ .id = "c",
        .calendars = { dated(RecurrenceType::NONE, { "2024-03-05", "06-03-2024" }) },
        .name = consequenceName }) };
    QCOMPARE(
        ids(service_->findMatchedRules(rules, now, "kid", std::nullopt, std::nullopt)), QStringList { "c" });
    QCOMPARE(
        ids(service_->findMatchedRules(rules, now, "kid", std::nullopt, std::nullopt)), QStringList { "c" });
    // Two lookups met the same bad entry, but it is reported once, so repeated lookups do not
    // flood the log.
    QCOMPARE(log.count(QStringLiteral("2024-03-05")), 1);
}

// The lookup takes a device and a mode but no child, so only restricting rules for ALL children
// count. Each row with the placeholder as its result breaks one condition.
void TestModeRuleService::deviceBlockLookup_data()
{
    QTest::addColumn<QList<ModeRule>>("rules");
    QTest::addColumn<QString>("modeId");
    QTest::addColumn<QString>("expected");

    const ModeRuleType restricted = ModeRuleType::RESTRICTED;
    const ModeRule familyWide { rule(
        { .id = "family", .calendars = { daily() }, .type = restricted, .avatars = { "ALL" } }) };
    QTest::newRow("family-wide block") << QList<ModeRule> { familyWide } << "m1"
                                       << "family";
    // The exclusion for kid has no effect, as the lookup is not asked about a particular child.
    QTest::newRow("exclusions not looked at") << QList<ModeRule> { rule({ .id = "x",
        .calendars = { daily() },
        .type = restricted,
        .avatars = { "ALL" },
        .exclusions = { { "kid", std::nullopt } } }) }
                                              << "m1"
                                              << "x";
    // A one-off calendar whose day is today counts as a match, just like a repeating one.
    QTest::newRow("dated calendar matching today") << QList<ModeRule> { rule({ .id = "o",
        .calendars = { Calendar::instanceOneOff(stamp(local(6, 0))) },
        .type = restricted,
        .avatars = { "ALL" } }) } << "m1"
                                                   << "o";
    // findMatchedRules would carry this consequence over from yesterday; the device lookup does
    // not, so a passed date gives no block.
    QTest::newRow("dated calendar of yesterday") << QList<ModeRule> { rule({ .id = "o",
        .calendars = { dated(RecurrenceType::ONE_OFF, { "05-03-2024" }) },
        .type = restricted,
        .avatars = { "ALL" },
        .name = consequenceName }) } << "m1" << none;
    // The avatars default to kid alone, and a block for one child does not block the device for
    // everyone.
    QTest::newRow("one child's block")
        << QList<ModeRule> { rule({ .id = "kid", .calendars = { daily() }, .type = restricted }) } << "m1"
        << none;
    // The type is left at its default, ALLOWED, so the rule matches the day but blocks nothing.
    QTest::newRow("allowing rule") << QList<ModeRule> {
        rule({ .id = "a", .calendars = { daily() }, .avatars = { "ALL" } })
    } << "m1" << none;
    QTest::newRow("switched off") << QList<ModeRule> { rule({ .id = "off",
        .calendars = { daily() },
        .type = restricted,
        .avatars = { "ALL" },
        .enabled = false }) } << "m1"
                                  << none;
    QTest::newRow("other device") << QList<ModeRule> { rule({ .id = "d2",
        .calendars = { daily() },
        .type = restricted,
        .avatars = { "ALL" },
        .devices = { "d2" } }) } << "m1"
                                  << none;
    const ModeRule m2 = rule({ .id = "m2",
        .calendars = { daily() },
        .type = restricted,
        .avatars = { "ALL" },
        .modes = { "m2" } });
    QTest::newRow("other mode") << QList<ModeRule> { m2 } << "m1" << none;
    // Without a mode id, a block that lists modes cannot be said to apply and is left out.
    QTest::newRow("no mode id, mode listed") << QList<ModeRule> { m2 } << none << none;
    QTest::newRow("no mode id, all modes") << QList<ModeRule> { familyWide } << none << "family";
    // The family-wide rule has the default priority 1 and is listed first, but priority 3 wins.
    QTest::newRow("higher priority first") << QList<ModeRule> { familyWide,
        rule({ .id = "p3",
            .priority = 3,
            .calendars = { daily() },
            .type = restricted,
            .avatars = { "ALL" },
            .devices = { "d1" } }) } << "m1"
                                           << "p3";
}

void TestModeRuleService::deviceBlockLookup()
{
    QFETCH(QList<ModeRule>, rules);
    QFETCH(QString, modeId);
    QFETCH(QString, expected);

    const std::optional<ModeRule> found
        = service_->isRestrictedModeRuleExist(rules, now, "d1", optionalId(modeId));
    // A found rule without id would give an empty string, not the placeholder, so it still fails a
    // row that expects no rule.
    QCOMPARE(found ? found->id().value_or(QString()) : none, expected);
}

void TestModeRuleService::findDeviceBlockRuleIgnoresFamilyWideBlocks()
{
    const Timestamp dayStart = stamp(local(6, 0));
    // Four blocks with the same name and calendar that differ only in modes and devices: all
    // devices, another device, two modes, and exactly m1 on d1.
    const ModeRule familyWide = rule({ .id = "family",
        .calendars = { Calendar::instanceDaily(dayStart) },
        .type = ModeRuleType::RESTRICTED,
        .avatars = { "ALL" },
        .modes = { "m1" },
        .devices = { "ALL" },
        .name = TemporaryRuleNames::deviceBlocked });
    const ModeRule otherDevice = rule({ .id = "d2",
        .calendars = { Calendar::instanceDaily(dayStart) },
        .type = ModeRuleType::RESTRICTED,
        .avatars = { "ALL" },
        .modes = { "m1" },
        .devices = { "d2" },
        .name = TemporaryRuleNames::deviceBlocked });
    // Covers m1 on d1 but also m2, so lifting it would free a mode that nobody asked about.
    const ModeRule twoModes = rule({ .id = "two",
        .calendars = { Calendar::instanceDaily(dayStart) },
        .type = ModeRuleType::RESTRICTED,
        .avatars = { "ALL" },
        .modes = { "m1", "m2" },
        .devices = { "d1" },
        .name = TemporaryRuleNames::deviceBlocked });
    const ModeRule own = rule({ .id = "own",
        .calendars = { Calendar::instanceDaily(dayStart) },
        .type = ModeRuleType::RESTRICTED,
        .avatars = { "ALL" },
        .modes = { "m1" },
        .devices = { "d1" },
        .name = TemporaryRuleNames::deviceBlocked });

    // The family-wide rule shows the mode as blocked, but only the device's own block is lifted.
    QCOMPARE(service_->isRestrictedModeRuleExist({ familyWide, own }, now, "d1", QStringLiteral("m1"))->id(),
        QStringLiteral("family"));
    // Only the block whose single mode and single device are the ones asked for is returned,
    // although it comes last in the list.
    QCOMPARE(
        ModeRuleService::findDeviceBlockRule({ familyWide, otherDevice, twoModes, own }, "d1", "m1")->id(),
        QStringLiteral("own"));
    // With the exact block gone, the broader ones are not offered as a substitute.
    QVERIFY(!ModeRuleService::findDeviceBlockRule({ familyWide, otherDevice, twoModes }, "d1", "m1"));
}

void TestModeRuleService::spentTimeCountsWholeSecondsPerSession()
{
    const ModeRule inM1 = rule({ .id = "r", .modes = { "m1" } });
    // Two sessions of 100.6 s show the rounding; the other two differ in mode or in child.
    const QList<Session> sessions { session("kid", "m1", 100.6), session("kid", "m1", 100.6),
        session("kid", "m2", 500), session("sis", "m1", 500) };
    // Each session is cut to whole seconds before adding: 100 + 100 = 200. Adding first would give
    // 201.2 and then 201.
    QCOMPARE(ModeRuleService::getAvatarSpentTime("kid", inM1, sessions), 200);
    // For ALL modes the 500 s in m2 join in, 200 + 500 = 700, while the session of sis stays out.
    QCOMPARE(ModeRuleService::getAvatarSpentTime("kid", rule({ .id = "all" }), sessions), 700);
    QCOMPARE(ModeRuleService::getAvatarSpentTime("kid", inM1, {}), 0);
}

void TestModeRuleService::freeAndPaidTime_data()
{
    QTest::addColumn<bool>("paid");
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<qint64>("userBaseTime");
    QTest::addColumn<qint64>("maxAllowedTime");
    QTest::addColumn<double>("spent");
    QTest::addColumn<bool>("succeeded");
    // A value below 0 stands for a result without body, which differs from a body of 0.
    QTest::addColumn<qint64>("body");
    QTest::addColumn<QString>("message");

    using IntExtensions::formatSecondsToHrsMin;
    // The clock reads 20:00 local.
    QTest::newRow("free, multiplier zero: rest of the day")
        << false << 0.0 << qint64(3600) << qint64(7200) << 99999.0 << true << qint64(14400)
        << "Multiplier is zero. Left time " + formatSecondsToHrsMin(14400);
    // 3600.9 s spent count as 3600, which reaches the base of 3600, so nothing is left. The
    // refusal still carries a body, 0.
    QTest::newRow("free, base used up")
        << false << 1.0 << qint64(3600) << qint64(7200) << 3600.9 << false << qint64(0)
        << "Total time spent: " + formatSecondsToHrsMin(3600) + " out of " + formatSecondsToHrsMin(3600);
    // 3600 base minus 1000 spent leaves 2600; the maximum of 7200 plays no part in free time.
    QTest::newRow("free, time left") << false << 1.0 << qint64(3600) << qint64(7200) << 1000.0 << true
                                     << qint64(2600) << "Left time for today: " + formatSecondsToHrsMin(2600);
    // With a multiplier of zero nothing has to be paid for, so the paid check refuses and gives no
    // body.
    QTest::newRow("paid, multiplier zero") << true << 0.0 << qint64(3600) << qint64(7200) << 0.0 << false
                                           << qint64(-1) << "Multiplier is zero. All available time is free.";
    // Paid time begins where free time ends: 1000 s spent lie below the base, so 7200 - 3600 =
    // 3600 s can be paid for.
    QTest::newRow("paid, counted from the base")
        << true << 1.0 << qint64(3600) << qint64(7200) << 1000.0 << true << qint64(3600)
        << "Left paid time for today: " + formatSecondsToHrsMin(3600);
    // Once the time spent passes the base it is what counts: 7200 - 5000 = 2200.
    QTest::newRow("paid, counted from the time spent")
        << true << 1.0 << qint64(3600) << qint64(7200) << 5000.0 << true << qint64(2200)
        << "Left paid time for today: " + formatSecondsToHrsMin(2200);
    // Spending the whole maximum leaves no paid time. Unlike the free check, this refusal has no
    // body.
    QTest::newRow("paid, all used") << true << 1.0 << qint64(3600) << qint64(7200) << 7200.0 << false
                                    << qint64(-1) << "There is no paid time left to today";
}

void TestModeRuleService::freeAndPaidTime()
{
    QFETCH(bool, paid);
    QFETCH(double, multiplier);
    QFETCH(qint64, userBaseTime);
    QFETCH(qint64, maxAllowedTime);
    QFETCH(double, spent);
    QFETCH(bool, succeeded);
    QFETCH(qint64, body);
    QFETCH(QString, message);

    // At 20:00 four hours remain until midnight, the 14400 s expected when free time has a
    // multiplier of zero, however much was spent.
    clock_->setNow(local(6, 20).toMSecsSinceEpoch());
    // The rule lists only m1, the mode of the session below, so all of the spent time counts.
    ModeRule::Fields f = rule({ .id = "r", .modes = { "m1" } }).fields();
    f.multiplier = multiplier;
    f.userBaseTime = userBaseTime;
    f.maxAllowedTime = maxAllowedTime;
    const QList<Session> sessions { session("kid", "m1", spent) };

    // The paid check is static and works from the rule and sessions alone; the free check needs
    // the service, because the rest of the day depends on the clock.
    const Result<qint64> result = paid ? ModeRuleService::isAvatarHasPaidTime("kid", ModeRule(f), sessions)
                                       : service_->isAvatarHasFreeTime("kid", ModeRule(f), sessions);
    QCOMPARE(result.isSucceed(), succeeded);
    QCOMPARE(result.message(), message);
    QCOMPARE(result.body(), body < 0 ? std::nullopt : std::optional<qint64>(body));
}

void TestModeRuleService::multipliers_data()
{
    QTest::addColumn<bool>("allowConcurrency");
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<double>("illegalMultiplier");
    QTest::addColumn<int>("running");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<double>("concurrency");
    QTest::addColumn<QString>("message");

    // Three running sessions share the time, so each gets a concurrency factor of 1/3; that alone
    // is an effect, although both multipliers are 1.
    QTest::newRow("three running share") << true << 1.0 << 1.0 << 3 << true << 1.0 / 3 << "Multiply it";
    // With concurrency off the three running sessions do not matter and the factor stays 1; the
    // multiplier of 0.5 makes the result a success.
    QTest::newRow("concurrency off") << false << 0.5 << 1.0 << 3 << true << 1.0 << "Multiply it";
    QTest::newRow("one running, all ones")
        << true << 1.0 << 1.0 << 1 << false << 1.0
        << "No effects from multipliers, allowConcurrency=true, activeSessions=1";
    // The message still reports three sessions, though they were not used for the factor.
    QTest::newRow("concurrency off, all ones")
        << false << 1.0 << 1.0 << 3 << false << 1.0
        << "No effects from multipliers, allowConcurrency=false, activeSessions=3";
}

void TestModeRuleService::multipliers()
{
    QFETCH(bool, allowConcurrency);
    QFETCH(double, multiplier);
    QFETCH(double, illegalMultiplier);
    QFETCH(int, running);
    QFETCH(bool, succeeded);
    QFETCH(double, concurrency);
    QFETCH(QString, message);

    ModeRule::Fields f = rule({ .id = "r" }).fields();
    f.allowConcurrency = allowConcurrency;
    f.multiplier = multiplier;
    f.illegalMultiplier = illegalMultiplier;
    // Finished sessions and those whose history holds no multiplier above 0 are not running.
    QList<Session> sessions { session("kid", "m1", 10, true), session("kid", "m1", 10, false, { 0.0 }),
        session("kid", "m1", 10, false, {}) };
    // Their history mixes 0.0 and 0.5: a single multiplier above 0 is enough for a session to be
    // running. The three sessions above must not raise the count.
    for (int i = 0; i < running; ++i) {
        sessions.append(session("kid", "m1", 10, false, { 0.0, 0.5 }));
    }

    const Result<SessionInfo> result = ModeRuleService::getMultiplier(ModeRule(f), sessions);
    QCOMPARE(result.isSucceed(), succeeded);
    QCOMPARE(result.message(), message);
    // A result that did not succeed still has a body, with all three factors at 1, so a caller can
    // multiply by it without effect.
    const SessionInfo expected
        = succeeded ? SessionInfo(multiplier, concurrency, illegalMultiplier) : SessionInfo(1, 1, 1);
    QCOMPARE(result.body(), std::optional<SessionInfo>(expected));
}

void TestModeRuleService::spentTimeInTokens()
{
    ModeRule::Fields f = rule({ .id = "r" }).fields();
    // Online time is 0 here, so the tokens can only come from secondsOnPoints.
    Session::Fields s = session("kid", "m1", 0).fields();
    s.secondsOnPoints = 600;
    f.minutesPerToken = 5;
    // 600 s are 10 minutes, and at 5 minutes per token that makes 2 tokens.
    QCOMPARE(ModeRuleService::spentTimeInTokens(ModeRule(f), Session("s", s)),
        Result<double>(true, QString(), 2.0));
    // A rate of zero would mean dividing by zero, so the service answers with a failure and a
    // message instead.
    f.minutesPerToken = 0;
    QCOMPARE(ModeRuleService::spentTimeInTokens(ModeRule(f), Session("s", s)),
        Result<double>(false, QStringLiteral("spent time can not be recalculate")));
}

void TestModeRuleService::inertWithoutAccount()
{
    // Takes back the account that init selected.
    ids_->accountId().add(std::nullopt);
    QVERIFY(!service_->modeRuleCollection());

    StreamRecorder<QList<ModeRule>> recorder(service_->modeRuleStream());
    // Without an account the stream ends at once and delivers nothing, not even an empty list; a
    // listener waiting for a first value would not get one.
    QVERIFY(recorder.isDone());
    QVERIFY(recorder.values().isEmpty());

    const ModeRule r = rule({ "r", 1, { daily() } });
    // Every write below fails with the same code, so a caller can tell a missing account from a
    // store error.
    const QString precondition = QString::fromLatin1(StoreErrorCode::failedPrecondition);
    QCOMPARE(finish(service_->add(r)).error().code(), precondition);
    QCOMPARE(finish(service_->set(QStringLiteral("r"), r)).error().code(), precondition);
    QCOMPARE(
        finish(service_->update(QStringLiteral("r"), { { "enabled", false } })).error().code(), precondition);
    QCOMPARE(finish(service_->remove(QStringLiteral("r"))).error().code(), precondition);
    QCOMPARE(finish(service_->addExcludedCalendars(QStringLiteral("r"), { { "kid", std::nullopt } }))
                 .error()
                 .code(),
        precondition);
    QCOMPARE(finish(service_->blockAvatarUntil(child(), stamp(local(6, 18)), { "ALL" })).error().code(),
        precondition);
    // Reading has no error to report: the rule is simply absent.
    QVERIFY(!finish(service_->modeRuleFuture(QStringLiteral("r"))));
    // The null rule is refused before the account is looked at.
    QCOMPARE(finish(service_->set(QStringLiteral("r"), std::nullopt)).error().message(),
        ModeRuleService::nullRuleMessage);

    // Confirms through the admin handle that none of the refused writes reached the account
    // selected before.
    QVERIFY(StoreFixture::await(store_->admin->collection(QStringLiteral("accounts/a1/mode_rule")).get())
                .value()
                .isEmpty());
}

void TestModeRuleService::setReadUpdateAndDelete()
{
    StreamRecorder<QList<ModeRule>> recorder(service_->modeRuleStream());
    // The first value arrives even though the collection is empty, so a listener can tell an empty
    // list from one still loading.
    QVERIFY(recorder.waitForValues(1));
    QVERIFY(recorder.last().isEmpty());

    ModeRule::Fields f = rule({ "r1", 2, { daily() }, ModeRuleType::ALLOWED, { "kid" }, { "m1" } }).fields();
    f.userBaseTime = 3600;
    f.multiplier = 0.5;
    const ModeRule original(f);
    QCOMPARE(finish(service_->set(QStringLiteral("r1"), original)).value(), QStringLiteral("r1"));
    // Refused without touching the document: the read that follows still finds the rule stored
    // before.
    QCOMPARE(finish(service_->set(QStringLiteral("r1"), std::nullopt)).error().message(),
        ModeRuleService::nullRuleMessage);
    QCOMPARE(*finish(service_->modeRuleFuture(QStringLiteral("r1"))), original);
    QVERIFY(!finish(service_->modeRuleFuture(QStringLiteral("missing"))));
    QVERIFY(!finish(service_->modeRuleFuture(std::nullopt)));
    // The listener is told asynchronously, so the comparison is repeated until it holds or times
    // out.
    QTRY_COMPARE(recorder.last(), QList<ModeRule> { original });

    // A set without id gets a fresh document.
    const Outcome<QString> fresh = finish(service_->set(std::nullopt, original));
    // The rule passed in still has the id r1, but the missing argument decides, so r1 is not
    // overwritten.
    QVERIFY(fresh.ok() && fresh.value() != QStringLiteral("r1"));
    QTRY_COMPARE(recorder.last().size(), 2);

    // One field and one dotted key change; the rest of the rule stays.
    QVERIFY(finish(
        service_->update(QStringLiteral("r1"), { { "enabled", false }, { "calendars", DocumentList {} } }))
                .ok());
    // Checks the changed fields and a sample of the untouched ones, which an update that replaced
    // the document would have lost.
    const ModeRule updated = *finish(service_->modeRuleFuture(QStringLiteral("r1")));
    QVERIFY(!updated.enabled());
    QVERIFY(updated.calendars().isEmpty());
    QCOMPARE(updated.userBaseTime(), 3600);
    QCOMPARE(updated.multiplier(), 0.5);
    QCOMPARE(updated.modes(), QStringList { "m1" });
    // A missing id is an invalid argument here, whereas set takes it as a request for a new
    // document.
    QCOMPARE(finish(service_->update(std::nullopt, { { "enabled", true } })).error().code(),
        QString::fromLatin1(StoreErrorCode::invalidArgument));

    QVERIFY(finish(service_->remove(QStringLiteral("r1"))).ok());
    QVERIFY(!stored(QStringLiteral("r1")));
    QVERIFY(!finish(service_->remove(std::nullopt)).ok());
    // Only the document with the generated id remains, and the open stream hears of the removal.
    QTRY_COMPARE(recorder.last().size(), 1);
    QVERIFY(!recorder.isDone());
}

void TestModeRuleService::failedWritesAreLoggedAndReported()
{
    testing::CapturedLog log;
    // Each failNext arms one failure for the next operation of its kind on the path, so it has to
    // come right before the call under test.
    FaultInjector& faults = store_->store->faults();
    const QString path = QStringLiteral("accounts/a1/mode_rule");
    const QString unavailable = QString::fromLatin1(StoreErrorCode::unavailable);

    faults.failNext(FaultInjector::Operation::Write, path, unavailable);
    const Outcome<QString> set = finish(service_->set(QStringLiteral("r1"), rule({ "r1", 1, { daily() } })));
    QCOMPARE(set.error().code(), unavailable);
    // The message gains the service's prefix, while the store's error code is passed on unchanged.
    QVERIFY(set.error().message().startsWith(ModeRuleService::setErrorPrefix));
    QCOMPARE(log.count(QStringLiteral("Set modeRule collection")), 1);

    // The previous fault is used up, so each kind of write gets its own and its own log entry.
    faults.failNext(FaultInjector::Operation::Write, path, unavailable);
    QCOMPARE(finish(service_->blockAvatarUntil(child(), stamp(local(6, 18)), { "ALL" })).error().code(),
        unavailable);
    QCOMPARE(log.count(QStringLiteral("blockAvatarUntil")), 1);

    faults.failNext(FaultInjector::Operation::Write, path, unavailable);
    QCOMPARE(finish(service_->addExcludedCalendars(QStringLiteral("r1"), { { "kid", std::nullopt } }))
                 .error()
                 .code(),
        unavailable);
    QCOMPARE(log.count(QStringLiteral("addExceptions")), 1);
    // None of the three failed writes left a document behind, not even a partial one.
    QVERIFY(storedAll().isEmpty());

    // A listener refused by the store is logged and the live list goes on.
    faults.failNext(FaultInjector::Operation::Listen, path, unavailable);
    StreamRecorder<QList<ModeRule>> recorder(service_->modeRuleStream());
    // The refusal goes to the log and not to the listener, whose error list stays empty.
    QTRY_COMPARE(log.count(QStringLiteral("modeRuleStream")), 1);
    QVERIFY(recorder.errors().isEmpty());
}

void TestModeRuleService::unreadableDocumentsSkipped()
{
    testing::CapturedLog log;
    const ModeRule good = rule({ "good", 1, { daily() } });
    // The broken documents are written directly, because the service itself takes only whole
    // rules.
    const CollectionReference collection = store_->admin->collection(QStringLiteral("accounts/a1/mode_rule"));
    QVERIFY(
        StoreFixture::await(collection.doc(QStringLiteral("a-bad")).set({ { "calendars", "not a list" } }))
            .ok());
    // An empty document exists in the store but does not make a rule.
    QVERIFY(StoreFixture::await(collection.doc(QStringLiteral("b-empty")).set({})).ok());
    QVERIFY(finish(service_->set(QStringLiteral("good"), good)).ok());

    StreamRecorder<QList<ModeRule>> recorder(service_->modeRuleStream());
    QVERIFY(recorder.waitForValues(1));
    // The two broken documents sort before the good one by id, so reading must go on after a
    // failure rather than stop at the first.
    QCOMPARE(recorder.last(), QList<ModeRule> { good });
    // A single read treats an unreadable document like a missing one.
    QVERIFY(!finish(service_->modeRuleFuture(QStringLiteral("a-bad"))));
    QVERIFY(!finish(service_->modeRuleFuture(QStringLiteral("b-empty"))));
}

void TestModeRuleService::exclusionPairStoredOnce()
{
    QVERIFY(finish(service_->set(QStringLiteral("r1"), rule({ "r1", 1, { daily() } }))).ok());
    // The first and last pair are equal, so the repetition lies within one call; the next call
    // repeats a pair that is already stored.
    const QList<ModeRule::Exclusion> pairs { { "kid", QStringLiteral("2024-03-06") }, { "sis", std::nullopt },
        { "kid", QStringLiteral("2024-03-06") } };
    QVERIFY(finish(service_->addExcludedCalendars(QStringLiteral("r1"), pairs)).ok());
    QVERIFY(finish(service_->addExcludedCalendars(QStringLiteral("r1"), { { "sis", std::nullopt } })).ok());

    const QList<ModeRule::Exclusion> expected { { "kid", QStringLiteral("2024-03-06") },
        { "sis", std::nullopt } };
    // One entry per pair remains, in order of first appearance. Child and date together make the
    // pair.
    QCOMPARE(storedRule(QStringLiteral("r1")).excludeCalendars(), expected);
    // Stored as the rule's own form writes them, null date included.
    const DocumentList entries
        = stored(QStringLiteral("r1"))->value(QStringLiteral("excludeCalendars")).toList();
    // The missing date is stored as an explicit null and not left out. The same form each time
    // matters, since an entry written differently would not count as equal.
    QCOMPARE(
        entries.at(1).toMap(), (DocumentMap { { "avatarId", "sis" }, { "dateString", DocumentValue() } }));
    QVERIFY(!finish(service_->addExcludedCalendars(std::nullopt, expected)).ok());
}

void TestModeRuleService::accessPassKinds_data()
{
    // Passed as a number and cast back in the test, so the enum needs no metatype declaration.
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<qint64>("userBaseTime");
    QTest::addColumn<qint64>("maxAllowedTime");

    // Today (Wednesday) allows 3600 s free and 7200 s in all.
    QTest::newRow("free pass") << int(AccessType::FREE_PASS) << 0.0 << qint64(0) << qint64(0);
    // The discount halves the multiplier and leaves the day's allowances as they are; the free
    // pass sets the multiplier and both times to zero.
    QTest::newRow("half price") << int(AccessType::DISCOUNT_50_PERCENT_PASS) << 0.5 << qint64(3600)
                                << qint64(7200);
    QTest::newRow("access pass") << int(AccessType::ACCESS_PASS) << 1.0 << qint64(3600) << qint64(7200);
}

void TestModeRuleService::accessPassKinds()
{
    QFETCH(int, kind);
    QFETCH(double, multiplier);
    QFETCH(qint64, userBaseTime);
    QFETCH(qint64, maxAllowedTime);

    // The end serves twice: as the end of the calendar and as the ttl of the stored rule.
    const Timestamp until = stamp(local(6, 18));
    const Outcome<QString> added = finish(
        service_->accessPassAvatarUntil(child(), { "m1", "m2" }, until, static_cast<AccessType>(kind)));
    QVERIFY(added.ok());
    // The id is taken from the result because the store generates it. The calendar starts at
    // midnight today, not at the moment of the call. Priority 2 places a pass ahead of the
    // temporary blocks, which have 1. The two times come from Wednesday, the third day of child(),
    // but the warning is 111, the value of the first day, and not Wednesday's 999.
    const ModeRule expected(ModeRule::Fields {
        .id = added.value(),
        .enabled = true,
        .name = TemporaryRuleNames::accessPass,
        .ruleType = ModeRuleType::ALLOWED,
        .priority = 2,
        .modes = { "m1", "m2" },
        .avatars = { "kid" },
        .devices = { "ALL" },
        .calendars = { Calendar::instanceDaily(stamp(local(6, 0)), until) },
        .userBaseTime = userBaseTime,
        .maxAllowedTime = maxAllowedTime,
        .multiplier = multiplier,
        .illegalMultiplier = multiplier,
        .minutesPerToken = 2.5,
        .warning = 111,
        .allowConcurrency = false,
        .ttl = until,
    });
    QCOMPARE(storedRule(added.value()), expected);

    // The pass is in force for the child until its end, and not from then on.
    const QList<ModeRule> rules { storedRule(added.value()) };
    // One minute before the end the pass still applies, here for the second of its two modes.
    QCOMPARE(ids(service_->findMatchedRules(
                 rules, local(6, 17, 59), "kid", QStringLiteral("d1"), QStringLiteral("m2"))),
        QStringList { added.value() });
    // The end is excluded: at 18:00 sharp the pass is over.
    QVERIFY(service_->findMatchedRules(rules, local(6, 18), "kid", QStringLiteral("d1"), QStringLiteral("m2"))
                .isEmpty());
}

void TestModeRuleService::childAndDeviceBlocks()
{
    const Timestamp until = stamp(local(6, 18));
    const Outcome<QString> block = finish(service_->blockAvatarUntil(child(), until, { "ALL" }));
    QVERIFY(block.ok());
    // A block for one child on all devices, with the same midnight start and ttl as a pass but
    // priority 1. Multipliers and times are not set and keep their defaults.
    const ModeRule expectedBlock(ModeRule::Fields {
        .id = block.value(),
        .enabled = true,
        .name = TemporaryRuleNames::userBlocked,
        .ruleType = ModeRuleType::RESTRICTED,
        .priority = 1,
        .modes = { "ALL" },
        .avatars = { "kid" },
        .devices = { "ALL" },
        .calendars = { Calendar::instanceDaily(stamp(local(6, 0)), until) },
        .allowConcurrency = false,
        .ttl = until,
    });
    QCOMPARE(storedRule(block.value()), expectedBlock);

    Profile::Fields modeFields;
    // The multipliers differ from each other and from 1, so a swapped or dropped value would show
    // in the stored rule.
    modeFields.multiplier = 0.5;
    modeFields.illegalMultiplier = 2;
    const Outcome<QString> deviceBlock
        = finish(service_->blockModeForDevice(Profile("m1", modeFields), "d1"));
    QVERIFY(deviceBlock.ok());
    // This local hides the member function of the same name from here on; storedRule and storedAll
    // can still be called.
    const ModeRule stored = storedRule(deviceBlock.value());
    // The reverse of the child's block: ALL children, one mode, one device. It takes both
    // multipliers from the mode and has neither an end nor a ttl.
    const ModeRule expectedDeviceBlock(ModeRule::Fields {
        .id = deviceBlock.value(),
        .enabled = true,
        .name = TemporaryRuleNames::deviceBlocked,
        .ruleType = ModeRuleType::RESTRICTED,
        .priority = 1,
        .modes = { "m1" },
        .avatars = { "ALL" },
        .devices = { "d1" },
        .calendars = { Calendar::instanceDaily(stamp(local(6, 0))) },
        .multiplier = 0.5,
        .illegalMultiplier = 2,
        .allowConcurrency = false,
    });
    QCOMPARE(stored, expectedDeviceBlock);
    // Without an end date and ttl the block lasts until someone lifts it.
    QVERIFY(!stored.calendars().first().endDate());
    QVERIFY(!stored.ttl());

    // Days later the device block still holds; the child's block has ended.
    const QList<ModeRule> rules { storedRule(block.value()), stored };
    // 9 March, three days after the child's block ended.
    const QDateTime later = local(9, 12);
    QCOMPARE(service_->isRestrictedModeRuleExist(rules, later, "d1", QStringLiteral("m1")), stored);
    QCOMPARE(ModeRuleService::findDeviceBlockRule(rules, "d1", "m1"), stored);
    // The device block is for ALL children, so it also turns up in the lookup for kid, now as the
    // only match.
    QCOMPARE(ids(service_->findMatchedRules(rules, later, "kid", QStringLiteral("d1"), QStringLiteral("m1"))),
        QStringList { deviceBlock.value() });

    // A mode without id writes nothing.
    const qsizetype before = storedAll().size();
    QVERIFY(!finish(service_->blockModeForDevice(Profile(QString(), modeFields), "d1")).ok());
    QCOMPARE(storedAll().size(), before);
}

// Runs the tests with a QCoreApplication and no display; the moc output is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestModeRuleService)
#include "test_mode_rule_service.moc"
