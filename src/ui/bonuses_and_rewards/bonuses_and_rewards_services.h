#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

class BonusService;
class GlobalDataHolder;
class ImagePickerDialog;
class LogService;
class RewardService;
class SelectedDependenciesService;
class TimeService;

// What the bonus and reward editors and their two screens read and write, filled by the app's
// registry (tests fill it from their rigs).
struct BonusesAndRewardsServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    // The corrected clock: a new bonus starts at its now.
    TimeService& time;
    BonusService& bonuses;
    RewardService& rewards;
    LogService& log;
    // Makes the picture picker over the current picture, searching the name; none: the picture's
    // edit button opens nothing.
    std::function<ImagePickerDialog*(const std::optional<QString>& current, const QString& search)> picker {};
};

} // namespace zentavo
