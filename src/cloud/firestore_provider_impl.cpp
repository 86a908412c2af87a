/*
 * Holds the shared database handle given at construction and returns that same handle on each
 * request.
 */
#include "cloud/firestore_provider_impl.h"

#include "cloud/document_database.h"

namespace zentavo {

FirestoreProviderImpl::FirestoreProviderImpl(std::shared_ptr<DocumentDatabase> database)
    : database_(std::move(database))
{
}

std::shared_ptr<DocumentDatabase> FirestoreProviderImpl::firestore() const
{
    return database_;
}

} // namespace zentavo
