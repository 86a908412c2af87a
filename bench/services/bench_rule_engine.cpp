/*
 * Times the search for the mode rules that match one child, device and mode at one moment. The
 * rules are generated from their index and the current time, so their dates keep the same distance
 * from the moment asked about whenever the benchmark runs. The rule service is built by hand on
 * temporary preferences and a provider that has no database, and the matching call is the timed
 * part. The run at 10 searches 400 rules instead of 40.
 */
#include "cloud/firestore_provider.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "model/mode_rule.h"
#include "services/calendar_service.h"
#include "services/mode_rule_service.h"
#include "support/services/fake_selected_ids.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

// The engine reads no store; a provider without a database is enough.
class NoDatabase final : public FirestoreProvider {
public:
    std::shared_ptr<DocumentDatabase> firestore() const override { return nullptr; }
};

QList<ModeRule> rules(int count, const QDateTime& now)
{
    const QStringList weekdays { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    QList<ModeRule> list;
    for (int i = 0; i < count; ++i) {
        Calendar::Fields weekly;
        weekly.startDate = Timestamp::fromDateTime(now.addDays(-30 - i));
        weekly.recurrenceType = RecurrenceType::WEEKLY;
        // Two weekdays three apart, so they differ: rule 5 gets Sat and Tue.
        weekly.recurrenceList = { weekdays[i % 7], weekdays[(i + 3) % 7] };
        // Eight hours from a start between 00:00 and 11:00, so a slot ends by 19:00 and does not
        // cross midnight.
        weekly.timeSlots = { CalendarTimeSlot(std::nullopt, 3600 * (i % 12), 3600 * (i % 12 + 8)) };
        Calendar::Fields dated;
        dated.recurrenceType = i % 2 == 0 ? RecurrenceType::ONE_OFF : RecurrenceType::NONE;
        // Today or up to four days back, then today or up to two ahead; rule 0 gets today twice.
        dated.recurrenceList = { now.addDays(-(i % 5)).toString(QStringLiteral("dd-MM-yyyy")),
            now.addDays(i % 3).toString(QStringLiteral("dd-MM-yyyy")) };
        ModeRule::Fields rule;
        rule.id = QStringLiteral("r%1").arg(i);
        rule.name
            = i % 4 == 0 ? QStringLiteral("Blocked until \"Task %1\" is approved").arg(i) : rule.id.value();
        rule.priority = i % 3;
        rule.avatars = { i % 2 == 0 ? ModeRule::all : QStringLiteral("kid") };
        // The search below asks for m1: rule 1 names it, rule 2 names m2, and rule 3 covers all
        // modes.
        rule.modes = { i % 3 == 0 ? ModeRule::all : QStringLiteral("m%1").arg(i % 4) };
        rule.devices = { ModeRule::all };
        rule.calendars = { Calendar(weekly), Calendar(dated) };
        rule.excludeCalendars = { { QStringLiteral("sis"), std::nullopt } };
        list.append(ModeRule(rule));
    }
    return list;
}

// 40 rules with 2 calendars each: the target is at most 1 ms per call, and at most 12 times
// that for ten times the rules.
void BM_FindMatchedRules(benchmark::State& state)
{
    // Declared before the preferences that use its path, so the folder is removed after they are
    // destroyed.
    QTemporaryDir dir;
    AppSharedPreferences prefs;
    prefs.initialize(dir.path());
    TimeService time(prefs);
    CalendarService calendars;
    NoDatabase provider;
    FakeSelectedIds ids;
    const ModeRuleService service(time, calendars, provider, ids, LogService::instance());
    const QDateTime now = time.dateTimeNow();
    const QList<ModeRule> list = rules(40 * static_cast<int>(state.range(0)), now);
    const std::optional<QString> device = QStringLiteral("d1");
    const std::optional<QString> mode = QStringLiteral("m1");
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.findMatchedRules(list, now, QStringLiteral("kid"), device, mode));
    }
}

} // namespace

BENCHMARK(BM_FindMatchedRules)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
