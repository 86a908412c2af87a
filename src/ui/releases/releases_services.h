#pragma once

namespace zentavo {

class GlobalDataHolder;
class ReleaseNoteService;
class ReleaseNotificationService;
class TimeService;

// What the releases view and its two dialogs read and write, filled by the app's registry
// (tests fill it from their rigs).
struct ReleasesServices {
    GlobalDataHolder& holder;
    // The tables' day.
    TimeService& time;
    ReleaseNoteService& notes;
    ReleaseNotificationService& notifications;
};

} // namespace zentavo
