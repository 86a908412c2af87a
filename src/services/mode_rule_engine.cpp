// The rule engine of ModeRuleService: which rules are in force, and the time and
// multipliers they leave. Pure: reads only its arguments and the corrected clock.
#include "services/mode_rule_service.h"

#include "foundation/format_error.h"
#include "foundation/int_extensions.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/session.h"
#include "services/calendar_service.h"
#include "services/temporary_rule_names.h"

#include <algorithm>
#include <cmath>

namespace zentavo {

using IntExtensions::formatSecondsToHrsMin;

// One rule paired with one of its calendars, as positions in the searched rule list and in that
// rule's calendars(). The positions mean nothing for another list, and a rule can occur in several
// pairs.
struct ModeRuleService::Match {
    qsizetype ruleIndex = 0;
    qsizetype calendarIndex = 0;
};

namespace {

// The wildcard accepts a missing id as well; without the wildcard a missing id matches nothing,
// and so does an empty list.
bool listsAllOr(const QStringList& list, const std::optional<QString>& id)
{
    return list.contains(ModeRule::all) || (id && list.contains(*id));
}

// Selects the path in findMatchedRules: these kinds are read entry by entry from the recurrence
// list, the others are put to the calendar service.
bool isDatedKind(RecurrenceType type)
{
    return type == RecurrenceType::NONE || type == RecurrenceType::ONE_OFF;
}

// An exclusion for the child covers every day when it has no date, else its own date.
bool isExcluded(const ModeRule& rule, const QString& avatarId, const QString& databaseDate)
{
    const QList<ModeRule::Exclusion>& exclusions = rule.excludeCalendars();
    // Dates are compared as text, so databaseDate has to come from toDatabaseDate to be in the
    // same form.
    return std::any_of(exclusions.begin(), exclusions.end(), [&](const ModeRule::Exclusion& exclusion) {
        return exclusion.first() == avatarId && (!exclusion.second() || *exclusion.second() == databaseDate);
    });
}

} // namespace

// Puts the higher priority first and, on equal priority, the pair whose calendar compares greater.
// The result holds one rule per pair, so a rule matched through two calendars appears twice.
QList<ModeRule> ModeRuleService::rulesInOrder(const QList<ModeRule>& rules, QList<Match> matches)
{
    // Stable: among equals the repeating pairs stay before the dated ones, each in rule order.
    std::stable_sort(matches.begin(), matches.end(), [&rules](const Match& a, const Match& b) {
        const ModeRule& ruleA = rules.at(a.ruleIndex);
        const ModeRule& ruleB = rules.at(b.ruleIndex);
        if (ruleA.priority() != ruleB.priority()) {
            return ruleA.priority() > ruleB.priority();
        }
        // Compares the two calendars that matched, not the first of each rule; this is what
        // calendarIndex is carried for.
        return ruleA.calendars().at(a.calendarIndex).compareTo(ruleB.calendars().at(b.calendarIndex)) > 0;
    });
    QList<ModeRule> result;
    result.reserve(matches.size());
    for (const Match& match : matches) {
        result.append(rules.at(match.ruleIndex));
    }
    return result;
}

// Drops rules that are disabled or do not list the child, mode and device, then collects a pair
// for each calendar in force. Day and day start are taken from the moment passed in, not from the
// clock, so the question can be asked for another time than now.
QList<ModeRule> ModeRuleService::findMatchedRules(const QList<ModeRule>& rules, const QDateTime& moment,
    const QString& avatarId, const std::optional<QString>& deviceId,
    const std::optional<QString>& modeId) const
{
    const QString today = TZDateTimeExtensions::toDatabaseDate(moment);
    const QDateTime dayStart = TZDateTimeExtensions::toDayStart(moment);
    QList<Match> repeating;
    QList<Match> dated;

    for (qsizetype r = 0; r < rules.size(); ++r) {
        const ModeRule& rule = rules.at(r);
        if (!rule.enabled() || !listsAllOr(rule.avatars(), avatarId) || !listsAllOr(rule.modes(), modeId)
            || !listsAllOr(rule.devices(), deviceId)) {
            continue;
        }
        const QList<Calendar>& calendars = rule.calendars();
        for (qsizetype c = 0; c < calendars.size(); ++c) {
            const Calendar& calendar = calendars.at(c);
            if (!isDatedKind(calendar.recurrenceType())) {
                // A repeating calendar has no entry day of its own, so its exclusions are looked
                // up under the day being asked about.
                if (calendars_.isMatched(calendar, moment) && !isExcluded(rule, avatarId, today)) {
                    repeating.append(Match { r, c });
                }
                continue;
            }
            for (const QString& entry : calendar.recurrenceList()) {
                std::optional<QDateTime> entryDay = readDatedEntry(rule, entry);
                // The exclusion is tested against the entry's own day, not today. An overdue entry
                // of the 3rd that still holds on the 5th is lifted by an exclusion dated the 3rd,
                // while one dated the 5th leaves it in force. Entries later than the start of the
                // asked day are passed over.
                if (!entryDay || isExcluded(rule, avatarId, TZDateTimeExtensions::toDatabaseDate(*entryDay))
                    || *entryDay > dayStart) {
                    continue;
                }
                const bool isToday = TZDateTimeExtensions::isSameDate(*entryDay, moment);
                // A passed entry stays in force only for an overdue-activity consequence,
                // which holds until the approval excludes it; a parent's dated rule holds
                // on its own day alone.
                if (isToday ? calendar.isTimeSlotsMatched(moment) : rule.isConsequencesForActivity()) {
                    dated.append(Match { r, c });
                }
            }
        }
    }
    return rulesInOrder(rules, repeating + dated);
}

// Turns the parser's exception into an empty result, so that one unreadable entry does not stop
// the matching of the remaining entries and rules.
std::optional<QDateTime> ModeRuleService::readDatedEntry(const ModeRule& rule, const QString& entry) const
{
    try {
        return TimeService::parseToDateTime(entry);
    } catch (const FormatError& error) {
        // Matching may run again and again over the same rules; the key of rule id, or name when
        // there is no id, plus entry text keeps a bad entry from being logged each time.
        const QString key = rule.id().value_or(rule.name()) + QLatin1Char('|') + entry;
        if (!loggedBadEntries_.contains(key)) {
            loggedBadEntries_.insert(key);
            log_.error(QStringLiteral("Skipped a dated entry that is not a date: ") + error.message(),
                DocumentMap { { QStringLiteral("methodName"), QStringLiteral("findMatchedRules") },
                    { QStringLiteral("className"), className } });
        }
        return std::nullopt;
    }
}

std::optional<ModeRule> ModeRuleService::findMatchedRule(const QList<ModeRule>& rules,
    const QDateTime& moment, const QString& avatarId, const std::optional<QString>& deviceId,
    const std::optional<QString>& modeId) const
{
    const QList<ModeRule> matched = findMatchedRules(rules, moment, avatarId, deviceId, modeId);
    if (matched.isEmpty()) {
        return std::nullopt;
    }
    // The list is already ordered, so its head is the rule that wins over the others in force.
    return matched.first();
}

std::optional<ModeRule> ModeRuleService::findMatchedRule(const QList<ModeRule>& rules, const QDateTime& time,
    const QString& avatarId, const std::optional<QString>& deviceId, const QString& modeId) const
{
    // The explicit optional selects the overload above; passing the plain string would choose this
    // same function and recurse without end.
    return findMatchedRule(rules, time, avatarId, deviceId, std::optional<QString>(modeId));
}

// Looks at no calendar, mode or device, so a rule in the result concerns the child but need not be
// in force now.
QList<ModeRule> ModeRuleService::filterByAvatarId(const QList<ModeRule>& rules, const QString& avatarId)
{
    QList<ModeRule> result;
    std::copy_if(rules.begin(), rules.end(), std::back_inserter(result),
        [&avatarId](const ModeRule& rule) { return rule.enabled() && listsAllOr(rule.avatars(), avatarId); });
    return result;
}

// The type is fixed: enabled RESTRICTED rules are kept, whether or not their calendars match at
// present.
QList<ModeRule> ModeRuleService::filterByType(const QList<ModeRule>& rules)
{
    QList<ModeRule> result;
    std::copy_if(rules.begin(), rules.end(), std::back_inserter(result),
        [](const ModeRule& rule) { return rule.enabled() && rule.ruleType() == ModeRuleType::RESTRICTED; });
    return result;
}

// Answers for the device as a whole. A rule has to list all children to count, so a block on a
// single child is not reported here. Both dated and repeating calendars go straight to the
// calendar service, and the first rule in the common order is returned.
std::optional<ModeRule> ModeRuleService::isRestrictedModeRuleExist(const QList<ModeRule>& rules,
    const QDateTime& moment, const QString& deviceId, const std::optional<QString>& modeId) const
{
    QList<Match> matches;
    for (qsizetype r = 0; r < rules.size(); ++r) {
        const ModeRule& rule = rules.at(r);
        // A switched-off rule blocks nothing, so the device must not show it as blocked.
        if (!rule.enabled() || rule.ruleType() != ModeRuleType::RESTRICTED
            || !rule.avatars().contains(ModeRule::all) || !listsAllOr(rule.devices(), deviceId)
            || !(rule.modes().contains(ModeRule::all) || (modeId && rule.modes().contains(*modeId)))) {
            continue;
        }
        for (qsizetype c = 0; c < rule.calendars().size(); ++c) {
            if (calendars_.isMatched(rule.calendars().at(c), moment)) {
                matches.append(Match { r, c });
            }
        }
    }
    const QList<ModeRule> ordered = rulesInOrder(rules, matches);
    if (ordered.isEmpty()) {
        return std::nullopt;
    }
    return ordered.first();
}

// Recognises the rule that blockModeForDevice writes by its exact shape: the fixed name and three
// one-element lists. A rule that names a second mode or device is not taken for it. Neither the
// enabled flag nor the calendar is consulted, so a switched-off block is found too.
std::optional<ModeRule> ModeRuleService::findDeviceBlockRule(
    const QList<ModeRule>& rules, const QString& deviceId, const QString& modeId)
{
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const ModeRule& rule) {
        return rule.name() == TemporaryRuleNames::deviceBlocked && rule.modes() == QStringList { modeId }
        && rule.devices() == QStringList { deviceId } && rule.avatars() == QStringList { ModeRule::all };
    });
    if (found == rules.end()) {
        return std::nullopt;
    }
    return *found;
}

