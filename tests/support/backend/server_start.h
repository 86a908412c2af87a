#pragma once

#include "support/foundation/wait_until.h"

#include <QByteArray>
#include <QProcess>
#include <QtGlobal>

namespace zentavo {

// A started `zentavo-backend --serve` is ready once it has said where it serves.
class ServerStart {
public:
    // Waits until the process says so (what it printed is kept in said), or ends, or the time
    // is up; false, with what it printed as a warning, unless it serves.
    static bool awaitServing(QProcess& process, int timeoutMs, QByteArray* said = nullptr)
    {
        QByteArray printed;
        const bool ended = waitUntil(
            [&]() {
                printed += process.readAllStandardOutput();
                return printed.contains("Serving the family") || process.state() == QProcess::NotRunning;
            },
            timeoutMs);
        const bool serving = ended && printed.contains("Serving the family");
        if (!serving)
            qWarning("The server did not start: %s", printed.constData());
        if (said)
            *said += printed;
        return serving;
    }
};

} // namespace zentavo
