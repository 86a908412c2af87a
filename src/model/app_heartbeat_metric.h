#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QSet>
#include <QString>
#include <optional>

namespace zentavo {

class LogService;

// One heartbeat sample of a device ("device_healthcheck"/id), read only. The state code is
// 2 online with nobody signed in, 3 display disconnected, 5 in use, 4 locked or lock state
// unknown, and 0 for a minute without any sample (made by the heartbeat chart, never read).
class AppHeartbeatMetric {
public:
    struct Fields {
        qint64 minute = 0;
        int state = 0;
        std::optional<bool> isDeviceLocked {};
        std::optional<Timestamp> lastHeartBeatAt {};
        QString deviceId {};
        std::optional<QString> accountId {};
        std::optional<QString> avatarId {};
        std::optional<double> lat {};
        std::optional<double> lon {};
    };

    explicit AppHeartbeatMetric(Fields fields);
    // The chart's filler of a minute without samples.
    static AppHeartbeatMetric emptyMinute(qint64 minute);

    // Nothing, and one error line in `log`, when the document has no "lastHeartBeatAt"
    // timestamp or a lock or display flag that is not a flag.
    static std::optional<AppHeartbeatMetric> fromDocumentSnapshot(
        const QString& documentId, const DocumentMap& data, LogService& log);

    // The plotted value: the state code, or for code 0 whether the minute is among
    // `reachableMinutes` (1) or not (0).
    int getValue(const QSet<qint64>& reachableMinutes) const;

    const Fields& fields() const { return fields_; }
    qint64 minute() const { return fields_.minute; }
    int state() const { return fields_.state; }

    // "hbM{state}"
    QString toString() const;
    bool operator==(const AppHeartbeatMetric& other) const;

private:
    Fields fields_;
};

} // namespace zentavo
