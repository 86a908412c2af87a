#pragma once

#include <QString>

class QDateTime;
class QTimeZone;

namespace zentavo {

class FunctionDispatcher;

// "getAppTime": the server's time in the requested zone (else this machine's)
// as {"clientTime": "M/dd/yyy, hh:mm:ss a" + "|" + zone id}.
class AppTimeFunctionHandler {
public:
    static void registerWith(FunctionDispatcher& dispatcher);
    static QString clientTime(qint64 nowMs, const QString& requestedZone);
};

} // namespace zentavo
