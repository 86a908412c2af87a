/*
 * Works out how much time a child has left today and which state the user card shows. Session
 * seconds are set against the day's limit and maximum, with token time filling the room between
 * the two. getTimeLeftToday does this for the card state, getTotalTimeDailyAllowance in a slightly
 * coarser way for the bar. getUserCardHeaderType asks its questions in a fixed order and the first
 * that applies decides, so the warnings come last.
 */
#include "services/time_bar_service.h"

#include "foundation/int_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "model/avatar.h"
#include "model/calendar.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/session.h"
#include "services/temporary_rule_names.h"

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace {

constexpr qint64 secondsPerDay = 86400;
constexpr qint64 warningThresholdSeconds = 900;

// The whole part, cut toward zero; values far beyond any day's seconds are held at a
// bound a qint64 can carry.
qint64 wholePart(double value)
{
    constexpr double bound = 1e15;
    // std::clamp hands NaN back unchanged, and casting NaN or a value outside qint64 is undefined,
    // hence this test first and the bound after.
    if (std::isnan(value))
        return 0;
    return static_cast<qint64>(std::trunc(std::clamp(value, -bound, bound)));
}

bool listsModeOrAll(const ModeRule& rule, const QString& modeId)
{
    return rule.modes().contains(modeId) || rule.modes().contains(ModeRule::all);
}

} // namespace

// Only a reference is kept, so the time service must outlive this object.
TimeBarService::TimeBarService(const TimeService& timeService)
    : time_(timeService)
{
}

qint64 TimeBarService::usedSeconds(const Session& session)
{
    // The two parts are added before the cut: 0.6 online and 0.6 offline give 1, not 0.
    return wholePart(session.fields().secondsOnline + session.fields().secondsOffline);
}

qint64 TimeBarService::usedSeconds(const QList<Session>& sessions)
{
    qint64 used = 0;
    // Each session is cut on its own, so two of 59.9 seconds make 118, not 119.
    for (const Session& session : sessions)
        used += usedSeconds(session);
    return used;
}

std::pair<qint64, qint64> TimeBarService::getTimeLeftToday(
    const Avatar& avatar, const QList<Session>& sessions, double tokenBalance) const
{
    const Day& day = avatar.allowances().get(time_.dateTimeNow());
    const qint64 limit = day.limitSeconds();
    const qint64 max = day.maxSeconds();
    const qint64 used = usedSeconds(sessions);
    const qint64 tokenSeconds
        = wholePart((tokenBalance + static_cast<double>(avatar.debitTokens())) * avatar.tokenTimeRate() * 60);

    const qint64 free = std::max<qint64>(0, limit - std::min(limit, used));
    const qint64 over = std::max<qint64>(0, used - limit);
    // Token time already used past the limit is added before the caps and taken off below, so the
    // caps cover the whole day's token time. With limit 3600, maximum 7200, 4200 used and tokens
    // for 1800, over is 600, bought is 2400 and 1800 seconds are left.
    const qint64 bought
        = std::min({ maxTokenSeconds, over + std::min(tokenSeconds, maxTokenSeconds), max - limit });
    // A maximum below the limit, or a negative token sum, takes bought below over; the floor at
    // zero then leaves just the free time.
    const qint64 timeLeft = free + std::max<qint64>(0, bought - over);
    const qint64 mostTimeLeft = free + std::max<qint64>(0, std::min(maxTokenSeconds, max - limit) - over);
    return { timeLeft, mostTimeLeft };
}

