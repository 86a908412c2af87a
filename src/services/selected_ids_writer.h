#pragma once

#include <QString>

#include <optional>

namespace zentavo {

// What sign-in and device registration publish into the selection. A value equal to the
// current one changes nothing and tells nobody.
class SelectedIdsWriter {
public:
    virtual ~SelectedIdsWriter() = default;

    virtual void publishAuthUid(std::optional<QString> uid) = 0;
    virtual void publishAccountId(std::optional<QString> id) = 0;
    // The signed-in person's own family, whichever family is selected.
    virtual void publishLoggedAccountId(std::optional<QString> id) = 0;
    // The account id when the account is suspended, else none.
    virtual void publishSuspendedAccountId(std::optional<QString> id) = 0;
    virtual void publishIsSuperAdmin(bool isSuperAdmin) = 0;
    virtual void publishDeviceId(std::optional<QString> id) = 0;
};

} // namespace zentavo
