/*
 * Builds the store's errors, with the code both as its own value and inside the message, and tells
 * whether a code belongs to the store's set.
 */
#include "cloud/store_error.h"

#include <QStringList>

namespace zentavo {

Error StoreError::make(const QString& code, const QString& text, const QString& detail)
{
    // Both values go in with one arg() call, so a "%1" inside the text stays as it is. Code
    // "not-found" with text "No row" gives "[cloud_firestore/not-found] No row".
    return Error(code, QStringLiteral("[cloud_firestore/%1] %2").arg(code, text), detail);
}

Error StoreError::permissionDenied(const QString& detail)
{
    // Going through make() gives the message the prefix that permissionDeniedMarker spells out.
    return make(QString::fromLatin1(StoreErrorCode::permissionDenied),
        QStringLiteral("The caller does not have permission to execute the specified operation."), detail);
}

bool StoreError::isStoreCode(const QString& code)
{
    // Built on the first call and kept. A code added to StoreErrorCode has to be added here too,
    // or it is answered with false.
    static const QStringList codes {
        QString::fromLatin1(StoreErrorCode::cancelled),
        QString::fromLatin1(StoreErrorCode::unknown),
        QString::fromLatin1(StoreErrorCode::invalidArgument),
        QString::fromLatin1(StoreErrorCode::deadlineExceeded),
        QString::fromLatin1(StoreErrorCode::notFound),
        QString::fromLatin1(StoreErrorCode::alreadyExists),
        QString::fromLatin1(StoreErrorCode::permissionDenied),
        QString::fromLatin1(StoreErrorCode::resourceExhausted),
        QString::fromLatin1(StoreErrorCode::failedPrecondition),
        QString::fromLatin1(StoreErrorCode::aborted),
        QString::fromLatin1(StoreErrorCode::outOfRange),
        QString::fromLatin1(StoreErrorCode::unimplemented),
        QString::fromLatin1(StoreErrorCode::internal),
        QString::fromLatin1(StoreErrorCode::unavailable),
        QString::fromLatin1(StoreErrorCode::dataLoss),
        QString::fromLatin1(StoreErrorCode::unauthenticated),
    };
    return codes.contains(code);
}

} // namespace zentavo
