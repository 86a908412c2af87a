#pragma once

#include <QString>

namespace zentavo {

// The id the desktop host keeps for this machine. The host layer supplies the real one; tests
// use a fake.
class DeviceIdSource {
public:
    virtual ~DeviceIdSource() = default;

    // The host's id, made on first use; "" when the host has none to give.
    virtual QString getOrCreate() = 0;
};

} // namespace zentavo
