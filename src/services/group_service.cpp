#include "services/group_service.h"

#include "services/selected_ids_source.h"

namespace zentavo {

GroupService::GroupService(FirestoreProvider& /*provider*/, SelectedIdsSource& ids)
    : ids_(ids)
{
    listener_ = ids_.accountId().listen([](const std::optional<QString>&) {});
}

GroupService::~GroupService()
{
    ids_.accountId().removeListener(listener_);
}

} // namespace zentavo
