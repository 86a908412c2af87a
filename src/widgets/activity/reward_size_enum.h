#pragma once

namespace zentavo {

// How large a reward line is drawn: the amounts and their glyphs at `main`, the bonus pills'
// texts at `bonus` (pixels). Cards and lists use NORMAL, the activity preview BIG.
enum class RewardSizeEnum { SMALL, NORMAL, BIG };

struct RewardSizes {
    int main;
    int bonus;
};

constexpr RewardSizes rewardSizes(RewardSizeEnum size)
{
    switch (size) {
    case RewardSizeEnum::SMALL:
        return { 12, 10 };
    case RewardSizeEnum::BIG:
        return { 20, 14 };
    case RewardSizeEnum::NORMAL:
        break;
    }
    return { 16, 12 };
}

} // namespace zentavo
