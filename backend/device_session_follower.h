#pragma once

#include "cloud/listener_registration.h"
#include "foundation/document_map.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class QuerySnapshot;

// Follows one family's devices and the newest session of each, and tells when a device's
// session summary is due (DeviceSessionSummary::changes), judged on what the listeners last
// delivered: a session's tick costs a comparison, and only a due summary a transaction.
class DeviceSessionFollower {
public:
    using OnDue = std::function<void(const QString& deviceId)>;

    DeviceSessionFollower(std::shared_ptr<DocumentDatabase> store, QString accountId, OnDue onDue);
    ~DeviceSessionFollower();
    DeviceSessionFollower(const DeviceSessionFollower&) = delete;
    DeviceSessionFollower& operator=(const DeviceSessionFollower&) = delete;

    // Judges every device again: time alone makes a summary due (a session that went quiet).
    void recheck() const;

private:
    struct Followed {
        DocumentMap device;
        std::optional<DocumentMap> newestSession;
        ListenerRegistration sessions;
    };

    void devicesChanged(const QuerySnapshot& devices);
    void check(const QString& deviceId, const Followed& followed) const;

    std::shared_ptr<DocumentDatabase> store_;
    QString accountId_;
    OnDue onDue_;
    ListenerRegistration devices_;
    QHash<QString, Followed> followed_;
};

} // namespace zentavo
