/*
 * Turns stored activity documents into values and back, and answers questions about status,
 * rights, rewards, lateness and sort order. fromDocumentSnapshot fills the fields, copyWith makes
 * changed versions and keeps the completion, approval and rejection times in step with a new
 * status, and forRequest writes the record out. Whether a completion was overdue is worked out
 * when copyWith sets the status and is then stored; isConsequencesNoRewardsOverdue prefers that
 * stored answer. The methods leave f_ unchanged and take the current time, the avatars, the rule
 * and the bonus list as arguments.
 */
#include "model/activity.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/parsing_utils.h"
#include "foundation/string_extensions.h"
#include "foundation/text_form.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/type_error.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/bonus.h"
#include "model/exclusion_date.h"
#include "model/friendly_token_gems.h"
#include "model/mode_rule.h"
#include "model/record_lists.h"
#include "model/record_reading.h"

#include <cmath>

namespace zentavo {

using RecordReading::optionalOf;
using RecordReading::required;

namespace {

// An absent value becomes an empty DocumentValue instead of being skipped, so its key stays in the
// written record.
template <class T> DocumentValue record(const std::optional<T>& value)
{
    return value ? DocumentValue(value->forRequest()) : DocumentValue();
}

// Compares calendar days, not elapsed time: 23:59 and 00:01 of the next day are two minutes apart
// and still differ.
bool sameLocalDay(const Timestamp& a, const QDateTime& b)
{
    return TZDateTimeExtensions::isSameDate(TimestampExtensions::toDateTime(a), b);
}

// The member pointer picks the token or the gem percentage, so bonusTokens and bonusGems share
// this loop. With a and b chosen, c not chosen, and percentages of 50, 25 and 10, the sum is 75. A
// chosen id that is not in the list adds nothing.
double chosenPercent(
    const QList<Bonus>& bonuses, const DocumentMap& choices, qint64 (Bonus::*percent)() const)
{
    double sum = 0;
    for (const auto& [bonusId, chosen] : choices) {
        if (!chosen.isBool() || !chosen.toBool())
            continue;
        for (const Bonus& bonus : bonuses) {
            if (bonus.id() == bonusId) {
                sum += static_cast<double>((bonus.*percent)());
                // Stops at the first match, so an id that is repeated in the list counts once.
                break;
            }
        }
    }
    return sum;
}

QString reminderText(const char* key)
{
    return LocKey(QStringLiteral("activity_reminder"), QString::fromLatin1(key)).text();
}
} // namespace

Activity::Activity(std::optional<QString> id, Fields fields)
    : id_(std::move(id))
    , f_(std::move(fields))
{
}

// Reads into a local Fields that becomes an activity only after the last key was read. A
// std::exception on the way discards what was read so far, so the caller gets either the whole
// activity or the placeholder, not a mixture.
Activity Activity::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    try {
        Fields f;
        f.applyBonuses
            = optionalOf<DocumentMap>(data, QStringLiteral("applyBonuses")).value_or(DocumentMap());
        f.avatarMap = required<DocumentMap>(data, QStringLiteral("avatarMap"));
        // Goes through required only when the key is present, so a document without
        // initialAvatarMap stays readable and gets an empty map.
        if (data.contains(QStringLiteral("initialAvatarMap"))) {
            for (const auto& [key, value] : required<DocumentMap>(data, QStringLiteral("initialAvatarMap")))
                f.initialAvatarMap.insert(
                    key, fromDocumentValue<QString>(&value, QStringLiteral("initialAvatarMap")));
        }
        f.belongSmartIds = required<QStringList>(data, QStringLiteral("belongSmartIds"));
        if (const auto bonuses = optionalOf<DocumentMap>(data, QStringLiteral("bonuses")))
            f.bonuses = ActivityBonuses::fromJson(*bonuses);
        if (const auto steps = optionalOf<DocumentMap>(data, QStringLiteral("steps")))
            f.steps = StepsReward::fromJson(*steps);
        if (const auto slot = optionalOf<DocumentMap>(data, QStringLiteral("timeSlot")))
            f.timeSlot = CalendarTimeSlot::fromDocumentSnapshot(*slot);
        f.instance = ActivityInstance::fromJson(required<DocumentMap>(data, QStringLiteral("instance")));
        // The document form writes an activity without a reward as null: that reads back as none.
        if (const DocumentValue* reward = data.find(QStringLiteral("reward")); !reward || !reward->isNull())
            f.reward = ActivityReward::fromJson(required<DocumentMap>(data, QStringLiteral("reward")));
        f.createdAt = optionalOf<Timestamp>(data, QStringLiteral("createdAt"));
        f.expireAt = optionalOf<Timestamp>(data, QStringLiteral("expireAt"));
        f.lastModifyAt = optionalOf<Timestamp>(data, QStringLiteral("lastModifyAt"));
        f.completedAt = optionalOf<Timestamp>(data, QStringLiteral("completedAt"));
        f.approvedAt = optionalOf<Timestamp>(data, QStringLiteral("approvedAt"));
        f.rejectedAt = optionalOf<Timestamp>(data, QStringLiteral("rejectedAt"));
        f.rewardId = optionalOf<QString>(data, QStringLiteral("rewardId"));
        f.rewardName = optionalOf<QString>(data, QStringLiteral("rewardName"));
        f.createdBy = optionalOf<QString>(data, QStringLiteral("createdBy"));
        f.parentScheduleId = optionalOf<QString>(data, QStringLiteral("parentScheduleId"));
        f.parentActivityTemplate = optionalOf<QString>(data, QStringLiteral("parentActivityTemplate"));
        f.consequencesModeRuleId = optionalOf<QString>(data, QStringLiteral("consequencesModeRuleId"));
        f.evidencePhotoUrl = optionalOf<QString>(data, QStringLiteral("evidencePhotoUrl"));
        const auto status = optionalOf<QString>(data, QStringLiteral("status"));
        // A missing status and a text that the parser does not know both end as due.
        f.status = (status ? ActivityStatusParser::toActivityStatusEnum(*status) : std::nullopt)
                       .value_or(ActivityStatusEnum::due);
        f.tags = ParsingUtils::parseStringSet(data, QStringLiteral("tags"));
        f.copyFromActivityTemplate
            = optionalOf<bool>(data, QStringLiteral("copyFromActivityTemplate")).value_or(false);
        f.consequencesNoRewards = optionalOf<bool>(data, QStringLiteral("consequencesNoRewards"));
        f.completedNoRewards = optionalOf<bool>(data, QStringLiteral("completedNoRewards"));
        f.calendars = Calendar::fromDocumentSnapshotAsList(data.find(QStringLiteral("calendars")));
        f.reminders = Reminder::fromDocumentSnapshotAsList(data.find(QStringLiteral("reminders")));
        // Entries are taken as stored, repeats included; copyWith drops repeats only when it is
        // given a new list.
        for (const DocumentMap& entry :
            optionalOf<QList<DocumentMap>>(data, QStringLiteral("excludeCalendars"))
                .value_or(QList<DocumentMap>()))
            f.excludeCalendars.append(Exclusion(required<QString>(entry, QStringLiteral("avatarId")),
                optionalOf<Timestamp>(entry, QStringLiteral("date")), ExclusionDate::read(entry)));
        return Activity(documentId, std::move(f));
    } catch (const std::exception& error) {
        // The fields read inside the try block are out of scope here, so the placeholder has
        // default fields, status due among them, and only the instance is filled in.
        Fields f;
        f.instance = ActivityInstance(ActivityInstance::Fields {
            .name = QStringLiteral("Error: copy with ") + RecordReading::failureText(error) });
        Activity placeholder(documentId, std::move(f));
        // The constructor has no parameter for this flag. copyWith carries it on and streamEquals
        // compares it, while operator== leaves it out.
        placeholder.placeholder_ = true;
        return placeholder;
    }
}

