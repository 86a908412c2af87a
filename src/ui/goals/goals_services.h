#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

class GlobalDataHolder;
class GoalService;
class ImageGalleryService;
class ImagePickerDialog;
class LogService;
class SelectedDependenciesService;
class StemmerService;
class TimeService;
class UnlockedGoalService;

// What the goal editor, the goal preview and the unlock's dialogs read and write, filled by the
// app's registry (tests fill it from their rigs).
struct GoalsServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    UnlockedGoalService& unlockedGoals;
    LogService& log;
    GoalService& goals;
    // The picture a new goal's name matches best.
    ImageGalleryService& gallery;
    StemmerService& stemmer;
    // The clock the goals screen's tables read.
    TimeService& time;
    // Makes the picture picker over the current picture, searching the name; none: the picture's
    // edit button opens nothing.
    std::function<ImagePickerDialog*(const std::optional<QString>& current, const QString& search)> picker {};
};

} // namespace zentavo
