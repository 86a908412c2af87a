#pragma once

namespace zentavo {

class ActivityService;
class TimeService;

// A thin holder of the activity service and the corrected time, for the screens that take
// both from the registry at once. It has no operations of its own.
class HealthService {
public:
    HealthService(ActivityService& activityService, TimeService& timeService)
        : activityService_(activityService)
        , timeService_(timeService)
    {
    }
    HealthService(const HealthService&) = delete;
    HealthService& operator=(const HealthService&) = delete;

    ActivityService& activityService() const { return activityService_; }
    TimeService& timeService() const { return timeService_; }

private:
    ActivityService& activityService_;
    TimeService& timeService_;
};

} // namespace zentavo
