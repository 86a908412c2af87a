#pragma once

#include "widgets/app_lists/app_lists_services.h"

namespace zentavo {

class AppCategoryService;
class GlobalDataHolder;
class LearningCardsService;

// What the app categories screen and its two dialogs read and write, filled by the app's view
// makers (tests fill it from their rigs).
struct AppCategoriesServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    AppCategoryService& appCategories;
    LearningCardsService& learningCards;
    // The app-list family's part: the hub, the reported applications, the log and the clock.
    AppListsServices lists;
};

} // namespace zentavo
