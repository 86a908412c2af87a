#pragma once

#include "foundation/document_map.h"
#include "foundation/pair.h"
#include "foundation/result.h"
#include "foundation/stream.h"
#include "model/account.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "model/user.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class ActivityService;
class AppSharedPreferences;
class AvatarService;
class CalendarService;
class DesktopService;
class DeviceService;
class SelectedIdsSource;
class HeartbeatDesktopService;
class HeartbeatTarget;
class LocalNotificationService;
class LogService;
class PublicIpLookup;
class ReminderNotifications;
class SessionService;
class TimeService;
class TransactionService;
class UserService;
struct HubStreams;

// The hub's time-driven and derived state: the day timer that notices a new local day, the
// time-zone timer that keeps the selected records' zone fields current, today's sessions and
// the last-session maps, the children's balances, today's agenda, the selected child's
// reminders, the watchdog switch and the heartbeat hand-off. Everything it publishes goes
// into the shared HubStreams.
class HubDailyState {
public:
    using Reminders = Pair<QList<Activity>, QList<Activity>>;

    // What the daily state reads and writes. Every reference must outlive it; the pointers
    // may be null (no notification service, heartbeat or desktop service on this host).
    struct Dependencies {
        HubStreams& streams;
        SelectedIdsSource& ids;
        TimeService& time;
        LogService& log;
        SessionService& sessions;
        TransactionService& transactions;
        ActivityService& activities;
        AvatarService& avatars;
        UserService& users;
        DeviceService& devices;
        CalendarService& calendars;
        PublicIpLookup& publicIp;
        LocalNotificationService* notifications = nullptr;
        HeartbeatDesktopService* heartbeat = nullptr;
        DesktopService* desktop = nullptr;
        // Reloads the open device commands; true drops what the last pass held.
        std::function<void(bool reset)> reloadUnhandledActions {};
        // Stand-ins for the notification service, the heartbeat and the operating system's
        // zone; when set they are used in place of the above.
        ReminderNotifications* reminderNotifications = nullptr;
        HeartbeatTarget* heartbeatTarget = nullptr;
        std::function<QCoro::Task<std::optional<QString>>()> readSystemZone {};
        // Who asks, for the support chat (the app binds the desktop chat bridge); empty: none.
        std::function<void(const std::optional<Account>&, const std::optional<Avatar>&, const DocumentMap&,
            const std::optional<QString>&)>
            setChatUser {};
        // The program's version for the chat's session data; may be null.
        const AppSharedPreferences* preferences = nullptr;
    };

    // Starts nothing: the hub starts the day timer when it is ready.
    explicit HubDailyState(Dependencies dependencies);
    ~HubDailyState();
    HubDailyState(const HubDailyState&) = delete;
    HubDailyState& operator=(const HubDailyState&) = delete;

    // Day timer: a day check at once, then every 60 s. A running timer is cancelled first.
    void startUpdateDay();
    void stopUpdateDay();
    bool isUpdateDayRunning() const;

    // Time-zone timer: one update at once, then every 900 s; a running timer is cancelled first.
    void startUpdateTimezoneTimer();
    void stopUpdateAvatarTimezone();
    bool isTimezoneTimerRunning() const;
    void updateTimezone();
    QCoro::Task<void> syncSystemTimezone();
    Result<bool> updateUserTimeZone(const std::optional<User>& user, double offset);
    // The corrected clock's zone offset now, in whole hours truncated toward zero.
    double getTimezoneOffset() const;

    void getListOfTodaysAccountSessions();

    void startBalanceListeners();
    void calculateRealBalance();
    // Whether a stored balance differs between two deliveries of the avatars: the only
    // avatar change after which calculateRealBalance is needed.
    static bool storedBalancesChanged(const QList<Avatar>& before, const QList<Avatar>& after);

    // Resubscribes to today's agenda.
    void getAvatarsTodaysAgenda(const QList<Avatar>& avatars);
    void setTodaysAvatarsAgenda(const QList<Activity>& activities, const QList<Avatar>& avatars);
    // todaysActivities without done and approved ones: the current list first, then each new one.
    Stream<QList<Activity>> todaysOutstandingActivitiesStream();
    bool hasAgendaSubscription() const;
    // Cancels and forgets the agenda subscription.
    void cancelAgenda();

    void getListOfScheduledActivities(const QString& avatarId);
    QCoro::Task<void> scheduleActivityNotification(Reminders pair, QString avatarId);

    void setupRestoringScript(bool enable);
    void setupHeartbeatData();

    // What the hub's dispose ends: today's sessions, balances, agenda, reminders and the
    // time-zone timer. The day timer keeps running.
    void cancelSubscriptions();

private:
    struct Private;

    // A new day: today's agenda, sessions and open device commands again.
    void reloadToday();

    std::unique_ptr<Private> d_;
};

} // namespace zentavo
