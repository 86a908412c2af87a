#include "model/mode_allowance.h"
#include "model/mode_rule_display_name.h"
#include "model/mode_rule_lookup.h"
#include "support/foundation/scoped_localisations.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;

namespace {
// The rule engine's answer, fixed by the test.
class StubLookup final : public ModeRuleLookup {
public:
    std::optional<ModeRule> rule;
    std::optional<ModeRule> findMatchedRule(const QList<ModeRule>&, const QDateTime&, const QString&,
        const std::optional<QString>&, const QString&) const override
    {
        return rule;
    }
};

// 2024-03-04 is a Monday.
QDateTime monday(int h, int m = 0, int s = 0)
{
    return QDateTime(QDate(2024, 3, 4), QTime(h, m, s), QTimeZone::utc());
}

Timestamp stamp(const QDateTime& dateTime)
{
    return Timestamp::fromDateTime(dateTime);
}

Profile mode(const QString& id = "m1")
{
    Profile::Fields f;
    f.linkedSmartIds = { "avat_a1" };
    f.timeSlots = { TimeSlot({ "mon" }, "12:00:00", "", "08:00:00") };
    return Profile(id, f);
}

Session session(const QString& modeId, double seconds)
{
    Session::Fields f;
    f.profileId = modeId;
    f.secondsOnline = seconds;
    return Session("s", f);
}

ModeRule temporary(ModeRuleType type, std::optional<Timestamp> end, QString name = "Temporary Access Pass")
{
    ModeRule::Fields f = ModeRule::instance().fields();
    f.id = "r1";
    f.name = std::move(name);
    f.ruleType = type;
    f.calendars = { Calendar::instanceDaily(stamp(monday(0)), end) };
    return ModeRule(f);
}

using Pair = std::pair<qint64, qint64>;
const Pair kPlenty { 3600, 7200 };
} // namespace

