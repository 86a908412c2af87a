#pragma once

namespace zentavo {

class FirebaseAnalyticsService;
class GlobalDataHolder;
class MobileAppRatingService;
class ReportIssueService;
class SelectedDependenciesService;

// What the rating prompts read and write: the selection (the user asked, the account, profile
// and device a feedback report names), the rating fields on the user, the feedback report and
// the analytics events.
struct AppRatingServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    MobileAppRatingService& rating;
    ReportIssueService& reports;
    FirebaseAnalyticsService& analytics;
};

} // namespace zentavo
