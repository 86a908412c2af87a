#pragma once

#include <QStringList>

namespace zentavo {

// Shared values of the screens that are not single labels.
class AppConstants {
public:
    AppConstants() = delete;

    // The seven weekday names of mode schedules, Monday first (index 0) and Sunday last,
    // read anew at each call.
    static QStringList DAYS_FULL_MODES();

    // The largest height of a desktop popup's content: 0.57 of the window's logical height
    // with a navigation bar (the default), 0.7 without.
    static double MAX_DESKTOP_POPUP_CONTENT_HEIGHT(double windowHeight, bool isNavBar = true);
};

} // namespace zentavo
