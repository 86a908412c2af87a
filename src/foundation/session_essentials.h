#pragma once

#include <QSet>
#include <QString>

namespace zentavo {

// The file names of the programs a desktop session cannot lose: display servers, compositors
// and shells, session managers and the account's service manager, the display managers'
// helpers that hold the session, message buses and audio servers of the common desktops.
// Nothing ends a process of these names: the guard spares them (when root installed them in
// the system's folders) and the program never asks it to end one, so both read this one list.
class SessionEssentials {
public:
    static const QSet<QString>& names();
};

} // namespace zentavo
