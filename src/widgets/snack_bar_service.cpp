/*
 * Stores the host without owning it; passing null clears it.
 */
#include "widgets/snack_bar_service.h"

#include "widgets/overlay/overlay_host.h"

namespace zentavo {

void SnackBarService::setMessengerHost(OverlayHost* host)
{
    messengerHost_ = host;
}

} // namespace zentavo
