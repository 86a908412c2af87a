#pragma once

namespace zentavo {

class GlobalDataHolder;
class ReportIssueService;
class SelectedDependenciesService;
class TimeService;

// What the ideas-and-issues board reads: the account and the selected user from the hub and
// the holder, and the reports and votes.
struct IdeasAndIssuesServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    ReportIssueService& reports;
};

} // namespace zentavo
