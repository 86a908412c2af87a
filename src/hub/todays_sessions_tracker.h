#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"
#include "foundation/timestamp.h"
#include "model/session.h"

#include <QList>

#include <memory>
#include <optional>
#include <vector>

namespace zentavo {

class SessionService;
class TimeService;
struct HubStreams;

// Follows the account's sessions of today and keeps the two last-session maps the
// selection screens read: per (avatar, device) the newest known start, per (avatar, mode)
// the newest start of today. An avatar with no session at all is listed once under the
// device "unknown_device" without a time.
class TodaysSessionsTracker {
public:
    static constexpr qint64 lastSessionReadDelayMs = 100;
    static constexpr qint64 refreshPeriodMs = 60'000;
    static inline const QString unknownDevice = QStringLiteral("unknown_device");

    TodaysSessionsTracker(HubStreams& streams, SessionService& sessions, TimeService& time);
    ~TodaysSessionsTracker();
    TodaysSessionsTracker(const TodaysSessionsTracker&) = delete;
    TodaysSessionsTracker& operator=(const TodaysSessionsTracker&) = delete;

    // Cancels the held subscription and opens a new one.
    void subscribe();
    // Ends the subscription; last-session reads still under way publish nothing.
    void cancel();
    // Republishes today's list as a new object when it was last published a minute ago or
    // more, without a new query.
    void refreshIfStale();

    const std::optional<Timestamp>& lastSessionsRefresh() const { return lastRefresh_; }

private:
    struct PendingReads;

    void onSessions(const QList<Session>& sessions);
    void readMissingAvatars();
    void publishDeviceMap(const PendingReads& reads);

    HubStreams& streams_;
    SessionService& sessions_;
    TimeService& time_;
    StreamSubscription subscription_;
    std::optional<Timestamp> lastRefresh_;
    // Replaced on cancel(), so reads of an earlier subscription find themselves stale.
    std::shared_ptr<int> generation_;
    std::vector<std::shared_ptr<PendingReads>> pendingReads_;
};

} // namespace zentavo