// Writes the full record, not a difference. The keys must match those that fromDocumentSnapshot
// reads, or a value is lost on the way back. isActivityTemplate is neither written nor read there,
// so it is false again after a round trip.
DocumentMap Activity::forRequest() const
{
    DocumentList exclusions;
    for (const Exclusion& entry : f_.excludeCalendars)
        exclusions.append(DocumentMap { { QStringLiteral("avatarId"), entry.first() },
            { QStringLiteral("date"), toDocumentValue(entry.second()) },
            { QStringLiteral("dateString"), toDocumentValue(entry.third()) } });
    return DocumentMap {
        { QStringLiteral("applyBonuses"), f_.applyBonuses },
        { QStringLiteral("avatarMap"), f_.avatarMap },
        { QStringLiteral("initialAvatarMap"), f_.initialAvatarMap },
        { QStringLiteral("belongSmartIds"), toDocumentValue(f_.belongSmartIds) },
        { QStringLiteral("bonuses"), record(f_.bonuses) },
        { QStringLiteral("createdAt"), toDocumentValue(f_.createdAt) },
        { QStringLiteral("expireAt"), toDocumentValue(f_.expireAt) },
        { QStringLiteral("instance"), f_.instance.forRequest() },
        { QStringLiteral("lastModifyAt"), toDocumentValue(f_.lastModifyAt) },
        { QStringLiteral("reward"), record(f_.reward) },
        { QStringLiteral("rewardId"), toDocumentValue(f_.rewardId) },
        { QStringLiteral("rewardName"), toDocumentValue(f_.rewardName) },
        { QStringLiteral("copyFromActivityTemplate"), f_.copyFromActivityTemplate },
        { QStringLiteral("status"), name(f_.status) },
        { QStringLiteral("tags"), toDocumentValue(f_.tags) },
        { QStringLiteral("steps"), f_.steps.forRequest() },
        { QStringLiteral("createdBy"), toDocumentValue(f_.createdBy) },
        { QStringLiteral("calendars"), forRequestList(f_.calendars) },
        { QStringLiteral("timeSlot"), record(f_.timeSlot) },
        { QStringLiteral("reminders"), forRequestList(f_.reminders) },
        { QStringLiteral("parentScheduleId"), toDocumentValue(f_.parentScheduleId) },
        { QStringLiteral("parentActivityTemplate"), toDocumentValue(f_.parentActivityTemplate) },
        { QStringLiteral("excludeCalendars"), exclusions },
        { QStringLiteral("evidencePhotoUrl"), toDocumentValue(f_.evidencePhotoUrl) },
        { QStringLiteral("consequencesModeRuleId"), toDocumentValue(f_.consequencesModeRuleId) },
        { QStringLiteral("consequencesNoRewards"), toDocumentValue(f_.consequencesNoRewards) },
        { QStringLiteral("completedAt"), toDocumentValue(f_.completedAt) },
        { QStringLiteral("approvedAt"), toDocumentValue(f_.approvedAt) },
        { QStringLiteral("rejectedAt"), toDocumentValue(f_.rejectedAt) },
        { QStringLiteral("completedNoRewards"), toDocumentValue(f_.completedNoRewards) },
    };
}

