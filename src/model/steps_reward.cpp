#include "model/steps_reward.h"

#include "foundation/document_cast.h"
#include "foundation/text_form.h"

#include <QHashFunctions>

namespace zentavo {

namespace {
const QString kTotalSteps = QStringLiteral("totalSteps");
const QString kConvertedSteps = QStringLiteral("convertedSteps");
const QString stepsRewardTokens = QStringLiteral("tokens");
const QString stepsRewardUpdatedAt = QStringLiteral("updatedAt");

qint64 count(const DocumentMap& map, const QString& key)
{
    return fromDocumentValue<std::optional<qint64>>(map.find(key), key).value_or(0);
}
} // namespace

StepsReward::StepsReward(
    qint64 totalSteps, qint64 convertedSteps, qint64 tokens, std::optional<Timestamp> updatedAt)
    : totalSteps_(totalSteps)
    , convertedSteps_(convertedSteps)
    , tokens_(tokens)
    , updatedAt_(updatedAt)
{
}

StepsReward StepsReward::fromJson(const DocumentMap& map)
{
    return StepsReward(count(map, kTotalSteps), count(map, kConvertedSteps), count(map, stepsRewardTokens),
        fromDocumentValue<std::optional<Timestamp>>(map.find(stepsRewardUpdatedAt), stepsRewardUpdatedAt));
}

DocumentMap StepsReward::forRequest() const
{
    return DocumentMap { { kTotalSteps, totalSteps_ }, { kConvertedSteps, convertedSteps_ },
        { stepsRewardTokens, tokens_ }, { stepsRewardUpdatedAt, toDocumentValue(updatedAt_) } };
}

StepsReward StepsReward::copyWith(Changes changes) const
{
    return StepsReward(changes.totalSteps.value_or(totalSteps_),
        changes.convertedSteps.value_or(convertedSteps_), changes.tokens.value_or(tokens_),
        changes.updatedAt ? changes.updatedAt : updatedAt_);
}

QString StepsReward::toString() const
{
    return QStringLiteral("StepsReward{totalSteps: %1, convertedSteps: %2, tokens: %3, updatedAt: %4}")
        .arg(totalSteps_)
        .arg(convertedSteps_)
        .arg(tokens_)
        .arg(textFormOf(updatedAt_));
}

bool StepsReward::operator==(const StepsReward& other) const
{
    return totalSteps_ == other.totalSteps_ && convertedSteps_ == other.convertedSteps_
        && tokens_ == other.tokens_;
}

bool streamEquals(const StepsReward& a, const StepsReward& b)
{
    return a == b && a.updatedAt() == b.updatedAt();
}

size_t qHash(const StepsReward& reward, size_t seed)
{
    return qHashMulti(seed, reward.totalSteps(), reward.convertedSteps(), reward.tokens());
}

} // namespace zentavo
