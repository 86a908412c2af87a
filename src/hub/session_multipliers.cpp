#include "hub/session_multipliers.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "model/avatar.h"
#include "model/profile.h"

#include <algorithm>

namespace zentavo {

namespace {

QString multiplierText(const QString& key)
{
    return LocKey(QStringLiteral("historical_multiplier"), key).text();
}

// A negative (or unset) multiplier counts as 1.
double orOne(double multiplier)
{
    return multiplier < 0 ? 1.0 : multiplier;
}

} // namespace

SessionMultipliers::SessionMultipliers(const TimeService& timeService)
    : time_(timeService)
{
}

Result<SessionInfo> SessionMultipliers::calculateMultiplier(
    const Profile& mode, const Avatar& avatar, const QList<Session>& sessions)
{
    return calculate(mode, avatar, sessions, false);
}

Result<SessionInfo> SessionMultipliers::calculateIllegalMultiplier(
    const Profile& mode, const Avatar& avatar, const QList<Session>& sessions)
{
    return calculate(mode, avatar, sessions, true);
}

Result<SessionInfo> SessionMultipliers::calculate(
    const Profile& mode, const Avatar& avatar, const QList<Session>& sessions, bool illegal)
{
    const double m1 = orOne(illegal ? mode.fields().illegalMultiplier : mode.multiplier());
    const double m2 = orOne(illegal ? avatar.illegalMultiplier() : avatar.multiplier());
    const qsizetype running
        = std::count_if(sessions.begin(), sessions.end(), [illegal](const Session& session) {
              if (session.fields().finished)
                  return false;
              if (illegal)
                  return true;
              const QList<HistoricalMultiplier>& history = session.fields().historicalMultipliers;
              return std::any_of(history.begin(), history.end(),
                  [](const HistoricalMultiplier& entry) { return entry.multiplier() > 0; });
          });
    const bool concurrency = mode.fields().allowConcurrency;
    const double c = concurrency && running > 1 ? 1.0 / static_cast<double>(running) : 1.0;
    if (m1 == 1 && m2 == 1 && c == 1) {
        return Result<SessionInfo>(false,
            QStringLiteral("No effects from multipliers, allowConcurrency=")
                + (concurrency ? QStringLiteral("true") : QStringLiteral("false"))
                + QStringLiteral(", activeSessions=") + QString::number(running),
            SessionInfo(1, 1, 1));
    }
    return Result<SessionInfo>(true, QStringLiteral("Multiply it"),
        illegal ? SessionInfo(1, c, m2 * m1) : SessionInfo(m2 * m1, c, 1));
}

SessionMultipliers::Spent SessionMultipliers::recalculateSpentTime(const SessionInfo& info,
    const Session& session, qint64 elapsed, const std::optional<QString>& modeRuleDisplayName,
    bool appInFront) const
{
    const QDateTime now = time_.dateTimeNow();
    if (appInFront) {
        const Session free = session.addNewHistoricalMultiplier(
            now, elapsed, multiplierText(QStringLiteral("app_in_front")), 0);
        return { 0,
            free.copyWith({ .discountedSeconds = free.fields().discountedSeconds + double(elapsed) }) };
    }

    QString name;
    if (modeRuleDisplayName) {
        name = *modeRuleDisplayName;
    } else {
        const auto newest = session.getLastHistoricalMultiplier();
        name = !newest || newest->multiplier() != 0
            ? LocKey(QStringLiteral("global"), QStringLiteral("session")).text().toLower()
            : multiplierText(QStringLiteral("free_usage_mode_session")).toLower();
    }

    const bool illegal = session.fields().illegally;
    const double factor = illegal ? info.illegalTimeMplr() : info.profileMplr();
    const QString note = StringExtensions::inject(
        multiplierText(illegal ? QStringLiteral("illegal") : QStringLiteral("regular")), name);
    Session next = session.addNewHistoricalMultiplier(now, elapsed, note, factor * info.concurrencyMplr());
    SessionInfo nextInfo = next.fields().info.copyWith({ .concurrencyMplr = info.concurrencyMplr() });
    nextInfo = illegal ? nextInfo.copyWith({ .illegalTimeMplr = factor })
                       : nextInfo.copyWith({ .profileMplr = factor });

    const double counted = double(elapsed) * factor * info.concurrencyMplr();
    const double discounted = next.fields().discountedSeconds + std::max(0.0, double(elapsed) - counted);
    return { counted, next.copyWith({ .discountedSeconds = discounted, .info = nextInfo }) };
}

Result<double> SessionMultipliers::timeToTokens(const Avatar& avatar, const Session& session)
{
    const double rate = avatar.tokenTimeRate();
    if (!(rate > 0))
        return Result<double>(false, QStringLiteral("spent time can not be recalculate"));
    return Result<double>(true, QString(), session.fields().secondsOnPoints / (rate * 60));
}

bool SessionMultipliers::dayChanged(const Session& session) const
{
    return time_.dateTimeNow().date() != TimestampExtensions::toDateTime(session.fields().createdAt).date();
}

} // namespace zentavo
