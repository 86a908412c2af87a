/*
 * Maps a reward size to two numbers, the bonus one being the smaller in each case.
 */
#include "widgets/activity/reward_size_enum.h"

namespace zentavo {

int rewardMainSize(RewardSizeEnum size)
{
    switch (size) {
    case RewardSizeEnum::SMALL:
        return 12;
    case RewardSizeEnum::NORMAL:
        return 16;
    case RewardSizeEnum::BIG:
        return 22;
    }
    // Reached only by a value outside the enumerators, which then counts as NORMAL.
    return 16;
}

int rewardBonusSize(RewardSizeEnum size)
{
    switch (size) {
    case RewardSizeEnum::SMALL:
        return 10;
    case RewardSizeEnum::NORMAL:
        return 12;
    case RewardSizeEnum::BIG:
        return 16;
    }
    return 12;
}

} // namespace zentavo
