#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>
#include <optional>

namespace zentavo {

// What the desktop program reports about itself ("desktopData" of a device document).
class DesktopData {
public:
    struct Changes {
        std::optional<Timestamp> lastRunningAt {};
        std::optional<bool> shared {};
        std::optional<qint64> logoutTimeoutSeconds {};
        std::optional<bool> orvaneInstalled {};
    };

    DesktopData(std::optional<Timestamp> lastRunningAt = std::nullopt, bool shared = false,
        qint64 logoutTimeoutSeconds = 300, std::optional<bool> orvaneInstalled = std::nullopt);

    const std::optional<Timestamp>& lastRunningAt() const { return lastRunningAt_; }
    bool shared() const { return shared_; }
    qint64 logoutTimeoutSeconds() const { return logoutTimeoutSeconds_; }
    const std::optional<bool>& orvaneInstalled() const { return orvaneInstalled_; }

    // Fails (TypeError) on a value of the wrong type; the logout delay is read leniently.
    static DesktopData fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }
    DesktopData copyWith(Changes changes) const;

    QString toString() const { return QStringLiteral("DesktopData"); }
    bool operator==(const DesktopData&) const = default;

private:
    std::optional<Timestamp> lastRunningAt_;
    bool shared_;
    qint64 logoutTimeoutSeconds_;
    std::optional<bool> orvaneInstalled_;
};

} // namespace zentavo
