/*
 * Builds and compares document snapshots; equality tests id, path and existence first, so the data
 * maps are compared only when all of those match.
 */
#include "cloud/document_snapshot.h"

namespace zentavo {

DocumentSnapshot::DocumentSnapshot(QString collectionPath, QString id, bool exists, DocumentMap data)
    : collectionPath_(std::move(collectionPath))
    , id_(std::move(id))
    , exists_(exists)
    , data_(std::move(data))
{
}

bool DocumentSnapshot::operator==(const DocumentSnapshot& other) const
{
    return id_ == other.id_ && collectionPath_ == other.collectionPath_ && exists_ == other.exists_
        && data_.identical(other.data_); // copies of one map are identical at once
}

} // namespace zentavo
