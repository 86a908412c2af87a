#include "hub/session_validity.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/avatar.h"
#include "model/mode_rule_display_name.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/time_slot.h"
#include "services/mode_rule_service.h"

#include <QtMath>

#include <algorithm>
#include <functional>

namespace zentavo {

using StringExtensions::inject;

namespace {

QString sessionValidityTracking(const QString& key)
{
    return LocKey(QStringLiteral("service_tracking"), key).text();
}

QString duration(qint64 seconds)
{
    return IntExtensions::formatSecondsToHm(seconds);
}

qint64 usedIn(const QList<Session>& sessions, const std::function<bool(const Session&)>& counts)
{
    double sum = 0;
    for (const Session& session : sessions) {
        if (counts(session))
            sum += session.fields().secondsOffline + session.fields().secondsOnline;
    }
    return static_cast<qint64>(sum);
}

} // namespace

SessionValidity::SessionValidity(const TimeService& timeService, const ModeRuleService& modeRules)
    : time_(timeService)
    , modeRules_(modeRules)
{
}

Result<ModeRule> SessionValidity::tickValidationNew(const Avatar& avatar, const Profile& mode,
    const QList<ModeRule>& rules, const QList<Session>& sessions, const Context& context) const
{
    const std::optional<ModeRule> rule = modeRules_.findMatchedRule(
        rules, time_.dateTimeNow(), avatar.id(), context.deviceId, std::optional<QString>(mode.id()));
    if (!rule) {
        if (!mode.isAvatarRegistered(avatar.id(), context.accountId)) {
            return Result<ModeRule>(false,
                inject(inject(sessionValidityTracking(QStringLiteral("error_mode_disabled_for_user")),
                           mode.displayName()),
                    avatar.name()));
        }
        const Result<bool> plain = tickValidation(avatar, mode, sessions, context.tokensLeft);
        return Result<ModeRule>(plain.isSucceed(), plain.message());
    }
    if (rule->ruleType() == ModeRuleType::RESTRICTED)
        return Result<ModeRule>(false, getDisplayName(*rule, context.activities), rule);

    if (modeRules_.isAvatarHasFreeTime(avatar.id(), *rule, sessions).isSucceed())
        return Result<ModeRule>(true, everythingOk, rule);
    const bool paid = rule->minutesPerToken() > 0
        && ModeRuleService::isAvatarHasPaidTime(avatar.id(), *rule, sessions).isSucceed()
        && areThereTokens(avatar, context.tokensLeft).isSucceed();
    if (paid)
        return Result<ModeRule>(true, everythingOk, rule);
    return Result<ModeRule>(false,
        inject(sessionValidityTracking(QStringLiteral("error_validation_time_failed")), avatar.name()), rule);
}

Result<bool> SessionValidity::tickValidation(
    const Avatar& avatar, const Profile& mode, const QList<Session>& sessions, double tokensLeft) const
{
    const Result<bool> schedule = isValidSchedule(mode);
    if (!schedule.isSucceed())
        return Result<bool>(false, schedule.message());
    if (mode.blocked())
        return Result<bool>(false,
            inject(sessionValidityTracking(QStringLiteral("error_mode_disabled")), mode.displayName()));

    const Result<qint64> time = isThereTimeInAvatarOrProfile(avatar, mode, sessions);
    const QString reason = time.errorBody().value_or(QString());
    if (reason == outModeTime)
        return Result<bool>(false,
            inject(sessionValidityTracking(QStringLiteral("error_out_mode_time_msg")), mode.displayName()));
    if (reason == outAvatarMaxTime)
        return Result<bool>(false,
            inject(sessionValidityTracking(QStringLiteral("error_out_avatar_max_time_msg")), avatar.name()));
    if (reason == outAvatarTime
        && (!(avatar.tokenTimeRate() > 0) || !areThereTokens(avatar, tokensLeft).isSucceed())) {
        return Result<bool>(false,
            inject(
                sessionValidityTracking(QStringLiteral("error_validation_no_time_avatar")), avatar.name()));
    }
    return Result<bool>(true, everythingOk);
}

Result<bool> SessionValidity::isValidSchedule(const Profile& mode) const
{
    if (mode.timeSlots().isEmpty()) {
        return Result<bool>(false,
            inject(sessionValidityTracking(QStringLiteral("error_profile_time_slots_empty")),
                mode.displayName()));
    }
    const QDateTime now = time_.dateTimeNow();
    const QString day = TimeSlot::weekDayKey(now);
    const QList<TimeSlot> today = mode.getTimeSlots(day);
    if (today.isEmpty())
        return Result<bool>(false,
            inject(sessionValidityTracking(QStringLiteral("schedule_error_not_found")), day.toUpper()));

    const qint64 second = TimeSlot::secondOfDay(now);
    const qsizetype covering = std::count_if(today.begin(), today.end(),
        [second](const TimeSlot& slot) { return slot.isAllDay() || slot.covers(second); });
    if (covering == 0)
        return Result<bool>(
            false, sessionValidityTracking(QStringLiteral("schedule_error_not_found_at_time")));
    return Result<bool>(true,
        QStringLiteral("Found ") + QString::number(covering) + QStringLiteral(" schedules for ") + day
            + QStringLiteral(" at ") + TZDateTimeExtensions::toShortFriendlyTime(now));
}

Result<qint64> SessionValidity::isThereTimeInAvatarOrProfile(
    const Avatar& avatar, const Profile& mode, const QList<Session>& sessions) const
{
    const QDateTime now = time_.dateTimeNow();
    const qint64 untilMidnight = 86400 - TimeSlot::secondOfDay(now);
    if (mode.multiplier() == 0 || avatar.multiplier() == 0) {
        return Result<qint64>(true,
            inject(
                sessionValidityTracking(QStringLiteral("time_left_till_end_day")), duration(untilMidnight)),
            untilMidnight);
    }

    const qint64 modeUsed = usedIn(
        sessions, [&mode](const Session& session) { return session.fields().profileId == mode.id(); });
    const qint64 modeLimit = mode.allowances().get(now).limitSeconds();
    if (modeUsed >= modeLimit) {
        return Result<qint64>(false,
            inject(inject(inject(sessionValidityTracking(QStringLiteral("error_time_out_for_profile")),
                              mode.displayName()),
                       duration(modeUsed)),
                duration(modeLimit)),
            std::nullopt, outModeTime);
    }

    const qint64 avatarUsed = usedIn(
        sessions, [&avatar](const Session& session) { return session.fields().avatarId == avatar.id(); });
    const qint64 avatarMax = avatar.allowances().get(now).maxSeconds();
    const QString totalText = sessionValidityTracking(QStringLiteral("error_time_out_total"));
    if (avatarUsed >= avatarMax) {
        return Result<qint64>(false, inject(inject(totalText, duration(avatarUsed)), duration(avatarMax)),
            std::nullopt, outAvatarMaxTime);
    }
    const qint64 avatarLimit = avatar.allowances().get(now).limitSeconds();
    if (avatarUsed >= avatarLimit) {
        return Result<qint64>(false, inject(inject(totalText, duration(avatarUsed)), duration(avatarLimit)),
            std::nullopt, outAvatarTime);
    }

    const qint64 modeLeft = modeLimit - modeUsed;
    const qint64 left = std::min({ avatarLimit - avatarUsed, modeLeft, untilMidnight });
    const QString message = left == modeLeft
        ? inject(inject(sessionValidityTracking(QStringLiteral("time_left_for_mode")), mode.displayName()),
            duration(left))
        : inject(sessionValidityTracking(QStringLiteral("time_left_for_today")), duration(left));
    return Result<qint64>(true, message, left);
}

Result<double> SessionValidity::areThereTokens(const Avatar& avatar, double tokensLeft)
{
    const double balance = qRound64(tokensLeft * 100) / 100.0;
    return Result<double>(balance >= -static_cast<double>(avatar.debitTokens()),
        inject(sessionValidityTracking(QStringLiteral("token_balance_is")), QString::number(balance)),
        balance);
}

double SessionValidity::avatarTokensLeft(
    const QHash<QString, ActivityReward>& balances, const QString& avatarId)
{
    const auto it = balances.constFind(avatarId);
    return it == balances.constEnd() ? 0.0 : it->tokens();
}

} // namespace zentavo
