/*
 * Times two questions asked for one child: which header the user card shows, and which modes the
 * child may use now. The rules, sessions and modes are made by index and share the ids kid, pc and
 * m0 upwards, so they refer to one another. Dates are counted from a fixed noon that also sets the
 * fixture's clock, which keeps the work the same on any day. The header case varies the number of
 * rules; the modes case runs at one size, with a lookup that finds no rule.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "model/avatar.h"
#include "model/calendar.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/mode_rule_lookup.h"
#include "model/profile.h"
#include "model/session.h"
#include "services/profile_service.h"
#include "services/time_bar_service.h"
#include "support/foundation/fake_clock.h"
#include "support/services/clocked_store_fixture.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

// Wednesday 4 March 2026, 12:00 UTC.
const QDateTime noon(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc());

// The rules a busy family keeps: allowing and blocking rules for several modes, each with a
// repeating and a dated calendar, some excluding the child today.
QList<ModeRule> rules(int count)
{
    QList<ModeRule> list;
    for (int i = 0; i < count; ++i) {
        ModeRule::Fields f;
        f.id = QStringLiteral("r%1").arg(i);
        f.name = QStringLiteral("Rule %1").arg(i);
        // Of 40 rules 14 are restricting and 26 allowing.
        f.ruleType = i % 3 == 0 ? ModeRuleType::RESTRICTED : ModeRuleType::ALLOWED;
        f.priority = i % 4;
        // Twenty mode ids, so 40 rules give each mode two and 400 give it twenty.
        f.modes = { QStringLiteral("m%1").arg(i % 20) };
        f.avatars = { QStringLiteral("kid") };
        f.devices = { QStringLiteral("ALL") };
        // The one-off dates run from two days before noon's date to two days after; rule 2 falls
        // on the day itself.
        f.calendars = { Calendar::instanceDaily(Timestamp::fromDateTime(noon.addDays(-3))),
            Calendar::instanceOneOff(Timestamp::fromDateTime(noon.addDays(i % 5 - 2))) };
        if (i % 7 == 0)
            f.excludeCalendars = { ModeRule::Exclusion(QStringLiteral("kid"), QStringLiteral("2026-03-04")) };
        list.append(ModeRule(f));
    }
    return list;
}

QList<Session> sessions()
{
    QList<Session> list;
    for (int i = 0; i < 10; ++i) {
        Session::Fields f;
        f.avatarId = QStringLiteral("kid");
        f.deviceId = QStringLiteral("pc");
        f.profileId = QStringLiteral("m%1").arg(i % 3);
        f.secondsOnline = 300;
        // Starts are 300 s apart, as long as a session lasts: the first is at 11:00 and the last
        // at 11:45, which leaves ten minutes before noon.
        f.createdAt = Timestamp::fromDateTime(noon.addSecs(-3600 + i * 300));
        f.updatedAt = f.createdAt;
        list.append(Session(QStringLiteral("s%1").arg(i), f));
    }
    return list;
}

Profile mode(int i)
{
    Profile::Fields f;
    f.linkedSmartIds = { QStringLiteral("avat_kid") };
    // The hour is padded to two digits: mode 0 gets 08:00:00 and mode 3 gets 11:00:00.
    f.timeSlots = { TimeSlot({ "mon", "tue", "wed", "thu", "fri" }, "12:30:00", "",
                        QStringLiteral("%1:00:00").arg(8 + i % 6, 2, 10, QLatin1Char('0'))),
        TimeSlot({ "sat", "sun" }, "00:00:00", "", "00:00:00") };
    return Profile(QStringLiteral("m%1").arg(i), f);
}

// Answers each lookup with no rule, so the modes case does not include the cost of matching
// through it.
class NoRuleInForce final : public ModeRuleLookup {
public:
    std::optional<ModeRule> findMatchedRule(const QList<ModeRule>&, const QDateTime&, const QString&,
        const std::optional<QString>&, const QString&) const override
    {
        return std::nullopt;
    }
};

// At most 1 ms for 40 rules of 2 calendars and 10 sessions; 400 rules at most 12 times that.
void BM_UserCardHeaderType(benchmark::State& state)
{
    ClockedStoreFixture fx(noon.toMSecsSinceEpoch());
    const TimeBarService bar(fx.time);
    Avatar::Fields child;
    child.allowances = Allowances::getInstance(UserType::CHILD);
    const Avatar kid(QStringLiteral("kid"), child);
    // Here the argument is the number of rules itself, not a factor.
    const QList<ModeRule> matched = rules(static_cast<int>(state.range(0)));
    const QList<Session> today = sessions();
    // Differs from the mode of the last session, which is m0 since 9 % 3 is 0.
    const Profile m1 = mode(1);
    const Device pc(QStringLiteral("pc"), QStringLiteral("PC"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            bar.getUserCardHeaderType(QStringLiteral("a1"), kid, today, m1, today.last(), 10, pc, matched));
}

// At most 50 ms for 20 modes with their sort.
void BM_AllowedModesForAvatar(benchmark::State& state)
{
    ClockedStoreFixture fx(noon.toMSecsSinceEpoch());
    const ProfileService profiles(fx.provider, fx.ids, LogService::instance(), fx.time);
    QList<Profile> modes;
    for (int i = 0; i < 20; ++i)
        modes.append(mode(i));
    const QList<ModeRule> all = rules(40);
    const QList<Session> today = sessions();
    const NoRuleInForce lookup;
    for (auto _ : state)
        benchmark::DoNotOptimize(profiles.getAllowedModesForAvatar(
            QStringLiteral("kid"), std::nullopt, all, modes, {}, today, lookup));
}

} // namespace

BENCHMARK(BM_UserCardHeaderType)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllowedModesForAvatar)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
