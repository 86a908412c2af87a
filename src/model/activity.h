#pragma once

#include "foundation/activity_status_enum.h"
#include "foundation/document_map.h"
#include "foundation/timestamp.h"
#include "foundation/tuple.h"
#include "foundation/tuple3.h"
#include "model/activity_bonuses.h"
#include "model/activity_instance.h"
#include "model/activity_reward.h"
#include "model/activity_template.h"
#include "model/calendar.h"
#include "model/calendar_time_slot.h"
#include "model/consequences_type.h"
#include "model/reminder.h"
#include "model/steps_reward.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zentavo {

class Avatar;
class Bonus;
class ModeRule;

// One task given to children that earns a reward when a parent approves it
// ("accounts"/a/"activities"/id).
class Activity {
public:
    // (avatar id, legacy date, date "yyyy-MM-dd"): without a date text the child is exempt
    // from every occurrence, else from that day's.
    using Exclusion = Tuple3<QString, std::optional<Timestamp>, std::optional<QString>>;
    using StatusChange = Tuple<ActivityStatusEnum, Timestamp>;

    struct Fields {
        DocumentMap applyBonuses {};
        DocumentMap avatarMap {};
        // Text to text, in the order first assigned.
        DocumentMap initialAvatarMap {};
        QStringList belongSmartIds {};
        std::optional<ActivityBonuses> bonuses {};
        std::optional<Timestamp> createdAt {};
        std::optional<Timestamp> expireAt {};
        ActivityInstance instance {};
        std::optional<Timestamp> lastModifyAt {};
        std::optional<ActivityReward> reward {};
        std::optional<QString> rewardId {};
        std::optional<QString> rewardName {};
        ActivityStatusEnum status = ActivityStatusEnum::due;
        bool copyFromActivityTemplate = false;
        bool isActivityTemplate = false;
        // An ordered set.
        QStringList tags {};
        StepsReward steps {};
        std::optional<QString> createdBy {};
        QList<Calendar> calendars {};
        std::optional<CalendarTimeSlot> timeSlot {};
        QList<Reminder> reminders {};
        std::optional<QString> parentScheduleId {};
        std::optional<QString> parentActivityTemplate {};
        QList<Exclusion> excludeCalendars {};
        std::optional<QString> consequencesModeRuleId {};
        std::optional<bool> consequencesNoRewards {};
        std::optional<QString> evidencePhotoUrl {};
        std::optional<Timestamp> completedAt {};
        std::optional<Timestamp> approvedAt {};
        std::optional<Timestamp> rejectedAt {};
        std::optional<bool> completedNoRewards {};

        bool operator==(const Fields&) const = default;
    };

    struct Changes {
        // Always taken: the copy's id is exactly this (pass the current id to keep it).
        std::optional<QString> id {};
        std::optional<DocumentMap> applyBonuses {};
        std::optional<DocumentMap> avatarMap {};
        std::optional<DocumentMap> initialAvatarMap {};
        std::optional<QStringList> belongSmartIds {};
        std::optional<std::optional<ActivityBonuses>> bonuses {};
        std::optional<std::optional<Timestamp>> createdAt {};
        std::optional<std::optional<Timestamp>> expireAt {};
        std::optional<ActivityInstance> instance {};
        std::optional<std::optional<Timestamp>> lastModifyAt {};
        std::optional<std::optional<ActivityReward>> reward {};
        std::optional<std::optional<QString>> rewardId {};
        std::optional<std::optional<QString>> rewardName {};
        // The new status and its time: completedAt, approvedAt, rejectedAt and
        // completedNoRewards follow it.
        std::optional<StatusChange> status {};
        std::optional<bool> copyFromActivityTemplate {};
        std::optional<bool> isActivityTemplate {};
        std::optional<QStringList> tags {};
        std::optional<StepsReward> steps {};
        std::optional<std::optional<QString>> createdBy {};
        std::optional<QList<Calendar>> calendars {};
        std::function<std::optional<CalendarTimeSlot>()> timeSlot {};
        std::optional<QList<Reminder>> reminders {};
        std::optional<std::optional<QString>> parentScheduleId {};
        std::optional<std::optional<QString>> parentActivityTemplate {};
        // Repeated entries are dropped, first kept.
        std::optional<QList<Exclusion>> excludeCalendars {};
        std::function<std::optional<QString>()> consequencesModeRuleId {};
        std::function<std::optional<bool>()> consequencesNoRewards {};
        std::optional<std::optional<QString>> evidencePhotoUrl {};
    };

