/*
 * Keeps one process-wide holder of the heartbeat streams; dispose empties both, and the holder
 * itself stays usable afterwards.
 */
#include "services/app_heartbeat_stream_manager.h"

namespace zentavo {

AppHeartbeatStreamManager& AppHeartbeatStreamManager::instance()
{
    static AppHeartbeatStreamManager manager;
    return manager;
}

void AppHeartbeatStreamManager::dispose()
{
    appStream.reset();
    avatarStream.reset();
}

} // namespace zentavo