// Copies the fields and overwrites those the caller has set. Nested optionals have three states:
// unset keeps the old value, set but empty clears it, set and filled replaces it. The status comes
// last because its overdue check must see the new timeSlot, createdAt and consequencesNoRewards.
Activity Activity::copyWith(Changes c) const
{
    Fields f = f_;
    if (c.applyBonuses)
        f.applyBonuses = *c.applyBonuses;
    if (c.avatarMap)
        f.avatarMap = *c.avatarMap;
    if (c.initialAvatarMap)
        f.initialAvatarMap = *c.initialAvatarMap;
    if (c.belongSmartIds)
        f.belongSmartIds = *c.belongSmartIds;
    if (c.bonuses)
        f.bonuses = *c.bonuses;
    if (c.createdAt)
        f.createdAt = *c.createdAt;
    if (c.expireAt)
        f.expireAt = *c.expireAt;
    if (c.instance)
        f.instance = *c.instance;
    if (c.lastModifyAt)
        f.lastModifyAt = *c.lastModifyAt;
    if (c.reward)
        f.reward = *c.reward;
    if (c.rewardId)
        f.rewardId = *c.rewardId;
    if (c.rewardName)
        f.rewardName = *c.rewardName;
    if (c.copyFromActivityTemplate)
        f.copyFromActivityTemplate = *c.copyFromActivityTemplate;
    if (c.isActivityTemplate)
        f.isActivityTemplate = *c.isActivityTemplate;
    if (c.tags)
        f.tags = *c.tags;
    if (c.steps)
        f.steps = *c.steps;
    if (c.createdBy)
        f.createdBy = *c.createdBy;
    if (c.calendars)
        f.calendars = *c.calendars;
    // A function takes the place of a nested optional here: no function keeps the slot, and one
    // that returns nullopt clears it. consequencesModeRuleId and consequencesNoRewards work the
    // same way.
    if (c.timeSlot)
        f.timeSlot = c.timeSlot();
    if (c.reminders)
        f.reminders = *c.reminders;
    if (c.parentScheduleId)
        f.parentScheduleId = *c.parentScheduleId;
    if (c.parentActivityTemplate)
        f.parentActivityTemplate = *c.parentActivityTemplate;
    if (c.excludeCalendars) {
        // The copy starts with the old exclusions, so they are removed first; the contains check
        // then compares new entries only with each other.
        f.excludeCalendars.clear();
        for (const Exclusion& entry : *c.excludeCalendars)
            if (!f.excludeCalendars.contains(entry))
                f.excludeCalendars.append(entry);
    }
    if (c.consequencesModeRuleId)
        f.consequencesModeRuleId = c.consequencesModeRuleId();
    if (c.consequencesNoRewards)
        f.consequencesNoRewards = c.consequencesNoRewards();
    if (c.evidencePhotoUrl)
        f.evidencePhotoUrl = *c.evidencePhotoUrl;
    Activity copy(c.id, std::move(f));
    // The constructor leaves the flag false. Without this line a copy of an unreadable document
    // would pass for a real activity and could be written over that document.
    copy.placeholder_ = placeholder_;
    // Example: approval_required at 10:00 sets completedAt to 10:00; approved at 12:00 then keeps
    // that and sets approvedAt to 12:00. Approval with no earlier completion uses 12:00 for both.
    // Rejection clears completedAt and approvedAt and sets rejectedAt, and a return to due clears
    // all three.
    if (c.status) {
        const auto [status, at] = std::pair(c.status->first(), c.status->second());
        Fields& n = copy.f_;
        n.status = status;
        if (status == ActivityStatusEnum::approval_required)
            n.completedAt = at;
        else if (status == ActivityStatusEnum::approved)
            n.completedAt = f_.completedAt.value_or(at);
        else
            n.completedAt.reset();
        n.approvedAt = status == ActivityStatusEnum::approved ? std::optional(at) : std::nullopt;
        n.rejectedAt = status == ActivityStatusEnum::rejected ? std::optional(at) : std::nullopt;
        // completedAt was set just above for both statuses, so it can be dereferenced. The check
        // uses the completion time, not the approval time, so a slow approval does not make a
        // timely task overdue. Other statuses drop the stored answer, and the next completion
        // works it out afresh.
        if (status == ActivityStatusEnum::approval_required || status == ActivityStatusEnum::approved)
            n.completedNoRewards = copy.overdueAtCompletion(TimestampExtensions::toDateTime(*n.completedAt));
        else
            n.completedNoRewards.reset();
    }
    return copy;
}

