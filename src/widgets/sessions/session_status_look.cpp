/*
 * Turns a session into the texts, colours and second counts that views show. A caller takes the
 * status from the clock once and hands it to the label, colour and time line, so these agree even
 * if time passes between the calls. The second counts need only the session's own fields.
 */
#include "widgets/sessions/session_status_look.h"

#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "widgets/theme/kit_palette.h"

#include <cmath>

namespace zentavo {

namespace {
QString statusText(const char* key)
{
    return LocKey(QStringLiteral("session_status"), QString::fromLatin1(key)).text();
}
} // namespace

SessionStatusEnum SessionStatusLook::status(const Session& session, const TimeService& time)
{
    return session.getSessionStatus(time.now());
}

bool SessionStatusLook::isLive(SessionStatusEnum status)
{
    return status == SessionStatusEnum::LIVE || status == SessionStatusEnum::LIVE_ILLEGAL
        || status == SessionStatusEnum::LIVE_OFFLINE;
}

QString SessionStatusLook::label(const Session& session, SessionStatusEnum status, bool markIllegalEnd)
{
    // An illegal live session reads the same as a legal one; only its colour sets it apart.
    switch (status) {
    case SessionStatusEnum::LIVE:
    case SessionStatusEnum::LIVE_ILLEGAL:
        return statusText("live");
    case SessionStatusEnum::LIVE_OFFLINE:
        return statusText("offline");
    case SessionStatusEnum::FINISHED_NORMAL:
    case SessionStatusEnum::FINISHED_ILLEGAL:
        break;
    }
    // Only finished sessions get here, and their last update stands for the end time.
    const QString end
        = TZDateTimeExtensions::toFriendlyTime(TimestampExtensions::toDateTime(session.fields().updatedAt));
    return markIllegalEnd && status == SessionStatusEnum::FINISHED_ILLEGAL ? end + QLatin1Char('!') : end;
}

QColor SessionStatusLook::colour(SessionStatusEnum status)
{
    switch (status) {
    case SessionStatusEnum::FINISHED_NORMAL:
        return KitPalette::label();
    case SessionStatusEnum::FINISHED_ILLEGAL:
    case SessionStatusEnum::LIVE_ILLEGAL:
        return KitPalette::color(KitPalette::red);
    case SessionStatusEnum::LIVE:
        return KitPalette::color(KitPalette::switchGreen);
    case SessionStatusEnum::LIVE_OFFLINE:
        return KitPalette::color(KitPalette::orange);
    }
    // Without a default case a compiler can warn about a status left out above; a value outside
    // the named ones ends here.
    return KitPalette::label();
}

QString SessionStatusLook::timeLine(const Session& session, SessionStatusEnum status, bool markIllegalEnd)
{
    return TZDateTimeExtensions::toFriendlyTime(TimestampExtensions::toDateTime(session.fields().createdAt))
        + QStringLiteral(" - ") + label(session, status, markIllegalEnd);
}

qint64 SessionStatusLook::tokenSeconds(const Session& session)
{
    return qint64(std::trunc(session.fields().secondsOnPoints));
}

qint64 SessionStatusLook::countedSeconds(const Session& session)
{
    const Session::Fields& f = session.fields();
    // The sum is cut once, not each part: 10.6 offline and 5.6 online give 16, not 15.
    return qint64(std::trunc(f.secondsOffline + f.secondsOnline));
}

qint64 SessionStatusLook::freeSeconds(const Session& session)
{
    // With 16.2 counted and 4.9 on tokens this gives 16 - 4 = 12, while cutting the difference
    // 11.3 would give 11.
    return countedSeconds(session) - tokenSeconds(session);
}

} // namespace zentavo
