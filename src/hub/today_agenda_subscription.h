#pragma once

#include "foundation/stream.h"
#include "foundation/stream_subscription.h"
#include "model/activity.h"
#include "model/avatar.h"

#include <QList>

#include <memory>

namespace zentavo {

class ActivityService;
class SelectedIdsSource;
class TimeService;
struct HubStreams;

// Follows the account's agenda of today and publishes today's activities and the counts
// per child built from them.
class TodayAgendaSubscription {
public:
    TodayAgendaSubscription(
        HubStreams& streams, SelectedIdsSource& ids, ActivityService& activities, TimeService& time);
    ~TodayAgendaSubscription();
    TodayAgendaSubscription(const TodayAgendaSubscription&) = delete;
    TodayAgendaSubscription& operator=(const TodayAgendaSubscription&) = delete;

    // Cancels the held subscription and opens a new one whose deliveries are counted for
    // `avatars`.
    void subscribe(const QList<Avatar>& avatars);
    void cancel();
    bool isSubscribed() const { return subscription_.isActive(); }

    void setTodaysAvatarsAgenda(const QList<Activity>& activities, const QList<Avatar>& avatars);
    // todaysActivities without done and approved ones: the held list at once, then each new one.
    Stream<QList<Activity>> outstandingActivities();

private:
    HubStreams& streams_;
    SelectedIdsSource& ids_;
    ActivityService& activities_;
    TimeService& time_;
    StreamSubscription subscription_;
    // Lets the listeners of outstandingActivities() outlive this object harmlessly.
    std::shared_ptr<int> alive_;
};

} // namespace zentavo