// Judges a completion at the given moment; without the flag or a slot it is not overdue. The day
// is tested before the slot: an activity created on Monday and completed on Tuesday at 09:00 is
// overdue even if the slot would still show time left at that hour. Without createdAt the slot
// alone decides.
bool Activity::overdueAtCompletion(const QDateTime& completion) const
{
    if (f_.consequencesNoRewards != true || !f_.timeSlot)
        return false;
    if (f_.createdAt && !sameLocalDay(*f_.createdAt, completion))
        return true;
    return f_.timeSlot->getTimeLeft(completion).second < 0;
}

// Returns the answer stored at completion if there is one, so later edits to the slot do not alter
// it. Otherwise lateness is measured at completedAt, or at now while the activity is still open.
bool Activity::isConsequencesNoRewardsOverdue(const QDateTime& now) const
{
    // Comparing the optional with true makes an unset flag count as false.
    if (f_.consequencesNoRewards != true)
        return false;
    if (f_.completedNoRewards)
        return *f_.completedNoRewards;
    if (!f_.timeSlot)
        return false;
    QDateTime reference = now;
    // An open activity is overdue once its day of creation is over, and also when that day is
    // unknown. A completed one with an unknown day of creation is judged by the slot alone.
    if (!f_.completedAt) {
        if (!f_.createdAt || !sameLocalDay(*f_.createdAt, now))
            return true;
    } else {
        reference = TimestampExtensions::toDateTime(*f_.completedAt);
        if (f_.createdAt && !sameLocalDay(*f_.createdAt, reference))
            return true;
    }
    return f_.timeSlot->getTimeLeft(reference).second < 0;
}

// belongSmartIds is searched by smart id, so the avatar id has to be converted first.
bool Activity::isAssignedTo(const QString& avatarId) const
{
    return f_.belongSmartIds.contains(Avatar::getSmartId(avatarId));
}

// Two empty optionals compare equal, so an absent avatar id matches an absent creator.
bool Activity::isCreatedBy(const std::optional<QString>& avatarId) const
{
    return f_.createdBy == avatarId;
}

