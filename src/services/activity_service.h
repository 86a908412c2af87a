#pragma once

#include "cloud/query.h"
#include "cloud/staged_writes.h"
#include "foundation/outcome.h"
#include "foundation/pair.h"
#include "foundation/result.h"
#include "foundation/stream.h"
#include "foundation/stream_controller.h"
#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zentavo {

class ActionService;
class Avatar;
class Bonus;
class CalendarService;
class CollectionReference;
class CustomDateRange;
class DocumentDatabase;
class FirestoreProvider;
class LogService;
class ModeRuleService;
class SelectedIdsSource;
class TimeService;

// The selected account's activities ("accounts"/a/"activities") and tag suggestions
// ("accounts"/a/"activities_tags"): writes, the live lists of the activity screens, the
// three state changes of a completed activity (approval, rejection, undo), and today's
// agenda with its 60 s ticker. One instance lives as long as the program.
class ActivityService {
public:
    using Reminders = Pair<QList<Activity>, QList<Activity>>;

    static constexpr qint64 tickPeriodMs = 60'000;
    static constexpr qint64 allDayEnd = 86'400;
    static inline const QString setErrorPrefix = QStringLiteral("Set activity error: ");

    ActivityService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log, TimeService& time,
        CalendarService& calendars, ActionService& actions, ModeRuleService& modeRules);
    ~ActivityService();
    ActivityService(const ActivityService&) = delete;
    ActivityService& operator=(const ActivityService&) = delete;

    // Writes the activity, stamped with the id and lastModifyAt now, as a whole document
    // (under a generated id when none is given). A failure carries the store's code and
    // "Set activity error: " followed by its message. An activity that could not be read is
    // refused, so it never overwrites the stored document.
    [[nodiscard]] QCoro::Task<Outcome<void>> set(const std::optional<QString>& id, const Activity& activity);
    template <class Writes>
    [[nodiscard]] Outcome<void> set(
        const std::optional<QString>& id, const Activity& activity, StagedWrites<Writes>& writes) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> add(const Activity& activity);
    // Stamps "lastModifyAt" into the caller's map, then updates those fields.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const QString& id, DocumentMap& fields);
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QString& id);
    // Nothing for no id, no account, a missing document or a failed read (logged).
    QCoro::Task<std::optional<Activity>> activityFuture(const std::optional<QString>& id);
    // Adds the entries to the schedule's "excludeCalendars" (each kept once, compared by
    // all three values) and stamps "lastModifyAt"; other edits of the schedule stay.
    [[nodiscard]] QCoro::Task<Outcome<void>> addExcludedDates(
        const QString& scheduleId, const QList<Activity::Exclusion>& entries);

    // Closes the day in the parent schedule for the initially assigned children, checks the
    // self-approval rule, closes the day in the consequence rule when it passes, moves the
    // activity to approved (or approval required), reassigns it, records the action and
    // gives the outcome of the final write.
    [[nodiscard]] QCoro::Task<Outcome<void>> approveActivity(const Activity& activity, const Avatar* avatar,
        const QList<Bonus>& bonuses, const QString& accountId, bool isManager, const QList<Avatar>& avatars);
    static Result<bool> canAvatarApproveActivity(
        const Avatar* avatar, const Activity& activity, const QList<Bonus>& bonuses, bool isManager);
    static Activity reassignUsers(
        const Activity& activity, const Avatar* avatar, const QString& accountId, bool isManager);
    // Rejecting is a manager's action: an acting avatar that is not one is refused with
    // nothing written.
    [[nodiscard]] QCoro::Task<Outcome<void>> rejectActivity(
        const Activity& activity, const Avatar* avatar, const QList<Avatar>& avatars);
    [[nodiscard]] QCoro::Task<Outcome<void>> undoActivity(const Activity& activity, const Avatar* avatar);

    // The activities of the child with this smart id approved (status "Approved") with their
    // last change in [start, end): a day summary's one-off read, in the store's order. An
    // empty list without an account.
    [[nodiscard]] QCoro::Task<Outcome<QList<Activity>>> getApprovedBetween(
        QString smartId, Timestamp start, Timestamp end) const;

    // Live lists; nothing without an account. Without an avatar id the child condition is
    // left out (every activity of the account).
    std::optional<Stream<QList<Activity>>> activitiesCreatedBy(
        const std::optional<QString>& avatarId, const CustomDateRange& dateRange) const;
    std::optional<Stream<QList<Activity>>> completedActivitiesTableStream(
        const std::optional<QString>& avatarId, const CustomDateRange& dateRange,
        const QList<ActivityStatusEnum>& statuses) const;
    std::optional<Stream<QList<Activity>>> completedActivities(
        const std::optional<QString>& avatarId, const CustomDateRange& dateRange) const;
    std::optional<Stream<QList<Activity>>> standardActivitiesByAvatarAndStatus(
        const std::optional<QString>& avatarId, const QString& accountId,
        const QList<ActivityStatusEnum>& statuses,
        const std::optional<Timestamp>& startDate = std::nullopt) const;
    std::optional<Stream<QList<Activity>>> scheduledActivitiesTableStream(
        const std::optional<QString>& avatarId, const QString& accountId) const;

    // The stored tags, then "chore", "housework" and "health" where missing; the three alone
    // without an account. A failed read fails.
    [[nodiscard]] QCoro::Task<Outcome<QStringList>> getSuggestionTags();

    // Today's list: open activities, today's finished ones when asked, and the occurrences of
    // the schedules; recomputed on every change of the three lists and every tick.
    Stream<QList<Activity>> todayAgenda(
        const std::optional<QString>& avatarId, const QString& accountId, bool includeCompleted);
    // (schedules, activities awaiting approval or approved today); it ignores the ticker.
    Stream<Reminders> remindersActivity(const std::optional<QString>& avatarId, const QString& accountId);

    QList<Activity> recurringScheduledAgenda(const QList<Activity>& schedules,
        const std::optional<QString>& avatarId, const QString& accountId, const QDateTime& now) const;
    static QList<Activity> specificDatesScheduledAgenda(const QList<Activity>& schedules,
        const std::optional<QString>& avatarId, const QString& accountId, const QDateTime& now);
    static bool isScheduledActivityVisible(
        const Activity& schedule, const QDateTime& date, const QDateTime& now);

    // The ticker's count, never reset.
    int tickCount() const { return tickCount_; }
    bool isTickerRunning() const { return ticker_.isActive(); }
    // Cancels the ticker and drops the references.
    void dispose();

private:
    struct References;

    // The refusal to write a record that could not be read, logged.
    Error refusePlaceholder(const Activity& activity) const;
    void startAgendaRefreshTimer();
    void onAccount(const std::optional<QString>& accountId);
    std::optional<Stream<QList<Activity>>> live(const QString& operation, const QString& methodName,
        const std::optional<Query>& query, std::function<bool(const Activity&)> keep) const;
    QList<Activity> agenda(const QList<Activity>& schedules, const QList<Activity>& open,
        const QList<Activity>& finished, const std::optional<QString>& avatarId, const QString& accountId,
        bool includeCompleted) const;

    std::shared_ptr<DocumentDatabase> database_;
    SelectedIdsSource& ids_;
    LogService& log_;
    TimeService& time_;
    CalendarService& calendars_;
    ActionService& actions_;
    ModeRuleService& modeRules_;
    std::unique_ptr<References> refs_;
    ValueStreamController<QString>::Handle accountListener_;
    StreamController<int> ticks_;
    int tickCount_ = 0;
    TimerHandle ticker_;
};

} // namespace zentavo
