/*
 * Turns the state of a running session into info, warning and error notifications. Each call of
 * handleAppTrackingNotifications matches the mode rules, derives one header state from them and
 * hands it to the warning and error handlers, while the info handler works from the session's own
 * figures. The handlers share the cancelled keys, which spare the host repeated cancels, and the
 * warning handler also keeps the time of its last warning. Scheduled reminders take a separate
 * path straight to the bridge and touch neither.
 */
#include "hub/local_notification_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/user.h"
#include "services/mode_rule_service.h"
#include "services/temporary_rule_names.h"
#include "services/time_bar_service.h"

#include <QTimeZone>

namespace zentavo {

namespace {

using StringExtensions::inject;

QString text(const QString& key)
{
    return LocKey(LocalNotificationService::textPage, key).text();
}

// The text key is the state's name plus the suffix, such as
// "MODE_TIME_EXCEEDED_notification_title", so renaming a state also changes which text is looked
// up.
QString stateText(UserCardHeaderType state, const char* suffix)
{
    return text(valueName(state) + QLatin1String(suffix));
}

// A state added here also needs its own case in the first switch of handleWarningNotification, or
// it is treated there as an access pass.
bool isWarning(UserCardHeaderType state)
{
    switch (state) {
    case UserCardHeaderType::MODE_TIME_ENDS_SOON_WARNING:
    case UserCardHeaderType::TODAY_TIME_ENDS_SOON_WARNING:
    case UserCardHeaderType::MODE_TIME_SLOT_ENDS_SOON_WARNING:
    case UserCardHeaderType::USER_TEMPORARY_ACCESS_PASS_ENDS_SOON_WARNING:
        return true;
    default:
        return false;
    }
}

bool showsTracking(const Device& device)
{
    return device.isTrackingOn() && device.isNotificationPermissionGranted();
}

// Free time is recognised by a last multiplier of 0. A session without a multiplier history does
// not count as free.
bool runsOnFreeTime(const Session& session)
{
    const std::optional<HistoricalMultiplier> last = session.getLastHistoricalMultiplier();
    return last && last->multiplier() == 0;
}

std::optional<QString> modeName(const std::optional<Profile>& mode)
{
    return mode ? std::optional<QString>(mode->displayName()) : std::nullopt;
}

QString slotStart(const TimeSlot& slot, const Timestamp& day)
{
    return IntExtensions::toFriendlyTimeOfDay(slot.startTimeInSeconds(), day);
}

} // namespace

LocalNotificationService::LocalNotificationService(LogService& log, TimeService& time, NativeHost& host)
    : log_(log)
    , time_(time)
    , bridge_(log, host)
{
}

LocalNotificationService::~LocalNotificationService() = default;

void LocalNotificationService::handleAppTrackingNotifications(const std::optional<QString>& accountId,
    const Avatar& avatar, const std::optional<Session>& session, const Device& device,
    const QList<ModeRule>& modeRules, double tokensLeft, const QList<Session>& sessions,
    const std::optional<Profile>& mode, const ModeRuleService& modeRuleService,
    const TimeBarService& timeBarService, const std::optional<User>& user)
{
    if (!accountId || !user || !session)
        return;
    const std::optional<QString> modeId = mode ? std::optional<QString>(mode->id()) : std::nullopt;
    // The same matched rules feed the header state and the later search for an access pass or a
    // block end, so the text shown agrees with the state.
    const QList<ModeRule> matched
        = modeRuleService.findMatchedRules(modeRules, time_.dateTimeNow(), avatar.id(), device.id(), modeId);
    const UserCardHeaderType state = timeBarService.getUserCardHeaderType(*accountId, avatar, sessions, mode,
        session, tokensLeft, device, matched, { UserCardHeaderType::UNTRACKED });
    handleInfoNotification(avatar, *user, mode, device, *session, tokensLeft, timeBarService, sessions);
    handleWarningNotification(
        state, matched, avatar, mode, device, tokensLeft, *session, timeBarService, sessions);
    // This runs last because a session that is not allowed withdraws the warning key, including a
    // warning shown a moment earlier in the same call.
    handleDissalowedUsageNotification(state, matched, mode, device, *session);
}

void LocalNotificationService::handleInfoNotification(const Avatar& avatar, const User& user,
    const std::optional<Profile>& mode, const Device& device, const Session& session, double tokensLeft,
    const TimeBarService& timeBarService, const QList<Session>& sessions)
{
    if (!showsTracking(device))
        return;
    const SessionNotificationsSettings& settings = user.fields().sessionNotificationsSettings;
    // The session's age decides: at 9 seconds the start is announced, at 10 it no longer is.
    if (session.getRealDurationSeconds() < 10 && settings.sessionStartNotify()) {
        const DocumentMap allowance
            = timeBarService.getTotalTimeDailyAllowance(avatar, mode, session, sessions, tokensLeft);
        // Gives the figure only if the allowance holds it as text; otherwise inject gets an empty
        // value.
        const auto figure = [&allowance](const char* key) -> std::optional<QString> {
            const DocumentValue* value = allowance.find(QLatin1String(key));
            return value && value->isText() ? std::optional<QString>(value->toText()) : std::nullopt;
        };
        // The avatar's name is injected before the mode's, so the translated text has to take them
        // in that order.
        const QString title = inject(
            inject(text(QStringLiteral("start_session_notification_title")), avatar.name()), modeName(mode));
        const QString body = inject(
            inject(text(QStringLiteral("start_session_notification_subtitle")), figure("baseTimeText")),
            figure("tokenTimeText"));
        showMultiplatformNotification(title, body, trackingInfoKey);
    }
    // A session on free time withdraws the info notification and never reaches the token notice
    // below.
    if (runsOnFreeTime(session)) {
        cancelNotification(trackingInfoKey);
        return;
    }
    // The token notice marks the move from free time to tokens, so a session without counted free
    // time has no such move to announce.
    if (session.getCountedFreeTime() <= 0)
        return;
    const double onPoints = session.fields().secondsOnPoints;
    // The notice belongs to the first half minute on tokens: 12 seconds qualifies, while 0 and 30
    // do not.
    if (onPoints > 0 && onPoints < 30 && settings.startUsingTokensNotify()) {
        const qint64 left = timeBarService.getTimeLeftToday(avatar, sessions, tokensLeft).first;
        showMultiplatformNotification(text(QStringLiteral("start_using_tokens_notification_title")),
            inject(text(QStringLiteral("start_using_tokens_notification_subtitle")),
                IntExtensions::formatSecondsToHm(left)),
            trackingInfoKey);
    }
}

void LocalNotificationService::handleWarningNotification(UserCardHeaderType state,
    const QList<ModeRule>& matchedRules, const Avatar& avatar, const std::optional<Profile>& mode,
    const Device& device, double tokensLeft, const Session& session, const TimeBarService& timeBarService,
    const QList<Session>& sessions)
{
    if (!showsTracking(device)) {
        cancelNotification(trackingWarningsKey);
        return;
    }
    // This comes before the quiet check so that a warning which no longer applies disappears at
    // once, even within its 60 seconds.
    if (!isWarning(state))
        cancelNotification(trackingWarningsKey);
    const Timestamp now = time_.now();
    // During the quiet time the shown warning stays untouched. After a warning at 10:00:00, a call
    // at 10:00:45 stops here and one at 10:01:00 goes on.
    if (lastWarningAt_
        && now.toMillisecondsSinceEpoch() - lastWarningAt_->toMillisecondsSinceEpoch() < warningQuietMs)
        return;
    cancelNotification(trackingWarningsKey);
    // The earlier test only cancels; this one keeps other states out of the switch, whose default
    // branch assumes an access pass.
    if (!isWarning(state))
        return;

    const QDateTime nowLocal = time_.dateTimeNow();
    std::optional<TimeSlot> currentSlot;
    qint64 remaining = 0;
    // Each branch works out the seconds that remain, or returns when there is nothing to warn
    // about. The return paths leave lastWarningAt_ alone, so they start no new quiet time.
    switch (state) {
    case UserCardHeaderType::MODE_TIME_ENDS_SOON_WARNING:
    case UserCardHeaderType::TODAY_TIME_ENDS_SOON_WARNING:
        // On free time neither the mode limit nor the daily limit is warned about.
        if (runsOnFreeTime(session)) {
            cancelNotification(trackingWarningsKey);
            return;
        }
        if (state == UserCardHeaderType::MODE_TIME_ENDS_SOON_WARNING)
            remaining = mode ? timeBarService.getModeRemainTime(sessions, *mode) : 0;
        else
            remaining = timeBarService.getTimeLeftToday(avatar, sessions, tokensLeft).first;
        break;
    case UserCardHeaderType::MODE_TIME_SLOT_ENDS_SOON_WARNING:
        // The slot is kept for the title further down, which shows the time left only if a slot
        // was found.
        currentSlot = mode ? mode->getCurrentTimeSlot(nowLocal) : std::nullopt;
        remaining = currentSlot ? currentSlot->remainTimeTillEndInSeconds(time_.nowAsDaySeconds()) : 0;
        break;
    default: {
        // The access pass for this mode; without one, or without an end, there is nothing to count.
        const QString modeId = mode ? mode->id() : QString();
        // Points into the caller's list, which must stay unchanged while the pass is in use.
        const ModeRule* pass = nullptr;
        // The first access pass that names this mode or "ALL" wins, and just its first calendar is
        // read for the end.
        for (const ModeRule& rule : matchedRules) {
            if ((rule.modes().contains(modeId) || rule.modes().contains(QStringLiteral("ALL")))
                && rule.name() == TemporaryRuleNames::accessPass) {
                pass = &rule;
                break;
            }
        }
        if (!pass || pass->calendars().isEmpty() || !pass->calendars().first().endDate())
            return;
        remaining = pass->calendars().first().endDate()->seconds() - now.seconds();
        break;
    }
    }
    // With 659 seconds left, minutes is 10 and the warning is shown; with 720 it is 12, which is
    // off the 5-minute mark. Below five minutes each minute qualifies. The sign is tested on the
    // seconds because -30 / 60 truncates to 0 and would pass as a minute.
    const qint64 minutes = remaining / 60;
    if (remaining < 0 || (minutes >= 5 && minutes % 5 != 0))
        return;

    // Set only once a warning is certain to be shown. The quiet time then keeps one minute from
    // warning twice: after a warning at 659 seconds left, the next call let through finds 599 or
    // fewer, which is minute 9.
    lastWarningAt_ = now;
    const QString left = IntExtensions::formatSecondsToHm(remaining);
    QString title = stateText(state, "_notification_title");
    QString body = stateText(state, "_notification_subtitle");
    switch (state) {
    case UserCardHeaderType::MODE_TIME_SLOT_ENDS_SOON_WARNING: {
        title = inject(
            inject(title, modeName(mode)), currentSlot ? std::optional<QString>(left) : std::nullopt);
        // The body names the next slot that getNextTimeSlot finds. Failing that, it switches to a
        // second text that takes a day and then a time, so the day must be injected first.
        const std::optional<TimeSlot> next = mode ? mode->getNextTimeSlot(nowLocal) : std::nullopt;
        if (next) {
            body = inject(body, slotStart(*next, now));
        } else {
            const auto anyDay = mode ? mode->nextAnyDayTimeSlot(nowLocal) : std::nullopt;
            body = stateText(state, "_notification_subtitle2");
            body = inject(body,
                anyDay ? std::optional<QString>(
                    TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(anyDay->first, nowLocal))
                       : std::nullopt);
            body = inject(body,
                anyDay ? std::optional<QString>(
                    slotStart(anyDay->second, Timestamp::fromDateTime(anyDay->first)))
                       : std::nullopt);
        }
        break;
    }
    case UserCardHeaderType::USER_TEMPORARY_ACCESS_PASS_ENDS_SOON_WARNING:
        body = inject(body, left);
        break;
    // The mode limit and the daily limit share this form: the mode in the title, the time left in
    // the body.
    default:
        title = inject(title, modeName(mode));
        body = inject(body, left);
        break;
    }
    showNotificationUntracked(device, title, body, trackingWarningsKey);
}

void LocalNotificationService::handleDissalowedUsageNotification(UserCardHeaderType state,
    const QList<ModeRule>& matchedRules, const std::optional<Profile>& mode, const Device& device,
    const Session& session)
{
    if (!showsTracking(device)) {
        cancelNotification(trackingErrorsKey);
        return;
    }
    if (!isError(state))
        cancelNotification(trackingErrorsKey);
    // The session's own flag has the last word: without it the error is withdrawn even if the
    // header state is an error.
    if (!session.fields().illegally) {
        cancelNotification(trackingErrorsKey);
        return;
    }
    // Once the use is not allowed, a warning that time ends soon is out of date.
    cancelNotification(trackingWarningsKey);
    const Timestamp now = time_.now();
    const DeviceHealth health = device.getHealthNew(now);
    // Blocking counts as enforced after more than 30 seconds on a device that blocks and has none
    // of the three listed health states. A session of 30 seconds still gets the error
    // notification; at 31 seconds such a device shows none.
    const bool enforced = session.getRealDurationSeconds() > 30 && device.isBlockingOn()
        && health != DeviceHealth::NEED_FIXING && health != DeviceHealth::NOT_LOGGED_IN
        && health != DeviceHealth::OFFLINE;
    // Withdrawn before the decision, so an enforced block leaves no error on screen and in the
    // other case the new notification replaces the old one.
    cancelNotification(trackingErrorsKey);
    if (enforced)
        return;

    // The end of a temporary block: the first RESTRICTED rule's first calendar.
    const auto blockEnd = [&]() -> std::optional<QString> {
        // The search ends at the first RESTRICTED rule. If that rule has no end, the block counts
        // as open-ended, whatever later rules say.
        for (const ModeRule& rule : matchedRules) {
            if (rule.fields().ruleType != ModeRuleType::RESTRICTED)
                continue;
            if (rule.calendars().isEmpty() || !rule.calendars().first().endDate())
                return std::nullopt;
            // Both dates must be in the program's zone before they are compared. An end at 23:30
            // UTC is 01:30 of the next day at +2:00, so it is shown with its date rather than as a
            // time alone.
            const QDateTime end
                = rule.calendars().first().endDate()->toDateTime().toTimeZone(time_.dateTimeNow().timeZone());
            return end.date() == time_.dateTimeNow().date() ? TZDateTimeExtensions::toFriendlyTime(end)
                                                            : TZDateTimeExtensions::toFriendlyDateTime(end);
        }
        return std::nullopt;
    };

    const QString title = stateText(state, "_notification_title");
    const QString body = stateText(state, "_notification_subtitle");
    switch (state) {
    case UserCardHeaderType::MODE_TEMPORARILY_BLOCKED: {
        const std::optional<QString> end = blockEnd();
        // A block without an end uses a separate title that takes the mode alone, since the usual
        // one also expects a time.
        const QString shown = end
            ? inject(inject(title, modeName(mode)), end)
            : inject(
                text(QStringLiteral("MODE_TEMPORARILY_BLOCKED_notification_title_infinite")), modeName(mode));
        showNotificationUntracked(device, shown, body, trackingErrorsKey);
        return;
    }
    case UserCardHeaderType::USER_TEMPORARILY_BLOCKED:
        showNotificationUntracked(device, inject(title, blockEnd()), body, trackingErrorsKey);
        return;
    // The body tells when the mode opens again; without a next slot, inject gets an empty value.
    case UserCardHeaderType::NEXT_TIME_SLOT_FOR_TODAY: {
        const std::optional<TimeSlot> next = mode ? mode->getNextTimeSlot(time_.dateTimeNow()) : std::nullopt;
        showNotificationUntracked(device, inject(title, modeName(mode)),
            inject(body, next ? std::optional<QString>(slotStart(*next, now)) : std::nullopt),
            trackingErrorsKey);
        return;
    }
    case UserCardHeaderType::MODE_DISABLED:
    case UserCardHeaderType::MODE_NOT_ALLOWED:
    case UserCardHeaderType::NO_TIME_SLOTS_FOR_TODAY:
    case UserCardHeaderType::MODE_TIME_EXCEEDED:
    case UserCardHeaderType::NOT_ENOUGH_TOKENS:
    case UserCardHeaderType::TODAY_TIME_EXCEEDED:
        showNotificationUntracked(device, inject(title, modeName(mode)), body, trackingErrorsKey);
        return;
    // For other states nothing is shown, and the earlier error has already been withdrawn above.
    default:
        return;
    }
}

// With build type "dev", the title "Hi" becomes "[dev] Hi". A missing or non-text build type
// counts as not production and gives "[] Hi".
QString LocalNotificationService::environmentTitle(const QString& title)
{
    const DocumentValue* type = AppSharedPreferences::env().find(QStringLiteral("buildType"));
    const QString buildType = type && type->isText() ? type->toText() : QString();
    if (buildType == QStringLiteral("prod"))
        return title;
    return QLatin1Char('[') + buildType + QStringLiteral("] ") + title;
}

void LocalNotificationService::showMultiplatformNotification(
    const QString& title, const QString& body, const QString& notificationKey)
{
    // The bridge logs the host's failures itself and answers no; nobody waits for it.
    static_cast<void>(bridge_.showNotification(body, environmentTitle(title)));
    // Shown notifications pass through here, so this is where a key becomes cancellable again;
    // without it the next cancelNotification would return early.
    cancelledKeys_.remove(notificationKey);
}

void LocalNotificationService::showNotificationUntracked(
    const Device& device, const QString& title, const QString& body, const QString& notificationKey)
{
    // Only tracking is tested here. The warning and error handlers have already checked the
    // notification permission through showsTracking.
    if (device.isTrackingOn())
        showMultiplatformNotification(title, body, notificationKey);
}

void LocalNotificationService::cancelNotification(const QString& notificationKey)
{
    // The session engine cancels on every tick; once cancelled, a key has nothing more to
    // cancel until a notification is shown under it again.
    if (cancelledKeys_.contains(notificationKey))
        return;
    // The key is marked before the host answers, so a cancel that fails is not repeated until
    // something is shown under the key. The set starts empty, so the first cancel of a key does
    // reach the host.
    cancelledKeys_.insert(notificationKey);
    static_cast<void>(bridge_.cancelNotification(notificationKey));
}

QCoro::Task<bool> LocalNotificationService::scheduleNotification(ScheduledNotificationRequest request)
{
    co_return co_await bridge_.scheduleNotification(std::move(request));
}

QCoro::Task<void> LocalNotificationService::cancelSchedulesByChannelKey()
{
    co_await bridge_.cancelSchedulesByChannelKey();
}

// The key is taken by value so that the coroutine owns it while it is suspended. Schedule cancels
// bypass cancelledKeys_, so each call reaches the bridge.
QCoro::Task<void> LocalNotificationService::cancelSchedulesByGroupKey(QString groupKey)
{
    co_await bridge_.cancelSchedulesByGroupKey(std::move(groupKey));
}

void LocalNotificationService::dispose()
{
    // Closes only the stream of user actions; notifications already shown or scheduled are left as
    // they are.
    actions_.close();
}

} // namespace zentavo
