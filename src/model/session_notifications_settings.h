#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// Whether a person is told when a session starts and when a child starts spending tokens.
class SessionNotificationsSettings {
public:
    struct Changes {
        std::optional<bool> sessionStartNotify {};
        std::optional<bool> startUsingTokensNotify {};
    };

    SessionNotificationsSettings(bool sessionStartNotify = true, bool startUsingTokensNotify = true);

    bool sessionStartNotify() const { return sessionStartNotify_; }
    bool startUsingTokensNotify() const { return startUsingTokensNotify_; }

    // Absent or null switches read true; another type is a TypeError.
    static SessionNotificationsSettings fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    SessionNotificationsSettings copyWith(Changes changes) const;

    QString toString() const;
    bool operator==(const SessionNotificationsSettings&) const = default;

private:
    bool sessionStartNotify_;
    bool startUsingTokensNotify_;
};

} // namespace zentavo
