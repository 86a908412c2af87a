#pragma once

#include "guard/trusted_caller.h"

#include <optional>

namespace zentavo {

// The programs the guard started in the enrolled accounts' sessions, by process id.
class ProgramRegistry {
public:
    virtual ~ProgramRegistry() = default;
    // The account and session of the program whose process this is; none for any other
    // process (the caller's pid is not filled in).
    virtual std::optional<TrustedCaller> programStarted(qint64 pid) const = 0;
};

} // namespace zentavo
