#pragma once

#include "foundation/timer_handle.h"
#include "services/connectivity_facility.h"

#include <QNetworkInterface>

#include <optional>

namespace zentavo {

// The machine's own connectivity: the network interfaces, read again whenever the kernel tells
// of a link or address change; where it cannot tell, the platform's network-information backend
// (reachability and transport medium) when one loads, else the interfaces polled on the clock
// source.
class SystemConnectivity final : public ConnectivityFacility {
    Q_OBJECT
public:
    static constexpr qint64 pollIntervalMs = 3000;

    explicit SystemConnectivity(QObject* parent = nullptr);
    ~SystemConnectivity() override;

    void checkConnectivity(Answer answer) override;

    // The link kind of one interface, or nothing when it carries no usable link (down, not
    // running, loopback, or without an address beyond loopback and link-local).
    static std::optional<ConnectionType> linkOf(const QNetworkInterface& networkInterface);

private:
    ConnectionTypes current() const;
    static ConnectionTypes fromInterfaces();
    void recheck();
    // Follows the kernel's link and address notices; false when they cannot be had.
    bool watchInterfaces();

    bool backendLoaded_ = false;
    std::optional<ConnectionTypes> lastReported_;
    TimerHandle poll_;
    int routeSocket_ = -1;
};

} // namespace zentavo