QList<Avatar> Activity::getAssignedAvatarList(const QList<Avatar>& avatars) const
{
    return assignedAvatars(f_.belongSmartIds, avatars);
}

QStringList Activity::getAssignedNamesList(
    const QList<Avatar>& avatars, const std::optional<QString>& fallback) const
{
    return assignedNames(f_.belongSmartIds, avatars, fallback);
}

// The first avatar with the creator's id decides. A creator who is not in the list gives false, so
// an unknown creator is not taken for a child, and a copy of a template does not count as made by
// hand.
bool Activity::isManuallyCreatedByKid(const QList<Avatar>& avatars) const
{
    if (!f_.createdBy || f_.copyFromActivityTemplate)
        return false;
    for (const Avatar& avatar : avatars)
        if (avatar.id() == *f_.createdBy)
            return !avatar.isAdmin();
    return false;
}

// Approval and a parent schedule lock the properties for managers too, while the template lock
// spares them. Past these tests a manager may edit, and another avatar may edit only what it
// created; if createdBy is empty it differs from that avatar's id, so the result is read-only.
bool Activity::readOnlyProperty(bool isManager, const Avatar* currentAvatar) const
{
    if (f_.status == ActivityStatusEnum::approved || f_.parentScheduleId
        || (f_.copyFromActivityTemplate && !isManager))
        return true;
    if (!currentAvatar || isManager)
        return false;
    return f_.createdBy != currentAvatar->id();
}

// Changing the assignees takes a manager, a status other than approved and no parent schedule.
// Unlike in readOnlyProperty, having created the activity gives no right here, and being a
// template copy sets no extra lock.
bool Activity::readOnlyAssignUsers(bool isManager) const
{
    return !(f_.status != ActivityStatusEnum::approved && !f_.parentScheduleId && isManager);
}

bool Activity::canBeDeleted(bool isManager, const Avatar* currentAvatar) const
{
    // With neither an id of its own nor a parent schedule there is nothing to delete, so even a
    // manager gets false. An occurrence that has only a parent schedule passes.
    if (!id_ && !f_.parentScheduleId)
        return false;
    if (isManager)
        return true;
    return isCreatedBy(currentAvatar ? std::optional(currentAvatar->id()) : std::nullopt);
}

// Allowed only for an activity that has no id yet and is not tied to a calendar or schedule.
// Several assignees need copyPerAssignee, so that one completion does not stand for all of them:
// with three ids and the flag off the answer is false.
bool Activity::allowInstantComplete(bool copyPerAssignee) const
{
    if (id_ || !f_.calendars.isEmpty() || f_.parentScheduleId)
        return false;
    if (f_.belongSmartIds.size() == 1 || copyPerAssignee)
        return !f_.isActivityTemplate;
    return false;
}

// A given rule wins over the activity's own flag, even where the two disagree. The rule named by
// consequencesModeRuleId is not looked up here, so the caller must find it and pass it in.
ConsequencesType Activity::getConsequencesType(const ModeRule* rule) const
{
    if (rule)
        return rule->getConsequencesType();
    return f_.consequencesNoRewards == true ? ConsequencesType::NO_REWARDS : ConsequencesType::NONE;
}

bool Activity::isComplete() const
{
    return f_.status == ActivityStatusEnum::approved || f_.status == ActivityStatusEnum::approval_required;
}

// Not the opposite of isComplete: a rejected activity is neither to do nor complete, and one
// waiting for approval already counts as complete.
bool Activity::isToDo() const
{
    return f_.status == ActivityStatusEnum::due || f_.status == ActivityStatusEnum::nearly_done
        || f_.status == ActivityStatusEnum::in_progress;
}

// Both tests are needed, because an activity that has calendars and also names a parent schedule
// is not the original.
bool Activity::isOriginalScheduledActivity() const
{
    return !f_.calendars.isEmpty() && !f_.parentScheduleId;
}

// Only the first calendar is looked at. No calendar at all counts as one-off, and so does
// recurrence NONE with exactly one listed entry; with two entries it does not.
bool Activity::isOneOffActivity() const
{
    if (f_.calendars.isEmpty())
        return true;
    const Calendar& first = f_.calendars.first();
    return first.recurrenceType() == RecurrenceType::ONE_OFF
        || (first.recurrenceType() == RecurrenceType::NONE && first.recurrenceList().size() == 1);
}

