/*
 * Times the balance calculation by itself, with the avatars, sessions and ledger entries built
 * once before the timed loop. The three lists grow by the same factor, so each avatar keeps ten
 * sessions and ten entries at both sizes, and a larger run means more avatars, not busier ones.
 * The case creates no Qt application object, so the stock main is enough.
 */
#include "model/account.h"
#include "model/avatar.h"
#include "model/ledger_transaction.h"
#include "model/session.h"
#include "services/avatar_balance_calculator.h"

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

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
        // Stepping by 7 reaches all avatars because 7 has no common factor with 10 or 100;
        // stepping by 5 would reach just two of the ten.
        entry.avatarId = avatars[(i * 7) % avatars.size()].id();
        entry.given = ActivityReward(0, 1, 0.5, 3);
        transactions.append(LedgerTransaction(QStringLiteral("t%1").arg(i), entry));
    }
    const Account account(QStringLiteral("a1"), Account::Fields {});
    // The result is handed to DoNotOptimize, or the compiler could drop a call whose value is not
    // used.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AvatarBalanceCalculator::calculateAvatarsBalances(&account, avatars, sessions, transactions));
}

} // namespace

BENCHMARK(BM_CalculateAvatarsBalances)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
