#pragma once

#include "model/avatar.h"
#include "model/device.h"

#include <optional>

namespace zentavo {

struct HubStreams;

// Whether a parent taken on this PC must first prove it is them (their PIN, or for a parent
// without one the code mailed to them and a new PIN), rather than whoever sits at the keyboard
// taking the parent's session, which has no limits. Wherever a child may be at the keyboard
// the parent proves it: the PC's stored kind is the parent's word at set-up, not a fact, so a
// PC that has run a child's session counts as one children use whatever it was set up as.
class ParentProof {
public:
    // A PC children use: set up for children (or for both), or one on which a child has had a
    // session. A PC whose record is not known counts as one.
    static bool childrenUse(const std::optional<Device>& device, const HubStreams& streams);
    // Whether switching to a parent on this PC asks for the proof, with `current` at the
    // keyboard: always unless a parent is in use on a PC only parents use.
    static bool switchNeedsProof(
        const std::optional<Device>& device, const std::optional<Avatar>& current, const HubStreams& streams);
};

} // namespace zentavo
