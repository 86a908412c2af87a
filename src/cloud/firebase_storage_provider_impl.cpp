/*
 * Keeps one FirebaseStorage client per bucket name, made on first request and shared from then on;
 * the constructor fills in absent fault and bucket objects so that later calls can dereference
 * them.
 */
#include "cloud/firebase_storage_provider_impl.h"

#include "cloud/storage_buckets.h"
#include "cloud/storage_fault_injector.h"

namespace zentavo {

FirebaseStorageProviderImpl::FirebaseStorageProviderImpl(FirebaseStorage::Context context)
    : context_(std::move(context))
{
    if (!context_.faults) {
        context_.faults = std::make_shared<StorageFaultInjector>();
    }
    if (!context_.buckets) {
        context_.buckets = std::make_shared<StorageBuckets>();
    }
}

std::shared_ptr<FirebaseStorage> FirebaseStorageProviderImpl::storage() const
{
    return storageFor(context_.buckets->defaultBucket);
}

std::shared_ptr<FirebaseStorage> FirebaseStorageProviderImpl::storageFor(const QString& bucket) const
{
    // operator[] inserts a null pointer for a new name, which the check below replaces with a
    // client.
    std::shared_ptr<FirebaseStorage>& client = clients_[bucket];
    if (!client) {
        client = std::make_shared<FirebaseStorage>(context_, bucket);
    }
    return client;
}

} // namespace zentavo
