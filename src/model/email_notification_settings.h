#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// Which e-mails a person gets: the daily summary, unhealthy devices, system activities.
class EmailNotificationSettings {
public:
    struct Changes {
        std::optional<bool> dailySummary {};
        std::optional<bool> unhealthyDevices {};
        std::optional<bool> systemActivities {};
    };

    EmailNotificationSettings(
        bool dailySummary = true, bool unhealthyDevices = true, bool systemActivities = true);

    bool dailySummary() const { return dailySummary_; }
    bool unhealthyDevices() const { return unhealthyDevices_; }
    bool systemActivities() const { return systemActivities_; }

    // Absent or null switches read true; another type is a TypeError.
    static EmailNotificationSettings fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    EmailNotificationSettings copyWith(Changes changes) const;

    QString toString() const;
    bool operator==(const EmailNotificationSettings&) const = default;

private:
    bool dailySummary_;
    bool unhealthyDevices_;
    bool systemActivities_;
};

} // namespace zentavo
