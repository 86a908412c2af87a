#pragma once

#include "model/session.h"
#include "model/session_status_enum.h"

#include <QColor>
#include <QString>

namespace zentavo {

class TimeService;

// How every view shows a session's state: its status at the clock's now (live within 60 s of
// its last update, either way), the status label, its colour and the time line, and the whole
// seconds it spent on tokens and free. One place, so the sessions screen, the session detail
// and the sessions sheets never disagree about a session.
class SessionStatusLook {
public:
    SessionStatusLook() = delete;

    static SessionStatusEnum status(const Session& session, const TimeService& time);
    static bool isLive(SessionStatusEnum status);
    // The end time of a finished session (followed by "!" for an illegal one when asked), else
    // "live" or "offline".
    static QString label(const Session& session, SessionStatusEnum status, bool markIllegalEnd = false);
    static QColor colour(SessionStatusEnum status);
    // "start - label".
    static QString timeLine(const Session& session, SessionStatusEnum status, bool markIllegalEnd = false);

    // Whole seconds on tokens, and free: whole counted seconds (offline and online) less whole
    // token seconds, each cut toward zero before the subtraction.
    static qint64 tokenSeconds(const Session& session);
    static qint64 countedSeconds(const Session& session);
    static qint64 freeSeconds(const Session& session);
};

} // namespace zentavo
