#pragma once

#include <QString>

namespace zentavo {

// The route arguments of the permission screens ("/location_permission_screen"). The child
// card passes both flags false; the desktop program has no permission screen, so the route is
// never opened here (it is pushed only for the phone that runs the program).
struct BasePermissionArguments {
    static inline const QString locationPermissionRoute = QStringLiteral("/location_permission_screen");

    // Whether the screen is part of a first set-up and whether it may be left without granting.
    bool fromOnboarding = false;
    bool skippable = false;

    bool operator==(const BasePermissionArguments&) const = default;
};

} // namespace zentavo
