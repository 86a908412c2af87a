#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <cstddef>

namespace zentavo {

// A point in time as whole seconds since the epoch plus nanoseconds (0..999,999,999),
// the form documents store. Ordered by seconds, then nanoseconds.
class Timestamp {
public:
    Timestamp() = default;
    // Throws ArgumentError when nanoseconds lie outside 0..999,999,999.
    Timestamp(qint64 seconds, qint32 nanoseconds);

    static Timestamp fromMillisecondsSinceEpoch(qint64 milliseconds);
    // Throws ArgumentError on an invalid date-time.
    static Timestamp fromDateTime(const QDateTime& dateTime);

    qint64 seconds() const { return seconds_; }
    qint32 nanoseconds() const { return nanoseconds_; }

    // Drops the sub-millisecond part (towards negative infinity).
    qint64 toMillisecondsSinceEpoch() const;
    // In UTC.
    QDateTime toDateTime() const;

    // "Timestamp(seconds=S, nanoseconds=N)"
    QString toString() const;

    auto operator<=>(const Timestamp&) const = default;
    bool operator==(const Timestamp&) const = default;

    friend size_t qHash(const Timestamp& timestamp, size_t seed = 0) { return timestamp.hash(seed); }

private:
    size_t hash(size_t seed) const;

    qint64 seconds_ = 0;
    qint32 nanoseconds_ = 0;
};

} // namespace zentavo

Q_DECLARE_METATYPE(zentavo::Timestamp)
