/*
 * Holds one program-wide pointer to the mode switch services and chooses between it and a caller's
 * own set.
 */
#include "widgets/mode/switch_profile_services.h"

#include "foundation/state_error.h"

namespace zentavo {

namespace {

const SwitchProfileServices*& registered()
{
    static const SwitchProfileServices* services = nullptr;
    return services;
}

} // namespace

void SwitchProfileServices::setShared(const SwitchProfileServices* services)
{
    // Only the pointer is kept, so the set must outlive every use made through it; null clears the
    // registration.
    registered() = services;
}

const SwitchProfileServices* SwitchProfileServices::shared()
{
    return registered();
}

const SwitchProfileServices& SwitchProfileServices::resolve(const SwitchProfileServices* given)
{
    if (given)
        return *given;
    if (const SwitchProfileServices* services = registered())
        return *services;
    throw StateError(QStringLiteral("No services for the mode switch sheet"));
}

} // namespace zentavo