// No date is tested, so the sessions handed in decide which period the sum covers. Sessions of
// other children or of modes the rule does not list add nothing.
qint64 ModeRuleService::getAvatarSpentTime(
    const QString& avatarId, const ModeRule& rule, const QList<Session>& sessions)
{
    qint64 spent = 0;
    for (const Session& session : sessions) {
        const Session::Fields& f = session.fields();
        if (f.avatarId == avatarId && listsAllOr(rule.modes(), f.profileId)) {
            // Fractions are cut for each session before adding: 10.7 and 5.6 seconds give 15, not
            // 16.
            spent += static_cast<qint64>(std::trunc(f.secondsOffline + f.secondsOnline));
        }
    }
    return spent;
}

Result<qint64> ModeRuleService::isAvatarHasFreeTime(
    const QString& avatarId, const ModeRule& rule, const QList<Session>& sessions) const
{
    // A multiplier of zero makes the rest of the day free, whatever the sessions or the base time
    // say. With 79200 seconds of the day gone, 7200 are left.
    if (rule.multiplier() == 0) {
        const qint64 left = 86400 - time_.nowAsDaySeconds();
        return Result<qint64>(
            true, QStringLiteral("Multiplier is zero. Left time ") + formatSecondsToHrsMin(left), left);
    }
    const qint64 spent = getAvatarSpentTime(avatarId, rule, sessions);
    // Reaching the base time exactly already ends the free part. With a base of 3600, 3000 spent
    // seconds leave 600 and 3600 leave none.
    if (spent >= rule.userBaseTime()) {
        return Result<qint64>(false,
            QStringLiteral("Total time spent: ") + formatSecondsToHrsMin(spent) + QStringLiteral(" out of ")
                + formatSecondsToHrsMin(rule.userBaseTime()),
            0);
    }
    const qint64 left = rule.userBaseTime() - spent;
    return Result<qint64>(true, QStringLiteral("Left time for today: ") + formatSecondsToHrsMin(left), left);
}

