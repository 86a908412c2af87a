#pragma once

#include "foundation/error.h"

#include <QString>

namespace zentavo {

// The error codes of the document store: the cloud database's own set, so that callers
// and the log read the same texts whichever engine sits behind the interface.
namespace StoreErrorCode {
inline constexpr char cancelled[] = "cancelled";
inline constexpr char unknown[] = "unknown";
inline constexpr char invalidArgument[] = "invalid-argument";
inline constexpr char deadlineExceeded[] = "deadline-exceeded";
inline constexpr char notFound[] = "not-found";
inline constexpr char alreadyExists[] = "already-exists";
inline constexpr char permissionDenied[] = "permission-denied";
inline constexpr char resourceExhausted[] = "resource-exhausted";
inline constexpr char failedPrecondition[] = "failed-precondition";
inline constexpr char aborted[] = "aborted";
inline constexpr char outOfRange[] = "out-of-range";
inline constexpr char unimplemented[] = "unimplemented";
inline constexpr char internal[] = "internal";
inline constexpr char unavailable[] = "unavailable";
inline constexpr char dataLoss[] = "data-loss";
inline constexpr char unauthenticated[] = "unauthenticated";
} // namespace StoreErrorCode

// The text every permission-denied message starts with; the log service looks for it
// to start the guarded sign-out.
inline constexpr char permissionDeniedMarker[] = "[cloud_firestore/permission-denied]";

// Builds the store's error values: the message starts with "[cloud_firestore/<code>] ".
class StoreError {
public:
    static Error make(const QString& code, const QString& text, const QString& detail = {});
    static Error permissionDenied(const QString& detail = {});
    static bool isStoreCode(const QString& code);
};

} // namespace zentavo