// A single entry is not enough: one that contains the account prefix is refused, as it does not
// stand for a single avatar.
bool Activity::isOneAvatarActivity() const
{
    return f_.belongSmartIds.size() == 1 && !f_.belongSmartIds.first().contains(Account::smartIdPrefix());
}

QString Activity::getTagsAsString() const
{
    return tagsAsString(f_.tags);
}

// A missing reward counts as 0, so the sums and texts built on this need no check of their own.
double Activity::rewardTokens() const
{
    return f_.reward ? f_.reward->tokens() : 0.0;
}

double Activity::rewardGems() const
{
    return f_.reward ? f_.reward->gems() : 0.0;
}

QString Activity::tokensAsString() const
{
    return FriendlyTokenGems::toFriendlyPoints(rewardTokens() * static_cast<double>(f_.instance.multiply()));
}

QString Activity::gemsAsString() const
{
    return FriendlyTokenGems::toFriendlyPoints(rewardGems() * static_cast<double>(f_.instance.multiply()));
}

QString Activity::bonusTokensAsString() const
{
    return FriendlyTokenGems::toFriendlyPoints(f_.bonuses ? f_.bonuses->additionalTokens() : 0.0);
}

QString Activity::bonusGemsAsString() const
{
    return FriendlyTokenGems::toFriendlyPoints(f_.bonuses ? f_.bonuses->additionalGems() : 0.0);
}

// Tests the multiplied amount, so a reward of 10 with multiply at 0 counts as no tokens.
bool Activity::hasTokens() const
{
    return rewardTokens() * static_cast<double>(f_.instance.multiply()) != 0;
}

bool Activity::hasGems() const
{
    return rewardGems() * static_cast<double>(f_.instance.multiply()) != 0;
}

bool Activity::hasBonusTokens() const
{
    return f_.bonuses && f_.bonuses->additionalTokens() != 0;
}

bool Activity::hasBonusGems() const
{
    return f_.bonuses && f_.bonuses->additionalGems() != 0;
}

// The multiplier applies to the reward but not to the stored bonuses: 10 tokens, multiply 3 and 5
// additional tokens give 10 × 3 + 5 = 35.
double Activity::totalTokens() const
{
    return rewardTokens() * static_cast<double>(f_.instance.multiply())
        + (f_.bonuses ? f_.bonuses->additionalTokens() : 0.0);
}

double Activity::totalGems() const
{
    return rewardGems() * static_cast<double>(f_.instance.multiply())
        + (f_.bonuses ? f_.bonuses->additionalGems() : 0.0);
}

// What the multiplier adds to the plain reward: 10 tokens with multiply 3 give 30 - 10 = 20, and
// multiply 1 gives 0. Bonuses are left out.
double Activity::onlyExtraTokens() const
{
    return rewardTokens() * static_cast<double>(f_.instance.multiply()) - rewardTokens();
}

double Activity::onlyExtraGems() const
{
    return rewardGems() * static_cast<double>(f_.instance.multiply()) - rewardGems();
}

// Bonus parts appear only when they are not zero, as in "Tokens: 30+5, Gems: 2". The first figure
// already includes the multiplier.
QString Activity::rewardsInString() const
{
    QString text = QStringLiteral("Tokens: ") + tokensAsString();
    if (hasBonusTokens())
        text += QLatin1Char('+') + bonusTokensAsString();
    text += QStringLiteral(", Gems: ") + gemsAsString();
    if (hasBonusGems())
        text += QLatin1Char('+') + bonusGemsAsString();
    return text;
}

// Works from the list and choices passed in, not from the stored bonuses or applyBonuses. With 10
// tokens, times 2 and chosen percentages of 50 and 25 the result is 10 × 2 × 0.75 = 15. The
// instance's multiply() is not applied here, so it counts only if the caller includes it in times.
double Activity::bonusTokens(const QList<Bonus>& bonuses, const DocumentMap& choices, double times) const
{
    if (!f_.reward)
        return 0;
    return f_.reward->tokens() * times * (chosenPercent(bonuses, choices, &Bonus::multiplierTokens) / 100.0);
}

double Activity::bonusGems(const QList<Bonus>& bonuses, const DocumentMap& choices, double times) const
{
    if (!f_.reward)
        return 0;
    return f_.reward->gems() * times * (chosenPercent(bonuses, choices, &Bonus::multiplierGems) / 100.0);
}

