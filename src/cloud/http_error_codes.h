#pragma once

#include <QString>

// The kinds of failure an HTTP request can end in; a reply of any status is never one.
namespace zentavo::http_error {

inline const QString timeout = QStringLiteral("timeout");
// Every failure to reach the server: refused, reset, unknown host.
inline const QString unavailable = QStringLiteral("unavailable");
inline const QString tls = QStringLiteral("tls");
inline const QString cancelled = QStringLiteral("cancelled");
inline const QString tooLarge = QStringLiteral("too-large");

} // namespace zentavo::http_error
