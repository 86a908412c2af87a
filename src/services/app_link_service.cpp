/*
 * Creates the shared link service on first use and never destroys it.
 */
#include "services/app_link_service.h"

namespace zentavo {

AppLinkService& AppLinkService::instance()
{
    static AppLinkService* const service = new AppLinkService();
    return *service;
}

} // namespace zentavo
