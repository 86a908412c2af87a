/*
 * Times two pieces of service work on data held in memory: working out avatar balances, and
 * putting together one emission of today's agenda. Both cases build their input before the timed
 * loop, so the building is left out of the reported time. The Arg value reaches a case as
 * state.range(0) and multiplies its list sizes, which makes the two runs comparable. The agenda
 * case also wires up the services it needs around a clock fixed at one Sunday noon, so its date
 * does not depend on the day of the run.
 */
#include "foundation/log_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/account.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "model/calendar.h"
#include "model/ledger_transaction.h"
#include "model/session.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/avatar_balance_calculator.h"
#include "services/calendar_service.h"
#include "services/mode_rule_service.h"
#include "support/services/clocked_store_fixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

// Picked by i % 14, so at scale 1 the 100 entries go round the list seven times and the first two
// actions come up an eighth time.
const QStringList actions { "tokens-to-gems", "gems-to-tokens", "gems-to-money", "money-remove", "money-add",
    "tokens-remove", "tokens-add", "gems-remove", "gems-add", "steps", "reward", "activity-reject",
    "session-for-tokens", "change-balance" };

// `scale` times 10 avatars, 100 unpaid sessions and 100 pending entries. The target is at most
// 0.2 ms for scale 1, and at most 12 times that for scale 10.
void BM_CalculateAvatarsBalances(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    QList<Avatar> avatars;
    for (int i = 0; i < 10 * scale; ++i) {
        Avatar::Fields fields;
        fields.pointsObj = ActivityReward(1, 5, 2, 50);
        avatars.append(Avatar(QStringLiteral("avatar-%1").arg(i), fields));
    }
    QList<Session> sessions;
    QList<LedgerTransaction> transactions;
    for (int i = 0; i < 100 * scale; ++i) {
        Session::Fields session;
        session.avatarId = avatars[i % avatars.size()].id();
        session.timeInTokens = 2.5;
        sessions.append(Session(QStringLiteral("s%1").arg(i), session));
        LedgerTransaction::Fields entry;
        entry.action = actions[i % actions.size()];
        // 7 shares no factor with 10 or 100, so the entries still spread evenly, ten to an avatar,
        // but in another order than the sessions: at scale 1 entry 3 goes to avatar 1 (21 % 10).
        entry.avatarId = avatars[(i * 7) % avatars.size()].id();
        entry.given = ActivityReward(0, 1, 0.5, 3);
        transactions.append(LedgerTransaction(QStringLiteral("t%1").arg(i), entry));
    }
    const Account account(QStringLiteral("a1"), Account::Fields {});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AvatarBalanceCalculator::calculateAvatarsBalances(&account, avatars, sessions, transactions));
}

// Sunday 4 January 2026, 12:00 UTC.
constexpr qint64 sundayNoonMs = 1'767'528'000'000;
// In seconds, while the constant above is in milliseconds.
constexpr qint64 hour = 3600;

// One emission of today's agenda: `scale` times 30 schedules over 4 children (daily, weekday
// and fixed-date calendars, some with a time slot or exclusions) expanded for the whole family,
// plus 200 open activities. The target is at most 5 ms for scale 1, and at most 12 times that
// for scale 10.
void BM_TodayAgendaEmission(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    // The fixed clock makes today 4 January 2026, the date that the calendars and exclusions below
    // name.
    ClockedStoreFixture fixture(sundayNoonMs);
    CalendarService calendars;
    ActionService actions(fixture.provider, fixture.ids, LogService::instance(), fixture.time);
    ModeRuleService rules(fixture.time, calendars, fixture.provider, fixture.ids, LogService::instance());
    ActivityService service(
        fixture.provider, fixture.ids, LogService::instance(), fixture.time, calendars, actions, rules);

    const QStringList children { QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"),
        QStringLiteral("c4") };
    QStringList smartIds;
    for (const QString& child : children)
        smartIds.append(QStringLiteral("avat_") + child);
    const Timestamp start(1'700'000'000, 0);
    // Dates in a recurrence list are written day first; the exclusion below writes the same day as
    // 2026-01-04, year first.
    const QList<Calendar> calendarKinds { Calendar::instanceDaily(start), Calendar::instanceWeekdays(start),
        Calendar::instanceNone(start).copyWith({ .recurrenceList
            = QStringList { QStringLiteral("04-01-2026"), QStringLiteral("05-01-2026") } }) };
    QList<Activity> schedules;
    for (int i = 0; i < 30 * scale; ++i) {
        Activity::Fields fields;
        fields.instance = ActivityInstance({ .name = QStringLiteral("schedule %1").arg(i) });
        fields.belongSmartIds = smartIds;
        fields.reward = ActivityReward(0, 0, 0, 1);
        // The remainders by 3, 4 and 5 mix the features independently: of 30 schedules, 10 have
        // each calendar kind, 8 a time slot and 6 an exclusion, and schedule 17 has both of the
        // last two.
        fields.calendars = { calendarKinds[i % calendarKinds.size()] };
        if (i % 4 == 1)
            fields.timeSlot = CalendarTimeSlot(std::nullopt, 8 * hour, 20 * hour);
        if (i % 5 == 2)
            fields.excludeCalendars = { Activity::Exclusion(
                children[i % children.size()], std::nullopt, QStringLiteral("2026-01-04")) };
        schedules.append(Activity(QStringLiteral("s%1").arg(i), fields));
    }
    QList<Activity> open;
    for (int i = 0; i < 200 * scale; ++i) {
        Activity::Fields fields;
        fields.instance = ActivityInstance({ .name = QStringLiteral("open %1").arg(i) });
        fields.belongSmartIds = { smartIds[i % smartIds.size()] };
        fields.reward = ActivityReward(0, 0, 0, 2);
        fields.status = ActivityStatusEnum::due;
        open.append(Activity(QStringLiteral("o%1").arg(i), fields));
    }
    const QDateTime now = fixture.time.dateTimeNow();
    const QString account = QStringLiteral("a1");
    for (auto _ : state) {
        // QList shares its data until it is written to, so the first non-empty append copies the
        // open activities. That copy is inside the timed loop and counts towards the result.
        QList<Activity> agenda = open;
        agenda.append(service.recurringScheduledAgenda(schedules, std::nullopt, account, now));
        agenda.append(ActivityService::specificDatesScheduledAgenda(schedules, std::nullopt, account, now));
        benchmark::DoNotOptimize(agenda);
    }
}

} // namespace

BENCHMARK(BM_CalculateAvatarsBalances)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TodayAgendaEmission)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the options it knows out of argc and argv, so the check below sees the ones left over.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