DocumentMap TimeBarService::getTotalTimeDailyAllowance(const Avatar& avatar,
    const std::optional<Profile>& mode, const std::optional<Session>& session, const QList<Session>& sessions,
    double tokenBalance) const
{
    const Day& day = avatar.allowances().get(time_.dateTimeNow());
    const qint64 limit = day.limitSeconds();
    const qint64 max = day.maxSeconds();
    const qint64 used = usedSeconds(sessions);

    // The bar counts whole minutes a token buys.
    const double value = (tokenBalance + static_cast<double>(avatar.debitTokens()))
        * std::trunc(avatar.tokenTimeRate()) * 60;
    // A rate of 2.5 gives 120 seconds a token here but 150 in getTimeLeftToday, so the two can
    // differ. A negative sum counts as zero.
    const qint64 tokenSeconds = value < 0 ? 0 : std::min(wholePart(value), max);
    const qint64 over = std::max<qint64>(0, used - limit);
    // Token time spent so far plus what the balance still buys, within the room above the limit.
    // With limit 3600, maximum 7200, 4200 used and tokens for 1800 it is 2400, total is 6000 and
    // tokenProgress is 30.
    const qint64 tokenAllowance = std::min({ max - limit, max, std::min(max - limit, tokenSeconds) + over });
    const qint64 baseLeft = std::max<qint64>(0, limit - used);
    // Goes below zero once use passes the maximum, so progress and text both floor it.
    const qint64 tokenLeft = tokenAllowance - over;
    const qint64 total = std::min(secondsPerDay, limit + tokenAllowance);

    // A zero total would give NaN in the division, so it counts as no progress.
    const auto percentOfTotal = [total](qint64 seconds) {
        return total > 0 ? static_cast<double>(seconds) * 100.0 / static_cast<double>(total) : 0.0;
    };
    const double baseProgress = std::max(0.0, percentOfTotal(baseLeft));
    const double tokenProgress = std::max(0.0, percentOfTotal(tokenLeft));
    const qint64 modeLeft = mode ? getModeRemainTime(sessions, *mode) : 0;
    // The share of the time left that the mode's own limit holds back: with 30 percent left and
    // 600 of 6000 seconds left in the mode, 20 percent is locked.
    const double lockedProgress = session && !session->fields().finished && modeLeft > 0 && total > 0
        ? baseProgress + tokenProgress - percentOfTotal(modeLeft)
        : 0.0;
    const bool warning = (baseProgress == 0 && tokenLeft <= warningThresholdSeconds)
        || (tokenProgress == 0 && baseLeft <= warningThresholdSeconds);

    DocumentMap figures;
    figures.insert(QStringLiteral("totalUsedTime"), used);
    figures.insert(QStringLiteral("baseTimeProgress"), baseProgress);
    figures.insert(QStringLiteral("tokenTimeProgress"), tokenProgress);
    figures.insert(QStringLiteral("lockedTimeProgress"), lockedProgress);
    // The texts say what can still be used today: a parent's 23 hours are not left at 8 pm.
    const qint64 untilMidnight = secondsPerDay - time_.nowAsDaySeconds();
    const qint64 baseShown = std::min(baseLeft, untilMidnight);
    // Base time is shown first and tokens get the rest of the day: at 20:00, with 3600 base and
    // 18000 token seconds left, the token text covers 10800.
    const qint64 tokenShown
        = std::min(std::max<qint64>(0, tokenLeft), std::max<qint64>(0, untilMidnight - baseShown));
    figures.insert(QStringLiteral("baseTimeText"), IntExtensions::formatSecondsToHm(baseShown));
    figures.insert(QStringLiteral("tokenTimeText"), IntExtensions::formatSecondsToHm(tokenShown));
    figures.insert(QStringLiteral("totalUsedTimeText"), IntExtensions::formatSecondsToHm(used));
    figures.insert(QStringLiteral("isLessTimeRemainWarning"), warning);
    return figures;
}

qint64 TimeBarService::getModeMaxTime(const Profile& mode) const
{
    // With a multiplier of zero the mode's own allowance is not consulted; the whole day is its
    // limit.
    if (mode.multiplier() == 0)
        return secondsPerDay;
    return mode.allowances().get(time_.dateTimeNow()).limitSeconds();
}

qint64 TimeBarService::getModeRemainTime(const QList<Session>& sessions, const Profile& mode) const
{
    qint64 used = 0;
    for (const Session& session : sessions)
        if (session.fields().profileId == mode.id())
            used += usedSeconds(session);
    return std::max<qint64>(0, getModeMaxTime(mode) - used);
}

