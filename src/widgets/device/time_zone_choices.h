#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zentavo {

// The time zones a parent may pin a device to: the IANA names of Qt's zone database (not its
// "UTC+hh:mm" offset ids), by their offset at a moment (smallest first), then by the last
// part of the name, each labelled like "Kolkata (+5:30)".
class TimeZoneChoices {
public:
    struct Choice {
        QByteArray id;
        QString label;
        int offsetSeconds = 0;
    };

    TimeZoneChoices() = delete;

    static QList<Choice> at(const QDateTime& moment);
    // "+" or "-", whole hours toward zero, ":" and two-digit minutes ("-3:30", "+0:00").
    static QString offsetText(int offsetSeconds);
    // The part of the name after its last "/".
    static QString lastPart(const QByteArray& id);
    static bool isOffsetId(const QByteArray& id);
};

} // namespace zentavo
