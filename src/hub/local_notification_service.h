#pragma once

#include "foundation/stream.h"
#include "foundation/stream_controller.h"
#include "foundation/timestamp.h"
#include "hub/desktop_notifications_bridge.h"
#include "hub/scheduled_notification_request.h"
#include "model/user_card_header_type.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace zentavo {

class Avatar;
class Device;
class LogService;
class ModeRule;
class ModeRuleService;
class NativeHost;
class Profile;
class Session;
class TimeBarService;
class TimeService;
class User;

// A user acting on a notification. Nothing in this program publishes one yet.
struct DesktopNotificationAction {
    QString notificationKey;
};

// Tells the child by system notifications what a running session does: its start, the
// start of token use, time that ends soon and use that is not allowed. Also the way the
// apps blocker and the activity reminders reach the notification area.
class LocalNotificationService {
public:
    static inline const QString trackingInfoKey = QStringLiteral("ntf_tracking_info");
    static inline const QString trackingWarningsKey = QStringLiteral("ntf_tracking_warnings");
    static inline const QString trackingErrorsKey = QStringLiteral("ntf_tracking_errors");
    static inline const QString appsBlockedKey = QStringLiteral("apps_blocked");
    static inline const QString textPage = QStringLiteral("service_tracking");
    // A warning stays at least this long before the next one replaces it.
    static constexpr qint64 warningQuietMs = 60'000;

    LocalNotificationService(LogService& log, TimeService& time, NativeHost& host);
    ~LocalNotificationService();
    LocalNotificationService(const LocalNotificationService&) = delete;
    LocalNotificationService& operator=(const LocalNotificationService&) = delete;

    // The session engine's per-tick entry: nothing without an account, a user or a session.
    void handleAppTrackingNotifications(const std::optional<QString>& accountId, const Avatar& avatar,
        const std::optional<Session>& session, const Device& device, const QList<ModeRule>& modeRules,
        double tokensLeft, const QList<Session>& sessions, const std::optional<Profile>& mode,
        const ModeRuleService& modeRuleService, const TimeBarService& timeBarService,
        const std::optional<User>& user);
    // Session start and start of token use, under "ntf_tracking_info".
    void handleInfoNotification(const Avatar& avatar, const User& user, const std::optional<Profile>& mode,
        const Device& device, const Session& session, double tokensLeft, const TimeBarService& timeBarService,
        const QList<Session>& sessions);
    // Time that ends soon, under "ntf_tracking_warnings": at every 5-minute mark and every
    // minute of the last five, never twice within 60 s.
    void handleWarningNotification(UserCardHeaderType state, const QList<ModeRule>& matchedRules,
        const Avatar& avatar, const std::optional<Profile>& mode, const Device& device, double tokensLeft,
        const Session& session, const TimeBarService& timeBarService, const QList<Session>& sessions);
    // Why a session that runs is not allowed, under "ntf_tracking_errors".
    void handleDissalowedUsageNotification(UserCardHeaderType state, const QList<ModeRule>& matchedRules,
        const std::optional<Profile>& mode, const Device& device, const Session& session);

    // Shows a notification now, not waiting for the host; outside the production build the
    // title starts with "[<build type>] ".
    void showMultiplatformNotification(
        const QString& title, const QString& body, const QString& notificationKey);
    // Shows it only on a device that tracks time.
    void showNotificationUntracked(
        const Device& device, const QString& title, const QString& body, const QString& notificationKey);
    // Cancels what was shown under the key: asked of the host once, and again only after a
    // notification was shown under it.
    void cancelNotification(const QString& notificationKey);
    [[nodiscard]] QCoro::Task<bool> scheduleNotification(ScheduledNotificationRequest request);
    // Cancels every scheduled reminder ("scheduled_activity_notifications").
    [[nodiscard]] QCoro::Task<void> cancelSchedulesByChannelKey();
    [[nodiscard]] QCoro::Task<void> cancelSchedulesByGroupKey(QString groupKey);

    Stream<DesktopNotificationAction> actions() const { return actions_.stream(); }
    void dispose();

    // The corrected time the last warning was shown.
    std::optional<Timestamp> lastWarningAt() const { return lastWarningAt_; }

    // "[<build type>] " + title outside the production build.
    static QString environmentTitle(const QString& title);

private:
    LogService& log_;
    TimeService& time_;
    DesktopNotificationsBridge bridge_;
    StreamController<DesktopNotificationAction> actions_;
    std::optional<Timestamp> lastWarningAt_;
    // Keys cancelled with nothing shown under them since.
    QSet<QString> cancelledKeys_;
};

} // namespace zentavo
