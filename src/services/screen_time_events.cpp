/*
 * Recognises a status name anywhere inside a longer message.
 */
#include "services/screen_time_events.h"

namespace zentavo::ScreenTimeEventsParser {

std::optional<ScreenTimeEvents> toScreenTimeEvent(const QString& message)
{
    // When two names occur, the earlier enumerator wins over the earlier position.
    for (const ScreenTimeEvents event : enumValues<ScreenTimeEvents>()) {
        if (message.contains(valueName(event), Qt::CaseInsensitive))
            return event;
    }
    return std::nullopt;
}

} // namespace zentavo::ScreenTimeEventsParser
