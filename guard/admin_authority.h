#pragma once

#include <QString>

#include <functional>

namespace zentavo {

// Decides whether the caller of an administrator's method (enrolling an account) may do it.
class AdminAuthority {
public:
    static inline const QString manageAction = QStringLiteral("com.zentavo.guard.manage");

    virtual ~AdminAuthority() = default;
    // Calls `done` once with the answer for the bus caller of that unique name and uid.
    virtual void check(const QString& busName, uint uid, std::function<void(bool)> done) = 0;
};

} // namespace zentavo
