#pragma once

#include "foundation/value_stream_controller.h"

namespace zentavo {

class FirestoreProvider;
class SelectedIdsSource;

// The place of the account's "groups" sub-collection: it follows the selected account and
// offers nothing yet.
class GroupService {
public:
    GroupService(FirestoreProvider& provider, SelectedIdsSource& ids);
    ~GroupService();
    GroupService(const GroupService&) = delete;
    GroupService& operator=(const GroupService&) = delete;

private:
    SelectedIdsSource& ids_;
    ValueStreamController<QString>::Handle listener_;
};

} // namespace zentavo
