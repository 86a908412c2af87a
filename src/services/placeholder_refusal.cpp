#include "services/placeholder_refusal.h"

#include "cloud/store_error.h"

namespace zentavo::PlaceholderRefusal {

Error of(const QString& documentId)
{
    return StoreError::make(QString::fromLatin1(StoreErrorCode::failedPrecondition),
        QStringLiteral("The record %1 could not be read and is not written back").arg(documentId));
}

} // namespace zentavo::PlaceholderRefusal
