#pragma once

#include "foundation/network_status_enum.h"
#include "foundation/value_stream_controller.h"
#include "services/connectivity_facility.h"

#include <QObject>

#include <memory>

namespace zentavo {

class DocumentDatabase;

// Whether the machine has a link to the outside world, and the store's network use
// following it. Empty until the first answer, then `active` or `inactive`; `unknown` is
// never published. Going offline turns the store's network off, so reads come from what it
// holds and writes wait; coming back turns it on again, once per change.
class OnlineStatusService : public QObject {
    Q_OBJECT
public:
    // Starts the watch at once: one question for the current links, then every change.
    explicit OnlineStatusService(std::unique_ptr<ConnectivityFacility> facility, QObject* parent = nullptr);
    ~OnlineStatusService() override;

    // The process-wide service on the machine's own connectivity, made on first use.
    static OnlineStatusService& instance();

    ValueStreamController<NetworkStatusEnum>& networkStatus() { return status_; }
    bool isOnline() const;

    // The store whose network follows the status; it is switched to the current status at
    // once when that is already known.
    void setDatabase(std::shared_ptr<DocumentDatabase> database);

    // Online when at least one mobile, Wi-Fi or Ethernet link is up.
    static bool isOnlineLinks(const ConnectionTypes& types);

private:
    void apply(const ConnectionTypes& types);
    void switchNetwork(bool enabled);

    std::unique_ptr<ConnectivityFacility> facility_;
    ValueStreamController<NetworkStatusEnum> status_;
    std::shared_ptr<DocumentDatabase> database_;
};

} // namespace zentavo