    Activity() = default;
    Activity(std::optional<QString> id, Fields fields);

    // Never fails: a document that cannot be read gives a placeholder with the document id
    // and an instance named "Error: copy with " and the failure text, flagged by
    // isPlaceholder() so that no store writes it back over the document.
    static Activity fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // 30 keys, nulls included; no id.
    DocumentMap forRequest() const;
    Activity copyWith(Changes changes) const;

    const std::optional<QString>& id() const { return id_; }
    const Fields& fields() const { return f_; }
    const ActivityInstance& instance() const { return f_.instance; }
    ActivityStatusEnum status() const { return f_.status; }
    const std::optional<ActivityReward>& reward() const { return f_.reward; }
    const QStringList& belongSmartIds() const { return f_.belongSmartIds; }
    const std::optional<QString>& consequencesModeRuleId() const { return f_.consequencesModeRuleId; }
    bool isPlaceholder() const { return placeholder_; }

    bool isAssignedTo(const QString& avatarId) const;
    bool isCreatedBy(const std::optional<QString>& avatarId) const;
    QList<Avatar> getAssignedAvatarList(const QList<Avatar>& avatars) const;
    QStringList getAssignedNamesList(
        const QList<Avatar>& avatars, const std::optional<QString>& fallback) const;
    bool isManuallyCreatedByKid(const QList<Avatar>& avatars) const;
    bool readOnlyProperty(bool isManager, const Avatar* currentAvatar) const;
    bool readOnlyAssignUsers(bool isManager) const;
    bool canBeDeleted(bool isManager, const Avatar* currentAvatar) const;
    bool allowInstantComplete(bool copyPerAssignee) const;
    ConsequencesType getConsequencesType(const ModeRule* rule) const;
    bool isComplete() const;
    bool isToDo() const;
    bool isOriginalScheduledActivity() const;
    bool isOneOffActivity() const;
    bool isOneAvatarActivity() const;
    QString getTagsAsString() const;

    QString tokensAsString() const;
    QString gemsAsString() const;
    QString bonusTokensAsString() const;
    QString bonusGemsAsString() const;
    bool hasTokens() const;
    bool hasGems() const;
    bool hasBonusTokens() const;
    bool hasBonusGems() const;
    double totalTokens() const;
    double totalGems() const;
    double onlyExtraTokens() const;
    double onlyExtraGems() const;
    QString rewardsInString() const;
    // The reward's tokens (gems) × times × the summed percentages of the chosen bonuses; a
    // choice that is not the flag true counts as not chosen.
    double bonusTokens(const QList<Bonus>& bonuses, const DocumentMap& choices, double times) const;
    double bonusGems(const QList<Bonus>& bonuses, const DocumentMap& choices, double times) const;

    // Negative when a goes first. Statuses missing from the order go last; then consequence,
    // due end and lower-case name.
    static int sortByStatusConsequencesAndTime(
        const Activity& a, const Activity& b, const QList<ActivityStatusEnum>& statusOrder);
    // `now` is the corrected current time in the current zone.
    bool isConsequencesNoRewardsOverdue(const QDateTime& now) const;
    static QString generateReminderMessage(const QString& name, const QDateTime& due, const QDateTime& now);
    // The catalogue entry to create or widen for this activity, or nothing.
    std::optional<ActivityTemplate> getActivityTemplate(const QList<ActivityTemplate>& templates) const;

    QString toString() const;
    bool operator==(const Activity& other) const { return id_ == other.id_ && f_ == other.f_; }

private:
    bool overdueAtCompletion(const QDateTime& completion) const;
    double rewardTokens() const;
    double rewardGems() const;

    std::optional<QString> id_;
    Fields f_;
    bool placeholder_ = false;
};

// Value streams also see a reminder's new label and a step reward's new time.
bool streamEquals(const Activity& a, const Activity& b);

} // namespace zentavo

// Carried in a QVariant by the views that take or return an activity record by name.
Q_DECLARE_METATYPE(zentavo::Activity)
