#pragma once

#include "foundation/value_stream_controller.h"

#include <QObject>
#include <QString>

#include <optional>

namespace zentavo {

class GlobalDataHolder;

// The base of the observable stores that hold a root view's state: it mirrors the holder's
// super-admin flag, manager flag and selected account into observables whose changes are
// signalled, so views that observe the store re-render on their own.
class BaseStore : public QObject {
    Q_OBJECT
public:
    explicit BaseStore(GlobalDataHolder& holder, QObject* parent = nullptr);
    ~BaseStore() override;

    GlobalDataHolder& globalDataHolder() const { return holder_; }

    bool isSuperAdmin() const { return isSuperAdmin_; }
    bool isManager() const { return isManager_; }
    std::optional<QString> accountId() const { return accountId_; }
    void setIsSuperAdmin(bool value);
    void setIsManager(bool value);
    void setAccountId(std::optional<QString> value);

    // Stops following the holder. A subclass ends its own subscriptions first.
    virtual void dispose();

Q_SIGNALS:
    // The observable's change-tracking name, e.g. "_BaseStore.isManager".
    void changed(const QString& name);

private:
    GlobalDataHolder& holder_;
    bool isSuperAdmin_ = false;
    bool isManager_ = false;
    std::optional<QString> accountId_;
    bool disposed_ = false;
    ValueStreamController<bool>::Handle superAdminListener_;
    ValueStreamController<bool>::Handle managerListener_;
    ValueStreamController<QString>::Handle accountListener_;
};

} // namespace zentavo