// The first key that differs decides. The result has three values, so a less-than predicate must
// test for a negative one; used directly as a bool, 1 and -1 would both be true.
int Activity::sortByStatusConsequencesAndTime(
    const Activity& a, const Activity& b, const QList<ActivityStatusEnum>& statusOrder)
{
    const qsizetype pa = statusOrder.indexOf(a.status());
    const qsizetype pb = statusOrder.indexOf(b.status());
    // indexOf gives -1 for a status that is not in the order, which would sort first if compared
    // as a number, so these cases are settled beforehand. Two such activities count as equal
    // without a look at the later keys.
    if (pa < 0 && pb < 0)
        return 0;
    if (pa < 0)
        return 1;
    if (pb < 0)
        return -1;
    if (pa != pb)
        return pa < pb ? -1 : 1;
    // An activity with a mode rule goes before one with only the flag, and that goes before one
    // with neither. If both are set the rule decides; only the order of the numbers matters.
    const auto rank = [](const Activity& activity) {
        if (activity.f_.consequencesModeRuleId)
            return 0;
        return activity.f_.consequencesNoRewards == true ? 2 : 3;
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    const auto& sa = a.f_.timeSlot;
    const auto& sb = b.f_.timeSlot;
    // Equal end times fall through to the name, as do two missing slots. If just one side has a
    // slot, that side goes first.
    if (sa && sb && sa->endTime() != sb->endTime())
        return sa->endTime() < sb->endTime() ? -1 : 1;
    if (sa && !sb)
        return -1;
    if (!sa && sb)
        return 1;
    const int byName = a.instance().displayName().toLower().compare(b.instance().displayName().toLower());
    return byName < 0 ? -1 : (byName > 0 ? 1 : 0);
}

// The calendar day is tested before the time left, so at 23:50 a task due at 00:10 gets the
// tomorrow text and not one that counts 20 minutes.
QString Activity::generateReminderMessage(const QString& name, const QDateTime& due, const QDateTime& now)
{
    using StringExtensions::inject;
    const QString dueTime = TZDateTimeExtensions::toFriendlyTime(due);
    if (TZDateTimeExtensions::isDayAfter(due, now))
        return inject(inject(reminderText("notification_body_tomorrow"), name), dueTime);
    if (TZDateTimeExtensions::isDayBefore(due, now))
        return inject(inject(reminderText("notification_body_overdue_yesterday"), name), dueTime);
    // Rounds to whole seconds, halves away from zero: 59.6 s left becomes 60 and takes the "at"
    // text, 0.4 s late becomes 0 and takes the "now" text, and 0.5 s late becomes -1 and is
    // overdue.
    const auto seconds = static_cast<qint64>(std::round(static_cast<double>(now.msecsTo(due)) / 1000.0));
    // The day before was handled above, so this is for older due dates. The sign is turned so that
    // the formatter gets a positive duration.
    if (seconds < 0 && !TZDateTimeExtensions::isSameDate(due, now))
        return inject(inject(inject(reminderText("notification_body_overdue_ago"), name), dueTime),
            IntExtensions::formatSecondsToHrsMin(-seconds));
    if (seconds < 0)
        return inject(inject(reminderText("notification_body_overdue"), name), dueTime);
    const char* key = seconds >= 60 ? "notification_body_at" : "notification_body_now";
    // inject is not told which slot it fills, so the order of calls has to fit the text: here the
    // duration goes in before the due time, the reverse of the overdue_ago text.
    return inject(
        inject(inject(reminderText(key), name), IntExtensions::formatSecondsToHrsMin(seconds)), dueTime);
}

// The first template with the same name and reward decides. If it is linked to all assigned ids
// nothing is needed; otherwise a copy with the ids added is returned, and with no match a new
// entry is built from this activity. Names are trimmed and lower-cased, so " Dishes" matches
// "dishes ".
std::optional<ActivityTemplate> Activity::getActivityTemplate(const QList<ActivityTemplate>& templates) const
{
    if (f_.copyFromActivityTemplate)
        return std::nullopt;
    const QString ownName = f_.instance.displayName().trimmed().toLower();
    // A missing reward matches only another missing one, and this test also guards the
    // dereferences below. The token and gem amounts must be equal; rewardId and rewardName play no
    // part.
    const auto sameReward = [this](const ActivityTemplate& t) {
        if (!t.reward() || !f_.reward)
            return !t.reward() && !f_.reward;
        return t.reward()->tokens() == f_.reward->tokens() && t.reward()->gems() == f_.reward->gems();
    };
    for (const ActivityTemplate& t : templates) {
        if (t.templateInstance().displayName().trimmed().toLower() != ownName || !sameReward(t))
            continue;
        // With no assigned ids nothing can be missing, so any match then gives nullopt.
        const bool missing = std::any_of(f_.belongSmartIds.begin(), f_.belongSmartIds.end(),
            [&](const QString& id) { return !t.linkedSmartIds().contains(id); });
        if (!missing)
            return std::nullopt;
        return t.copyWith({ .linkedSmartIds = t.linkedSmartIds() + f_.belongSmartIds });
    }
    // The new entry takes parentActivityTemplate as its id; if that is unset, the entry has no id
    // yet.
    return ActivityTemplate(f_.parentActivityTemplate,
        ActivityTemplate::Fields { .duration = 0,
            .linkedSmartIds = f_.belongSmartIds,
            .reward = f_.reward,
            .rewardId = f_.rewardId,
            .rewardName = f_.rewardName,
            .templateInstance = f_.instance,
            .tags = f_.tags,
            .calendars = f_.calendars });
}

// The list is kept by hand, so a new field shows up only when it is added here. initialAvatarMap
// and the placeholder flag are not in the text, so activities that differ only there print alike.
QString Activity::toString() const
{
    const QStringList parts {
        QStringLiteral("id: ") + textFormOf(id_),
        QStringLiteral("applyBonuses: ") + textFormOf(f_.applyBonuses),
        QStringLiteral("avatarMap: ") + textFormOf(f_.avatarMap),
        QStringLiteral("belongSmartIds: ") + textFormOf(f_.belongSmartIds),
        QStringLiteral("bonuses: ") + textFormOf(f_.bonuses),
        QStringLiteral("createdAt: ") + textFormOf(f_.createdAt),
        QStringLiteral("expireAt: ") + textFormOf(f_.expireAt),
        QStringLiteral("instance: ") + f_.instance.toString(),
        QStringLiteral("lastModifyAt: ") + textFormOf(f_.lastModifyAt),
        QStringLiteral("reward: ") + textFormOf(f_.reward),
        QStringLiteral("rewardId: ") + textFormOf(f_.rewardId),
        QStringLiteral("rewardName: ") + textFormOf(f_.rewardName),
        QStringLiteral("status: ") + textForm(f_.status),
        QStringLiteral("copyFromActivityTemplate: ") + textFormOf(f_.copyFromActivityTemplate),
        QStringLiteral("isActivityTemplate: ") + textFormOf(f_.isActivityTemplate),
        QStringLiteral("tags: ") + textFormOf(f_.tags),
        QStringLiteral("steps: ") + f_.steps.toString(),
        QStringLiteral("createdBy: ") + textFormOf(f_.createdBy),
        QStringLiteral("calendars: ") + textFormOf(f_.calendars),
        QStringLiteral("timeSlot: ") + textFormOf(f_.timeSlot),
        QStringLiteral("reminders: ") + textFormOf(f_.reminders),
        QStringLiteral("parentScheduleId: ") + textFormOf(f_.parentScheduleId),
        QStringLiteral("parentActivityTemplate: ") + textFormOf(f_.parentActivityTemplate),
        QStringLiteral("excludeCalendars: ") + textFormOf(f_.excludeCalendars),
        QStringLiteral("consequencesModeRuleId: ") + textFormOf(f_.consequencesModeRuleId),
        QStringLiteral("consequencesNoRewards: ") + textFormOf(f_.consequencesNoRewards),
        QStringLiteral("evidencePhotoUrl: ") + textFormOf(f_.evidencePhotoUrl),
        QStringLiteral("completedAt: ") + textFormOf(f_.completedAt),
        QStringLiteral("approvedAt: ") + textFormOf(f_.approvedAt),
        QStringLiteral("rejectedAt: ") + textFormOf(f_.rejectedAt),
        QStringLiteral("completedNoRewards: ") + textFormOf(f_.completedNoRewards),
    };
    return QStringLiteral("Activity{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Each test sees something the others can miss: == covers the id and isActivityTemplate, which the
// record lacks, the flag tells placeholders apart, and the records reveal differences that the
// equality of nested types passes over. The records are built last, only when the first two tests
// agree.
bool streamEquals(const Activity& a, const Activity& b)
{
    return a == b && a.isPlaceholder() == b.isPlaceholder() && a.forRequest().identical(b.forRequest());
}

} // namespace zentavo
