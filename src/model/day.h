#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QtGlobal>

namespace zentavo {

// One day's time allowance in whole seconds: the free seconds, the most seconds (time bought
// with tokens included) and how early before the end the warning starts.
class Day {
public:
    Day() = default;
    Day(qint64 limitSeconds, qint64 maxSeconds, qint64 warningSeconds);

    qint64 limitSeconds() const { return limitSeconds_; }
    qint64 maxSeconds() const { return maxSeconds_; }
    qint64 warningSeconds() const { return warningSeconds_; }

    // Absent or null entries read limit 0, maximum 86400, warning 0; a present entry must be
    // a whole number (TypeError otherwise, 3600.0 included).
    static Day fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }

    QString toString() const;
    bool operator==(const Day&) const = default;

private:
    qint64 limitSeconds_ = 0;
    qint64 maxSeconds_ = 86400;
    qint64 warningSeconds_ = 0;
};

size_t qHash(const Day& day, size_t seed = 0);

} // namespace zentavo
