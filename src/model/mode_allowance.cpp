/*
 * Decides whether a child may use a mode at a moment, and why not. Everything starts from the time
 * slots: a matching temporary rule replaces the day's windows with a single entry, otherwise the
 * profile's windows for that weekday are sorted into past, current and future. The availability
 * check combines those entries with the profile's state, the time left and the session time
 * already used. Ranking two modes uses the entries alone. The moment is passed in by the caller,
 * and nothing here reads the clock.
 */
#include "model/mode_allowance.h"

#include "foundation/loc_key.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/mode_rule_display_name.h"
#include "model/mode_rule_lookup.h"

#include <cmath>

namespace zentavo {

namespace {
// True when at least one entry has one of the given types; false for an empty list.
bool hasType(const QList<ModeAllowance::SlotEntry>& entries, std::initializer_list<TimeSlotType> types)
{
    for (const auto& entry : entries)
        for (TimeSlotType type : types)
            if (entry.second() == type)
                return true;
    return false;
}

qint64 usedSeconds(const Session& session)
{
    // The fraction is cut once per session, after adding both parts: 10.6 online and 0.9 offline
    // make 11.5, counted as 11. Fractions of separate sessions never add up to an extra second.
    return static_cast<qint64>(std::trunc(session.fields().secondsOnline + session.fields().secondsOffline));
}
} // namespace

ModeAllowance::ModeAllowance(Profile profile, QString avatarId, std::optional<Device> device,
    const ModeRuleLookup& lookup, QList<Session> sessions, QList<ModeRule> rules, QList<Activity> activities)
    : profile_(std::move(profile))
    , avatarId_(std::move(avatarId))
    , device_(std::move(device))
    , lookup_(&lookup)
    , sessions_(std::move(sessions))
    , rules_(std::move(rules))
    , activities_(std::move(activities))
{
}

QList<ModeAllowance::SlotEntry> ModeAllowance::getListOfTimeSlots(const QDateTime& time) const
{
    const qint64 second = TimeSlot::secondOfDay(time);
    const QString weekDay = TimeSlot::weekDayKey(time);
    const std::optional<QString> deviceId = device_ ? std::optional(device_->id()) : std::nullopt;
    // The rule is looked up first, since a match makes the profile's own windows irrelevant.
    // Without a device the lookup gets nullopt as the device id.
    const auto rule = lookup_->findMatchedRule(rules_, time, avatarId_, deviceId, profile_.id());
    QList<SlotEntry> entries;
    if (!rule) {
        QList<TimeSlot> today;
        for (const TimeSlot& slot : profile_.timeSlots())
            if (slot.days().contains(weekDay))
                today.append(slot);
        // Three passes over the same list give past, then current, then future entries, each group
        // in the profile's order. A window that ends exactly now is already past: at second 36000,
        // an end of 36000 meets the condition.
        for (const TimeSlot& slot : today)
            if (slot.endTimeInSecondsWithMidnight() <= second)
                entries.append(SlotEntry(std::nullopt, TimeSlotType::PREV, slot));
        for (const TimeSlot& slot : today)
            if (slot.covers(second))
                entries.append(SlotEntry(std::nullopt, TimeSlotType::CURRENT, slot));
        // The comparison is strict, so a window starting at this very second is not future.
        for (const TimeSlot& slot : today)
            if (slot.startTimeInSeconds() > second)
                entries.append(SlotEntry(std::nullopt, TimeSlotType::FUTURE, slot));
        return entries;
    }
    const TimeSlotType type = rule->ruleType() == ModeRuleType::ALLOWED ? TimeSlotType::TEMP_ALLOWED
                                                                        : TimeSlotType::TEMP_RESTRICTED;
    QString label = getDisplayName(*rule, activities_);
    // Only the first calendar supplies the end, even when the rule has several.
    const std::optional<Timestamp> end
        = rule->calendars().isEmpty() ? std::nullopt : rule->calendars().first().endDate();
    // Without an end, or for a rule whose name marks it as the consequence of an activity, the
    // label carries no "until" part and the window is a default one.
    if (!end || rule->isConsequencesForActivity()) {
        entries.append(SlotEntry(label, type, TimeSlot()));
        return entries;
    }
    const QDateTime endTime = TimestampExtensions::toDateTime(*end);
    // The date is shown only when the rule ends on another day than the given moment.
    const QString shown = TZDateTimeExtensions::isSameDate(endTime, time)
        ? TZDateTimeExtensions::toFriendlyTime(endTime)
        : TZDateTimeExtensions::toFriendlyDateTime(endTime);
    label += QLatin1Char(' ')
        + LocKey(QStringLiteral("notification_settings"), QStringLiteral("until")).text() + QLatin1Char(' ')
        + shown;
    entries.append(SlotEntry(label, type,
        TimeSlot({}, TZDateTimeExtensions::toDatabaseTime(endTime), QString(), QStringLiteral("00:00:00"))));
    return entries;
}

ModeAvailabilityType ModeAllowance::getModeAvailabilityType(
    const std::pair<qint64, qint64>& timeLeft, const QDateTime& time) const
{
    const QList<SlotEntry> entries = getListOfTimeSlots(time);
    // The rule in force is tested before everything else, so a temporary allowance wins even over
    // a blocked profile, an unregistered child or no time left. The first test that applies gives
    // the answer, so the order of the tests decides which reason is reported.
    if (hasType(entries, { TimeSlotType::TEMP_ALLOWED }))
        return ModeAvailabilityType::TEMP_ALLOWED;
    if (hasType(entries, { TimeSlotType::TEMP_RESTRICTED }))
        return ModeAvailabilityType::TEMP_RESTRICTED;
    if (profile_.blocked())
        return ModeAvailabilityType::DISABLED_FOR_ALL;
    if (!profile_.isAvatarRegistered(avatarId_))
        return ModeAvailabilityType::DISABLED_FOR_USER;
    // With no time left now, the second number picks the reason: (0, 600) means tokens could still
    // unlock time, (0, 0) means the day is used up.
    if (timeLeft.first <= 0)
        return timeLeft.second > 0 ? ModeAvailabilityType::NOT_ENOUGHT_TOKENS
                                   : ModeAvailabilityType::TODAY_TIME_EXCEEDED;
    qint64 used = 0;
    for (const Session& session : getModeSessions())
        used += usedSeconds(session);
    // A multiplier of 0 sets the day's allowance aside and uses a whole day of 86400 seconds.
    // Otherwise, with a limit of 3600 and sessions of 3000 and 700 seconds, -100 remains and the
    // mode's time is exceeded.
    const qint64 limit = profile_.multiplier() == 0 ? 86400 : profile_.allowances().get(time).limitSeconds();
    if (limit - used <= 0)
        return ModeAvailabilityType::MODE_TIME_EXCEEDED;
    // A temporary rule has returned above, so the entries here are windows of today. If all are
    // past, or there are none, the mode is over for the day; if only later ones remain, the next
    // test reports that it is not open yet.
    if (!hasType(entries,
            { TimeSlotType::CURRENT, TimeSlotType::FUTURE, TimeSlotType::TEMP_ALLOWED,
                TimeSlotType::TEMP_RESTRICTED }))
        return ModeAvailabilityType::NOT_ALLOWED_TODAY;
    if (!hasType(
            entries, { TimeSlotType::CURRENT, TimeSlotType::TEMP_ALLOWED, TimeSlotType::TEMP_RESTRICTED }))
        return ModeAvailabilityType::NOT_ALLOWED_NOW;
    return ModeAvailabilityType::ALL_GOOD;
}

bool ModeAllowance::isAvailableNow(const std::pair<qint64, qint64>& timeLeft, const QDateTime& time) const
{
    const ModeAvailabilityType type = getModeAvailabilityType(timeLeft, time);
    return type == ModeAvailabilityType::TEMP_ALLOWED || type == ModeAvailabilityType::ALL_GOOD;
}

QList<Session> ModeAllowance::getModeSessions() const
{
    QList<Session> result;
    // Only the profile is compared, not the child or the day, so the limit above counts whatever
    // sessions of this mode the constructor was given.
    for (const Session& session : sessions_)
        if (session.fields().profileId == profile_.id())
            result.append(session);
    return result;
}

int ModeAllowance::compareTo(const ModeAllowance& other, const QDateTime& now) const
{
    const QList<SlotEntry> mine = getListOfTimeSlots(now);
    const QList<SlotEntry> theirs = other.getListOfTimeSlots(now);
    // The first type that just one side has decides. A mode with a current window against one with
    // only a later window ties on TEMP_ALLOWED, then gives 1 on CURRENT. A restriction is not in
    // the list, so it ranks level with having only past windows.
    for (TimeSlotType type : { TimeSlotType::TEMP_ALLOWED, TimeSlotType::CURRENT, TimeSlotType::FUTURE }) {
        const bool a = hasType(mine, { type });
        const bool b = hasType(theirs, { type });
        // The better mode compares greater, so an ascending sort puts it last.
        if (a != b)
            return a ? 1 : -1;
    }
    return 0;
}

} // namespace zentavo
