#pragma once

#include <QString>

// Failures of a backend function call besides the HTTP client's own kinds,
// which calls pass on unchanged.
namespace zentavo::function_error {

// The function answered with a status its caller counts as failure; the
// message holds the status and the detail the reply body.
inline const QString status = QStringLiteral("function-status");
// The reply could not be read in the form the function promises.
inline const QString invalidReply = QStringLiteral("invalid-reply");

} // namespace zentavo::function_error
