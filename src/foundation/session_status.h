#pragma once

#include <QString>

namespace zentavo {

// Status words of a session.
// Every member reads its text anew, so a language switch shows at the next read.
class SessionStatus {
public:
    SessionStatus() = delete;

    static QString LIVE();
    static QString OFFLINE();
};

} // namespace zentavo