std::optional<ModeRule> TimeBarService::topRule(const QList<ModeRule>& rules, const QString& avatarId) const
{
    const QString today = time_.dateTimeNow().toString(QStringLiteral("yyyy-MM-dd"));
    const ModeRule* best = nullptr;
    const Calendar* bestCalendar = nullptr;
    // The first of the pairs sorted by priority and then calendar rank, both descending: a
    // strictly greater pair replaces the one kept, so equal pairs keep their given order.
    for (const ModeRule& rule : rules) {
        // An exclusion without a date holds on every day, one with a date only when it equals
        // today's.
        const bool excluded = std::any_of(rule.excludeCalendars().begin(), rule.excludeCalendars().end(),
            [&](const ModeRule::Exclusion& exclusion) {
                return exclusion.first() == avatarId && (!exclusion.second() || *exclusion.second() == today);
            });
        if (excluded)
            continue;
        // A rule without calendars forms no pair and cannot win.
        for (const Calendar& calendar : rule.calendars()) {
            if (best) {
                const int byRule = rule.compareTo(*best);
                if (byRule < 0 || (byRule == 0 && calendar.compareTo(*bestCalendar) <= 0))
                    continue;
            }
            best = &rule;
            bestCalendar = &calendar;
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}

UserCardHeaderType TimeBarService::accessPassState(const ModeRule& pass) const
{
    const qint64 nowMs = time_.now().toMillisecondsSinceEpoch();
    for (const Calendar& calendar : pass.calendars()) {
        if (!calendar.endDate())
            continue;
        // Integer division cuts toward zero, as the whole seconds of the difference must.
        const qint64 secondsToEnd = (calendar.endDate()->toMillisecondsSinceEpoch() - nowMs) / 1000;
        // With a warning of 300, an end 299.9 seconds off warns and one 300.5 seconds off does
        // not.
        if (secondsToEnd > 0 && secondsToEnd < pass.warning())
            return UserCardHeaderType::USER_TEMPORARY_ACCESS_PASS_ENDS_SOON_WARNING;
    }
    return UserCardHeaderType::USER_TEMPORARY_ACCESS_PASS;
}

UserCardHeaderType TimeBarService::warningState(const Avatar& avatar, const QList<Session>& sessions,
    const Profile& mode, qint64 timeLeft, const std::optional<qint64>& slotRemain) const
{
    const QDateTime now = time_.dateTimeNow();
    const qint64 modeWarning = mode.allowances().get(now).warningSeconds();
    const qint64 childWarning = avatar.allowances().get(now).warningSeconds();
    const qint64 modeRemain = getModeRemainTime(sessions, mode);

    std::optional<std::pair<UserCardHeaderType, qint64>> closest;
    const auto consider = [&closest](UserCardHeaderType type, qint64 seconds) {
        // Strictly less, so a tie keeps the one considered first. With 500 seconds left in the
        // mode and 300 in the day, both within their thresholds, the day's warning is shown.
        if (!closest || seconds < closest->second)
            closest = std::make_pair(type, seconds);
    };
    if (modeRemain <= modeWarning)
        consider(UserCardHeaderType::MODE_TIME_ENDS_SOON_WARNING, modeRemain);
    if (timeLeft <= childWarning)
        consider(UserCardHeaderType::TODAY_TIME_ENDS_SOON_WARNING, timeLeft);
    if (slotRemain && *slotRemain <= modeWarning)
        consider(UserCardHeaderType::MODE_TIME_SLOT_ENDS_SOON_WARNING, *slotRemain);
    return closest ? closest->first : UserCardHeaderType::ALL_GOOD;
}

UserCardHeaderType TimeBarService::getUserCardHeaderType(const QString& accountId, const Avatar& avatar,
    const QList<Session>& sessions, const std::optional<Profile>& mode,
    const std::optional<Session>& lastSession, double tokenBalance, const std::optional<Device>& device,
    const QList<ModeRule>& rules, const QList<UserCardHeaderType>& ignoreStatuses) const
{
    const std::optional<ModeRule> top = topRule(rules, avatar.id());
    const bool topBlocks = top && top->ruleType() == ModeRuleType::RESTRICTED;
    const bool topAllows = top && top->ruleType() == ModeRuleType::ALLOWED;

    if (topBlocks && top->name() == TemporaryRuleNames::userBlocked && top->modes().contains(ModeRule::all))
        return UserCardHeaderType::USER_TEMPORARILY_BLOCKED;
    // Of ignoreStatuses only UNTRACKED is looked at; a caller passing it gets the later states for
    // a device with tracking off.
    if (device && !device->isTrackingOn() && !ignoreStatuses.contains(UserCardHeaderType::UNTRACKED))
        return UserCardHeaderType::UNTRACKED;
    if (!lastSession)
        return UserCardHeaderType::NO_PREVIOUS_USAGE;
    const Timestamp todayStart = Timestamp::fromDateTime(time_.nowAtDayStart());
    if (TimestampExtensions::toDayStart(lastSession->fields().updatedAt) != todayStart
        || lastSession->fields().finished)
        return UserCardHeaderType::NO_ACTIVE_SESSION;
    if (!mode)
        return UserCardHeaderType::PENDING;
    // The rule must cover the mode and the device of the last session, which is not taken from the
    // device argument.
    if (topBlocks && listsModeOrAll(*top, mode->id())
        && (top->devices().contains(ModeRule::all)
            || top->devices().contains(lastSession->fields().deviceId)))
        return UserCardHeaderType::MODE_TEMPORARILY_BLOCKED;
    // An access pass answers here, ahead of the disabled, registration, time and slot checks, so
    // none of them can override it.
    if (topAllows && listsModeOrAll(*top, mode->id()) && top->name() == TemporaryRuleNames::accessPass)
        return accessPassState(*top);
    if (mode->blocked())
        return UserCardHeaderType::MODE_DISABLED;
    if (!mode->isAvatarRegistered(avatar.id(), accountId))
        return UserCardHeaderType::MODE_NOT_ALLOWED;

    const auto [timeLeft, mostTimeLeft] = getTimeLeftToday(avatar, sessions, tokenBalance);
    // Nothing left while more is possible means tokens are missing: limit 3600, maximum 7200, 4200
    // used and no tokens give 0 and 3000. With 7200 used both are 0.
    if (timeLeft <= 0)
        return mostTimeLeft > 0 ? UserCardHeaderType::NOT_ENOUGH_TOKENS
                                : UserCardHeaderType::TODAY_TIME_EXCEEDED;

    const QDateTime now = time_.dateTimeNow();
    const std::optional<TimeSlot> slot = mode->getCurrentTimeSlot(now);
    if (!slot)
        return mode->getNextTimeSlot(now) ? UserCardHeaderType::NEXT_TIME_SLOT_FOR_TODAY
                                          : UserCardHeaderType::NO_TIME_SLOTS_FOR_TODAY;
    if (getModeRemainTime(sessions, *mode) == 0)
        return UserCardHeaderType::MODE_TIME_EXCEEDED;

    std::optional<qint64> slotRemain;
    if (!slot->isAllDay())
        slotRemain = slot->remainTimeTillEndInSeconds(time_.nowAsDaySeconds());
    return warningState(avatar, sessions, *mode, timeLeft, slotRemain);
}

} // namespace zentavo
