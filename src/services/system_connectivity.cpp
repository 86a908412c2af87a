#include "services/system_connectivity.h"

#include "foundation/clock_source.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace zentavo {

namespace {

ConnectionTypes sortedUnique(ConnectionTypes types)
{
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    if (types.isEmpty())
        types.append(ConnectionType::none);
    return types;
}

} // namespace

SystemConnectivity::SystemConnectivity(QObject* parent)
    : ConnectivityFacility(parent)
{
    // Where the kernel tells of link and address changes, the interfaces answer everything a
    // backend would (a link with a routable address, and its kind), so Qt's backends are not
    // asked: asking loads every one of them (on Linux GLib's and GIO's libraries with theirs,
    // about 1.2 MB resident) to learn which can answer.
    if (watchInterfaces())
        return;
    using Feature = QNetworkInformation::Feature;
    backendLoaded_
        = QNetworkInformation::loadBackendByFeatures(Feature::Reachability | Feature::TransportMedium);
    if (backendLoaded_) {
        QNetworkInformation* info = QNetworkInformation::instance();
        connect(info, &QNetworkInformation::reachabilityChanged, this, &SystemConnectivity::recheck);
        connect(info, &QNetworkInformation::transportMediumChanged, this, &SystemConnectivity::recheck);
    } else {
        poll_ = ClockSource::periodic(pollIntervalMs, this, [this] { recheck(); });
    }
}

SystemConnectivity::~SystemConnectivity()
{
#ifdef Q_OS_LINUX
    if (routeSocket_ >= 0)
        ::close(routeSocket_);
#endif
}

bool SystemConnectivity::watchInterfaces()
{
#ifdef Q_OS_LINUX
    // The kernel tells of links going up or down and of addresses coming and going, so an idle
    // program need not list the interfaces every few seconds.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return false;
    sockaddr_nl address {};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return false;
    }
    routeSocket_ = fd;
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        // What changed is read from the interfaces themselves: the messages are only news.
        char buffer[8192];
        while (::recv(routeSocket_, buffer, sizeof(buffer), 0) > 0) { }
        recheck();
    });
    return true;
#else
    return false;
#endif
}

void SystemConnectivity::checkConnectivity(Answer answer)
{
    QMetaObject::invokeMethod(
        this, [this, answer = std::move(answer)] { answer(current()); }, Qt::QueuedConnection);
}

void SystemConnectivity::recheck()
{
    const ConnectionTypes types = current();
    if (lastReported_ == types)
        return;
    lastReported_ = types;
    Q_EMIT connectivityChanged(types);
}

ConnectionTypes SystemConnectivity::current() const
{
    const QNetworkInformation* info = backendLoaded_ ? QNetworkInformation::instance() : nullptr;
    // A backend that cannot tell leaves the answer to the interfaces rather than saying
    // "offline" for want of knowledge.
    if (!info || info->reachability() == QNetworkInformation::Reachability::Unknown)
        return fromInterfaces();
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return { ConnectionType::none };
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return { ConnectionType::ethernet };
    case QNetworkInformation::TransportMedium::WiFi:
        return { ConnectionType::wifi };
    case QNetworkInformation::TransportMedium::Cellular:
        return { ConnectionType::mobile };
    case QNetworkInformation::TransportMedium::Bluetooth:
        return { ConnectionType::bluetooth };
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return fromInterfaces();
}

ConnectionTypes SystemConnectivity::fromInterfaces()
{
    ConnectionTypes types;
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        if (const std::optional<ConnectionType> link = linkOf(networkInterface))
            types.append(*link);
    }
    return sortedUnique(types);
}

std::optional<ConnectionType> SystemConnectivity::linkOf(const QNetworkInterface& networkInterface)
{
    const QNetworkInterface::InterfaceFlags flags = networkInterface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
        || flags.testFlag(QNetworkInterface::IsLoopBack))
        return std::nullopt;
    const QList<QNetworkAddressEntry> entries = networkInterface.addressEntries();
    const bool routable = std::any_of(entries.begin(), entries.end(), [](const QNetworkAddressEntry& entry) {
        const QHostAddress ip = entry.ip();
        return !ip.isNull() && !ip.isLoopback() && !ip.isLinkLocal();
    });
    if (!routable)
        return std::nullopt;
    switch (networkInterface.type()) {
    case QNetworkInterface::Loopback:
        return std::nullopt;
    case QNetworkInterface::Ethernet:
        return ConnectionType::ethernet;
    case QNetworkInterface::Ieee80211:
        return ConnectionType::wifi;
    case QNetworkInterface::Ppp:
    case QNetworkInterface::Ieee80216:
    case QNetworkInterface::Phonet:
        return ConnectionType::mobile;
    case QNetworkInterface::Virtual:
        return ConnectionType::vpn;
    default:
        return ConnectionType::other;
    }
}

} // namespace zentavo

#include "moc_system_connectivity.cpp"
