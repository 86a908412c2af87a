#pragma once

#include "foundation/document_map.h"
#include "foundation/log_level.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zentavo {

// One kept log entry. `date` is device local time in ISO form without a zone (milliseconds,
// plus microseconds when not zero); the extra information holds only texts.
class LogLocalEntity {
public:
    LogLocalEntity(QString date, QString message, LogLevel logLevel, std::optional<DocumentMap> extraInfo);

    // Stamped with the device clock; every extra value is replaced by its text form.
    static LogLocalEntity instance(
        const QString& message, LogLevel logLevel, const std::optional<DocumentMap>& extraInfo);
    // The `date` form of a device time.
    static QString isoDate(qint64 millisecondsSinceEpoch);

    const QString& date() const { return date_; }
    const QString& message() const { return message_; }
    LogLevel logLevel() const { return logLevel_; }
    const std::optional<DocumentMap>& extraInfo() const { return extraInfo_; }

    // {"date", "message", "logLevel", "extraInfo"} in that order; extraInfo null when absent.
    QByteArray toJson() const;
    // FormatError when the text is not JSON, or "date", "message" or "logLevel" is missing or
    // not a text, or "extraInfo" is neither an object nor null.
    static LogLocalEntity fromJson(const QByteArray& json);

    // "<date> - Type: <level> - Message: <message>" and, with extra information,
    // " - Extra Info: { k: v,k2: v2 }".
    QString toString() const;

    bool operator==(const LogLocalEntity&) const = default;

private:
    QString date_;
    QString message_;
    LogLevel logLevel_;
    std::optional<DocumentMap> extraInfo_;
};

} // namespace zentavo