class TestModeAllowance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void precedence_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<std::optional<ModeRule>>("rule");
        QTest::addColumn<double>("used");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<qint64>("most");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("answer");
        const auto none = std::optional<ModeRule>();
        const Profile blocked = mode().copyWith({ .blocked = true });
        QTest::newRow("temporary allow beats blocked")
            << blocked << std::optional(temporary(ModeRuleType::ALLOWED, {})) << 0.0 << qint64(0) << qint64(0)
            << monday(9) << "TEMP_ALLOWED";
        QTest::newRow("temporary restrict")
            << mode() << std::optional(temporary(ModeRuleType::RESTRICTED, {})) << 0.0 << qint64(3600)
            << qint64(7200) << monday(9) << "TEMP_RESTRICTED";
        QTest::newRow("blocked") << blocked << none << 0.0 << qint64(3600) << qint64(7200) << monday(9)
                                 << "DISABLED_FOR_ALL";
        QTest::newRow("family link only")
            << mode().copyWith({ .linkedSmartIds = QStringList { "acc_X" } }) << none << 0.0 << qint64(3600)
            << qint64(7200) << monday(9) << "DISABLED_FOR_USER";
        QTest::newRow("tokens could buy time")
            << mode() << none << 0.0 << qint64(0) << qint64(600) << monday(9) << "NOT_ENOUGHT_TOKENS";
        QTest::newRow("day used up") << mode() << none << 0.0 << qint64(0) << qint64(0) << monday(9)
                                     << "TODAY_TIME_EXCEEDED";
        QTest::newRow("mode time used up")
            << mode() << none << 86400.0 << qint64(3600) << qint64(7200) << monday(9) << "MODE_TIME_EXCEEDED";
        const Profile free = mode().copyWith({ .multiplier = 0.0 });
        QTest::newRow("free mode below a day")
            << free << none << 86399.0 << qint64(3600) << qint64(7200) << monday(9) << "ALL_GOOD";
        QTest::newRow("free mode after a day")
            << free << none << 86400.0 << qint64(3600) << qint64(7200) << monday(9) << "MODE_TIME_EXCEEDED";
        QTest::newRow("before the window")
            << mode() << none << 0.0 << qint64(3600) << qint64(7200) << monday(7) << "NOT_ALLOWED_NOW";
        QTest::newRow("window opens")
            << mode() << none << 0.0 << qint64(3600) << qint64(7200) << monday(8) << "ALL_GOOD";
        QTest::newRow("window closed")
            << mode() << none << 0.0 << qint64(3600) << qint64(7200) << monday(12) << "NOT_ALLOWED_TODAY";
        QTest::newRow("no window today") << mode() << none << 0.0 << qint64(3600) << qint64(7200)
                                         << monday(9).addDays(1) << "NOT_ALLOWED_TODAY";
    }

    void precedence()
    {
        QFETCH(Profile, profile);
        QFETCH(std::optional<ModeRule>, rule);
        QFETCH(double, used);
        QFETCH(qint64, left);
        QFETCH(qint64, most);
        QFETCH(QDateTime, time);
        QFETCH(QString, answer);
        StubLookup lookup;
        lookup.rule = rule;
        Profile::Fields fields = profile.fields();
        // A free day of 86400 s, so only the free-mode rows reach the mode's limit.
        const Day day(86400, 86400, 0);
        fields.allowances = Allowances(day, day, day, day, day, day, day);
        const ModeAllowance allowance(Profile(profile.id(), fields), "a1", std::nullopt, lookup,
            { session("m1", used), session("other", 90000) }, {}, {});
        QCOMPARE(valueName(allowance.getModeAvailabilityType({ left, most }, time)), answer);
    }

    void slotsTaggedByTheMoment()
    {
        StubLookup lookup;
        Profile::Fields f = mode().fields();
        f.timeSlots = { TimeSlot({ "mon" }, "16:00:00", "", "14:00:00"),
            TimeSlot({ "mon" }, "12:00:00", "", "08:00:00"),
            TimeSlot({ "tue" }, "00:00:00", "", "00:00:00") };
        const ModeAllowance allowance(Profile("m1", f), "a1", std::nullopt, lookup, {}, {}, {});
        QList<TimeSlotType> types;
        for (const auto& entry : allowance.getListOfTimeSlots(monday(12)))
            types.append(entry.second());
        QCOMPARE(types, QList<TimeSlotType>({ TimeSlotType::PREV, TimeSlotType::FUTURE }));
        const auto allDay = allowance.getListOfTimeSlots(monday(0).addDays(1));
        QCOMPARE(allDay.size(), 1);
        QCOMPARE(allDay.first().second(), TimeSlotType::CURRENT);
    }

    void temporaryEntryLabel()
    {
        const testing::ScopedLocalisations texts({ { "notification_settings", "until", "until" },
            { "mode_rule_static", "Temporary Access Pass", "Access pass" } });
        StubLookup lookup;
        lookup.rule = temporary(ModeRuleType::ALLOWED, stamp(monday(18, 30)));
        const ModeAllowance allowance(mode(), "a1", std::nullopt, lookup, {}, {}, {});
        const auto today = allowance.getListOfTimeSlots(monday(9));
        QCOMPARE(today.size(), 1);
        QCOMPARE(today.first().second(), TimeSlotType::TEMP_ALLOWED);
        QCOMPARE(today.first().first(), std::optional<QString>("Access pass until 6:30pm"));
        QCOMPARE(today.first().third().startTime(), QString("00:00:00"));
        QCOMPARE(today.first().third().endTime(), QString("18:30:00"));

        lookup.rule = temporary(ModeRuleType::ALLOWED, stamp(monday(18, 30).addDays(1)));
        const QString tomorrow = *allowance.getListOfTimeSlots(monday(9)).first().first();
        QVERIFY(tomorrow.startsWith("Access pass until "));
        QVERIFY(tomorrow.contains("6:30pm"));
        QVERIFY(tomorrow != "Access pass until 6:30pm");

        lookup.rule = temporary(ModeRuleType::RESTRICTED, std::nullopt, "Evening");
        const auto open = allowance.getListOfTimeSlots(monday(9));
        QCOMPARE(open.first().first(), std::optional<QString>("Evening"));
        QVERIFY(open.first().third().isAllDay());
    }

    void sortingByUsability()
    {
        StubLookup none;
        StubLookup allowing;
        allowing.rule = temporary(ModeRuleType::ALLOWED, {});
        Profile::Fields later = mode().fields();
        later.timeSlots = { TimeSlot({ "mon" }, "10:00:00", "", "08:00:00") };
        const ModeAllowance a(Profile("A", later), "a1", std::nullopt, none, {}, {}, {});
        const ModeAllowance b(mode("B"), "a1", std::nullopt, none, {}, {}, {});
        const ModeAllowance c(mode("C"), "a1", std::nullopt, allowing, {}, {}, {});
        QList<const ModeAllowance*> list { &c, &a, &b };
        const QDateTime now = monday(11);
        std::sort(list.begin(), list.end(),
            [&](const ModeAllowance* x, const ModeAllowance* y) { return x->compareTo(*y, now) < 0; });
        QCOMPARE(list.at(0)->profile().id(), QString("A"));
        QCOMPARE(list.at(1)->profile().id(), QString("B"));
        QCOMPARE(list.at(2)->profile().id(), QString("C"));
    }

    void ruleDisplayNames()
    {
        const testing::ScopedLocalisations texts(
            { { "mode_rule_static", "Temporary Access Pass", "Access pass" },
                { "mode_rule_static", "Blocked in Device Settings", "Blocked here" },
                { "page_activity", "consequences_block_msg", "Do \"{}\" first" },
                { "page_activity", "consequences_approval_required_msg", "\"{}\" awaits approval" } });
        QCOMPARE(
            getDisplayName(temporary(ModeRuleType::ALLOWED, stamp(monday(20))), {}), QString("Access pass"));
        QCOMPARE(getDisplayName(temporary(ModeRuleType::ALLOWED, {}, "Evening"), {}), QString("Evening"));
        QCOMPARE(getDisplayName(temporary(ModeRuleType::RESTRICTED, {}, "Blocked in Device Settings"), {}),
            QString("Blocked here"));
        ModeRule::Fields withoutCalendar = temporary(ModeRuleType::ALLOWED, {}, "Plain").fields();
        withoutCalendar.calendars.clear();
        QCOMPARE(getDisplayName(ModeRule(withoutCalendar), {}), QString("Plain"));

        const ModeRule consequence = temporary(ModeRuleType::RESTRICTED, {}, "Do \"Dishes\" first");
        const Activity open("act",
            Activity::Fields { .instance = ActivityInstance(ActivityInstance::Fields { .name = "Dishes" }),
                .consequencesModeRuleId = QString("r1") });
        const auto withStatus = [&](ActivityStatusEnum status) {
            return open.copyWith(
                { .id = open.id(), .status = Activity::StatusChange(status, stamp(monday(9))) });
        };
        QCOMPARE(getDisplayName(consequence, { open }), QString("Do \"Dishes\" first"));
        QCOMPARE(getDisplayName(consequence, { withStatus(ActivityStatusEnum::approval_required) }),
            QString("\"Dishes\" awaits approval"));
        QCOMPARE(getDisplayName(consequence.copyWith({ .name = QString("Mop \"floor\"") }),
                     { withStatus(ActivityStatusEnum::approved) }),
            QString("Mop \"floor\""));
        QCOMPARE(getDisplayName(consequence.copyWith({ .name = QString("Mop \"floor\"") }), {}),
            QString("Mop \"floor\""));
    }
};

QTEST_GUILESS_MAIN(TestModeAllowance)
#include "test_mode_allowance.moc"
