/*
 * Keeps one program-wide pointer to the services, not owned here, so the registered set must
 * outlive everything that resolved a reference to it.
 */
#include "widgets/pin/pin_services.h"

#include "foundation/state_error.h"

namespace zentavo {

namespace {

const PinServices* sharedPinServices = nullptr;

} // namespace

void PinServices::setShared(const PinServices* services)
{
    sharedPinServices = services;
}

const PinServices* PinServices::shared()
{
    return sharedPinServices;
}

const PinServices& PinServices::resolve(const PinServices* given)
{
    if (given)
        return *given;
    // Reached only when the caller gave no set.
    if (!sharedPinServices)
        throw StateError(QStringLiteral("No PIN services registered"));
    return *sharedPinServices;
}

} // namespace zentavo
