#pragma once

#include "foundation/document_map.h"

#include <QString>

#include <optional>

namespace zentavo {

// A push message as the push handler reads it: the optional notification part and the data.
struct PushMessage {
    struct Notification {
        std::optional<QString> title;
        std::optional<QString> body;
    };

    std::optional<Notification> notification;
    DocumentMap data;
};

} // namespace zentavo
