#include "cloud/listener_registration.h"

#include "cloud/document_store.h"

namespace zentavo {

ListenerRegistration::ListenerRegistration(std::weak_ptr<DocumentStore> store, quint64 id)
    : store_(std::move(store))
    , id_(id)
{
}

void ListenerRegistration::remove() const
{
    if (const std::shared_ptr<DocumentStore> store = store_.lock()) {
        store->removeListener(id_);
    }
}

} // namespace zentavo
