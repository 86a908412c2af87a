#pragma once

#include "foundation/value_stream_controller.h"

#include <QString>

namespace zentavo {

// The latest incoming app link (a path with its query), for the platforms that deliver
// them; nothing publishes here on the desktop.
class AppLinkService {
public:
    AppLinkService() = default;
    AppLinkService(const AppLinkService&) = delete;
    AppLinkService& operator=(const AppLinkService&) = delete;

    // The process-wide service.
    static AppLinkService& instance();

    ValueStreamController<QString>& link() { return link_; }

private:
    ValueStreamController<QString> link_;
};

} // namespace zentavo
