#pragma once

#include "guard/admin_authority.h"

#include <QDBusConnection>

namespace zentavo {

// The system's authority: root is an administrator; anyone else is asked about through polkit
// (the action's default is auth_admin, so an administrator's password is asked for).
class PolkitAuthority : public AdminAuthority {
public:
    explicit PolkitAuthority(QDBusConnection bus);

    void check(const QString& busName, uint uid, std::function<void(bool)> done) override;

private:
    QDBusConnection bus_;
};

} // namespace zentavo
