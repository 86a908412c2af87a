#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// The multipliers in force in a session (not a device's last-session summary).
class SessionInfo {
public:
    struct Changes {
        std::optional<double> profileMplr {};
        std::optional<double> concurrencyMplr {};
        std::optional<double> illegalTimeMplr {};
        std::optional<QString> note {};
    };

    SessionInfo(double profileMplr = 1.0, double concurrencyMplr = 1.0, double illegalTimeMplr = 1.0,
        std::optional<QString> note = std::nullopt);

    double profileMplr() const { return profileMplr_; }
    double concurrencyMplr() const { return concurrencyMplr_; }
    double illegalTimeMplr() const { return illegalTimeMplr_; }
    const std::optional<QString>& note() const { return note_; }

    // Lenient: multipliers default to 1.0, the note to nothing.
    static SessionInfo fromJson(const DocumentMap& map);
    DocumentMap toMap() const;
    SessionInfo copyWith(Changes changes) const;

    QString toString() const;
    bool operator==(const SessionInfo&) const = default;

private:
    double profileMplr_;
    double concurrencyMplr_;
    double illegalTimeMplr_;
    std::optional<QString> note_;
};

} // namespace zentavo
