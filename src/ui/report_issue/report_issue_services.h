#pragma once

namespace zentavo {

class GlobalDataHolder;
class ImageUploadUtils;
class ReportIssueService;
class SelectedDependenciesService;
class TimeService;
class UUIDService;
class UserService;

// What the issue report and the issue preview read and write: the selection and the signed-in
// person for who filed a report, the reports and votes, the storage for attachments, and the
// reporter's user for staff.
struct ReportIssueServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    ReportIssueService& reports;
    ImageUploadUtils& uploads;
    UserService& users;
    UUIDService& uuids;
};

} // namespace zentavo