Result<qint64> ModeRuleService::isAvatarHasPaidTime(
    const QString& avatarId, const ModeRule& rule, const QList<Session>& sessions)
{
    // Counterpart of the zero case in isAvatarHasFreeTime: what is wholly free there must not be
    // offered as paid time here.
    if (rule.multiplier() == 0) {
        return Result<qint64>(false, QStringLiteral("Multiplier is zero. All available time is free."));
    }
    // The free part counts as used even when it is not, so unspent free time is not handed out
    // again as paid time. With a base of 3600 and a maximum of 7200, 1000 spent seconds leave 3600
    // paid ones, and 5000 spent leave 2200. A maximum no greater than the base leaves no paid
    // time.
    const qint64 used = std::max(getAvatarSpentTime(avatarId, rule, sessions), rule.userBaseTime());
    if (used >= rule.maxAllowedTime()) {
        return Result<qint64>(false, QStringLiteral("There is no paid time left to today"));
    }
    const qint64 left = rule.maxAllowedTime() - used;
    return Result<qint64>(
        true, QStringLiteral("Left paid time for today: ") + formatSecondsToHrsMin(left), left);
}

// Works out the factors for a rule and the sessions given; a false result carries neutral factors
// of 1 and means there is nothing to apply.
Result<SessionInfo> ModeRuleService::getMultiplier(const ModeRule& rule, const QList<Session>& sessions)
{
    // A session without multiplier history has no highest multiplier and is not running.
    const qsizetype running = std::count_if(sessions.begin(), sessions.end(), [](const Session& session) {
        const QList<HistoricalMultiplier>& history = session.fields().historicalMultipliers;
        // One entry above zero anywhere in the history is enough; an unfinished session whose
        // entries are all zero does not count.
        return !session.fields().finished
            && std::any_of(
                history.begin(), history.end(), [](const auto& entry) { return entry.multiplier() > 0; });
    });
    // Running sessions share the rate: with concurrency allowed, four of them give 0.25. A single
    // one, or none, keeps 1, which also avoids a division by zero.
    const double concurrency
        = rule.allowConcurrency() && running > 1 ? 1.0 / static_cast<double>(running) : 1.0;
    // Only 1 is neutral. A multiplier of 0 goes on to the result below, because free time is an
    // effect that has to be applied.
    if (rule.illegalMultiplier() == 1 && rule.multiplier() == 1 && concurrency == 1) {
        return Result<SessionInfo>(false,
            QStringLiteral("No effects from multipliers, allowConcurrency=")
                + (rule.allowConcurrency() ? QStringLiteral("true") : QStringLiteral("false"))
                + QStringLiteral(", activeSessions=") + QString::number(running),
            SessionInfo(1, 1, 1));
    }
    return Result<SessionInfo>(true, QStringLiteral("Multiply it"),
        SessionInfo(rule.multiplier(), concurrency, rule.illegalMultiplier()));
}

Result<double> ModeRuleService::spentTimeInTokens(const ModeRule& rule, const Session& session)
{
    // Stops a zero rate from reaching the division below and a negative one from producing
    // negative tokens.
    if (!(rule.minutesPerToken() > 0)) {
        return Result<double>(false, QStringLiteral("spent time can not be recalculate"));
    }
    // The rate is in minutes and the session in seconds: at 10 minutes per token, 1800 seconds
    // make 3 tokens.
    return Result<double>(true, QString(), session.fields().secondsOnPoints / (rule.minutesPerToken() * 60));
}

} // namespace zentavo
