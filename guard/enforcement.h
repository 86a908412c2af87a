#pragma once

#include "guard/compiled_web_rules.h"

#include <QMap>
#include <QString>

#include <optional>

namespace zentavo {

// Where the guard's decisions take effect: the resolvers and the firewall of the system, or a
// recording fake in tests.
class Enforcement {
public:
    // Each enrolled account with its rules in force (none: only the closures that hold for
    // every enrolled account).
    using Accounts = QMap<uint, std::optional<CompiledWebRules>>;

    virtual ~Enforcement() = default;
    // Makes the enforcement match; "" when it does, else what failed.
    virtual QString apply(const Accounts& accounts) = 0;
    // Removes everything the guard set up.
    virtual void removeAll() = 0;
};

} // namespace zentavo
