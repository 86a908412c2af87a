#pragma once

namespace zentavo {

class ActionService;
class ActivityService;
class CalendarService;
class DesktopService;
class GlobalDataHolder;
class LogService;
class MobileAppRatingService;
class ModeRuleService;
class OnlineStatusSource;
class SelectedDependenciesService;
class SessionService;
class TimeService;
class TrackingService;

// What the child details screen and its own tabs read and write, filled by the app's page
// makers (tests fill it from their rigs). The session engine and the desktop service exist on
// the desktop host only.
struct ChildDetailsServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    ModeRuleService& modeRules;
    const CalendarService& calendars;
    ActionService& actions;
    ActivityService& activities;
    SessionService& sessions;
    LogService& log;
    // Counts the approvals that may lead to the rating prompt; none counts nothing.
    MobileAppRatingService* rating = nullptr;
    TrackingService* tracking = nullptr;
    DesktopService* desktop = nullptr;
    // The network status for the offline banner; none shows no banner.
    const OnlineStatusSource* online = nullptr;
};

} // namespace zentavo
