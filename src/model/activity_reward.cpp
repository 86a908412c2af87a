/*
 * Reads, writes, copies and hashes amounts in four currencies. Rounding takes place just on the
 * way in from a document: values given to the constructor or through copyWith are stored as they
 * are, and forRequest writes them out unrounded.
 */
#include "model/activity_reward.h"

#include "foundation/document_value.h"
#include "foundation/double_extensions.h"
#include "foundation/parsing_utils.h"

#include <QHashFunctions>

namespace zentavo {

namespace {
const QString kBancBalance = QStringLiteral("bancBalance");
const QString kGems = QStringLiteral("gems");
const QString kPoketMoney = QStringLiteral("poketMoney");
const QString activityRewardTokens = QStringLiteral("tokens");

// places counts decimals: 1.26 becomes 1.3 with one place, and 4.567 becomes 4.57 with two.
double amount(const DocumentMap& map, const QString& key, int places)
{
    return DoubleExtensions::toPrecision(ParsingUtils::parseDouble(map, key, 0.0), places);
}
} // namespace

ActivityReward::ActivityReward(double bancBalance, double gems, double poketMoney, double tokens)
    : bancBalance_(bancBalance)
    , gems_(gems)
    , poketMoney_(poketMoney)
    , tokens_(tokens)
{
}

ActivityReward ActivityReward::fromJson(const DocumentMap& map)
{
    return ActivityReward(amount(map, kBancBalance, 1), amount(map, kGems, 1), amount(map, kPoketMoney, 2),
        amount(map, activityRewardTokens, 1));
}

DocumentMap ActivityReward::forRequest() const
{
    return DocumentMap { { kBancBalance, bancBalance_ }, { kGems, gems_ }, { kPoketMoney, poketMoney_ },
        { activityRewardTokens, tokens_ } };
}

ActivityReward ActivityReward::copyWith(Changes changes) const
{
    // An explicit 0 replaces the current amount, since value_or looks at presence and not at the
    // number.
    return ActivityReward(bancBalance_, changes.gems.value_or(gems_),
        changes.poketMoney.value_or(poketMoney_), changes.tokens.value_or(tokens_));
}

QString ActivityReward::toString() const
{
    return QStringLiteral("Points{bancBalance: %1, gems: %2, poketMoney: %3, tokens: %4}")
        .arg(DocumentValue::doubleText(bancBalance_), DocumentValue::doubleText(gems_),
            DocumentValue::doubleText(poketMoney_), DocumentValue::doubleText(tokens_));
}

size_t qHash(const ActivityReward& reward, size_t seed)
{
    // The four amounts hashed here are those the defaulted == compares, so equal rewards get equal
    // hashes under the same seed.
    return qHashMulti(seed, reward.bancBalance(), reward.gems(), reward.poketMoney(), reward.tokens());
}

} // namespace zentavo
