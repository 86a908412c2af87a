#pragma once

#include <QString>

// The failure codes of the file storage client, shared by the client, the
// services that read and write files and the backend's download route.
namespace zentavo::storage_error {

inline const QString objectNotFound = QStringLiteral("object-not-found");
// The signed-in user (or nobody) may not do this with that path.
inline const QString unauthorized = QStringLiteral("unauthorized");
// The upload was cancelled before it finished.
inline const QString canceled = QStringLiteral("canceled");
// The object is larger than the download's size cap.
inline const QString tooLarge = QStringLiteral("too-large");
// A path or bucket name that is refused ("..", a leading "/", a backslash, NUL, ...).
inline const QString invalidArgument = QStringLiteral("invalid-argument");
// The storage could not be reached.
inline const QString unavailable = QStringLiteral("unavailable");
inline const QString unknown = QStringLiteral("unknown");

} // namespace zentavo::storage_error
