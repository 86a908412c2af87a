#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>
#include <optional>

namespace zentavo {

// One change of the multiplier during a session. Two entries with the same multiplier and
// note are equal whatever their times.
class HistoricalMultiplier {
public:
    struct Changes {
        std::optional<qint64> startTime {};
        std::optional<double> multiplier {};
        std::optional<QString> note {};
        std::optional<Timestamp> createdAt {};
    };

    HistoricalMultiplier(qint64 startTime, double multiplier, QString note, Timestamp createdAt);

    // Seconds since midnight, whole minutes only.
    qint64 startTime() const { return startTime_; }
    double multiplier() const { return multiplier_; }
    const QString& note() const { return note_; }
    const Timestamp& createdAt() const { return createdAt_; }

    // Nothing (and one logged error) when an entry breaks its rule.
    static std::optional<HistoricalMultiplier> fromDocumentSnapshot(const DocumentMap& map);
    DocumentMap forRequest() const;
    HistoricalMultiplier copyWith(Changes changes) const;
    QString getTextMultiplier() const;

    QString toString() const;
    bool operator==(const HistoricalMultiplier& other) const;

private:
    qint64 startTime_;
    double multiplier_;
    QString note_;
    Timestamp createdAt_;
};

} // namespace zentavo
