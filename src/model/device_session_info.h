#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <optional>

namespace zentavo {

// The summary of a device's last session ("lastSessionInfo"); not a session's multipliers.
// Has no value equality: a device compares it by identity.
class DeviceSessionInfo {
public:
    struct Changes {
        std::optional<bool> finished {};
        std::optional<bool> illegally {};
        std::optional<Timestamp> updatedAt {};
    };

    DeviceSessionInfo(bool finished, bool illegally, Timestamp updatedAt);

    bool finished() const { return finished_; }
    bool illegally() const { return illegally_; }
    const Timestamp& updatedAt() const { return updatedAt_; }

    // All three keys are required with their types (TypeError otherwise).
    static DeviceSessionInfo fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }
    DeviceSessionInfo copyWith(Changes changes) const;

private:
    bool finished_;
    bool illegally_;
    Timestamp updatedAt_;
};

} // namespace zentavo
