#pragma once

#include <QString>

namespace zentavo {

// The one maker of identifiers, from the system's secure random source.
class IdMaker {
public:
    IdMaker() = delete;

    // A random (version 4) UUID, lower-case hex with dashes.
    static QString uuidV4();
    // A time-based (version 1) UUID from the clock source. The node id is random with the
    // multicast bit set, never a machine address; it and the clock sequence are chosen once
    // per process.
    static QString uuidV1();
    // A document id: 20 characters drawn uniformly from A-Z, a-z and 0-9.
    static QString documentId();

    static constexpr int documentIdLength = 20;
};

} // namespace zentavo
