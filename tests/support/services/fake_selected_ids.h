/*
 * Owns one value stream for each part of the selection and hands out references to them, so a test
 * and the services under test publish and listen on the same objects. The references point into
 * this object, which therefore has to outlive everything that listens.
 */
#pragma once

#include "services/selected_ids_source.h"

namespace zentavo {

// A selection the test sets by hand: publish through the streams themselves
// (`ids.accountId().add(...)`), which tells every listening service.
class FakeSelectedIds final : public SelectedIdsSource {
public:
    ValueStreamController<QString>& authUid() override { return authUid_; }
    ValueStreamController<User>& loggedUser() override { return loggedUser_; }
    ValueStreamController<QString>& accountId() override { return accountId_; }
    ValueStreamController<bool>& isSuperAdmin() override { return isSuperAdmin_; }
    ValueStreamController<QString>& userId() override { return userId_; }
    ValueStreamController<QString>& avatarId() override { return avatarId_; }
    ValueStreamController<QString>& profileId() override { return profileId_; }
    ValueStreamController<QString>& deviceId() override { return deviceId_; }

private:
    ValueStreamController<QString> authUid_;
    ValueStreamController<User> loggedUser_;
    ValueStreamController<QString> accountId_;
    // Starts with false, so a listener finds an answer before the test publishes; the other
    // streams are given no starting value here.
    ValueStreamController<bool> isSuperAdmin_ { false };
    ValueStreamController<QString> userId_;
    ValueStreamController<QString> avatarId_;
    ValueStreamController<QString> profileId_;
    ValueStreamController<QString> deviceId_;
};

} // namespace zentavo
