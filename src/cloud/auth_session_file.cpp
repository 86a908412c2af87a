/*
 * Keeps one signed-in user and the refresh token in a JSON file, so that a later start can load
 * them. An empty path turns storage off: load finds nothing, save succeeds without writing and
 * clear does nothing.
 */
#include "cloud/auth_session_file.h"

#include "foundation/document_map.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"
#include "model/record_reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zentavo {

AuthSessionFile::AuthSessionFile(QString path)
    : path_(std::move(path))
{
}

std::optional<AuthSessionFile::Saved> AuthSessionFile::load() const
{
    QFile file(path_);
    if (path_.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    try {
        // At most 65536 bytes are read; a longer session would be cut short and fail to parse.
        const DocumentValue value = JsonCodec::parse(file.read(64 * 1024));
        if (!value.isMap()) {
            return std::nullopt;
        }
        const DocumentMap& map = value.toMap();
        const Saved saved { AuthUser::fromMap(map),
            RecordReading::textOrEmpty(map, QStringLiteral("refreshToken")) };
        // Both parts are needed to resume, so a half-filled file counts as no session.
        if (saved.user.uid.isEmpty() || saved.refreshToken.isEmpty()) {
            return std::nullopt;
        }
        return saved;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

Outcome<void> AuthSessionFile::save(const Saved& saved) const
{
    if (path_.isEmpty()) {
        return {};
    }
    DocumentMap map = saved.user.toMap();
    map.insert(QStringLiteral("refreshToken"), saved.refreshToken);
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // QSaveFile replaces the old file only on commit, so a failed save leaves the earlier session
    // in place. Permissions are narrowed before the token is written.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return Error(QStringLiteral("io"), QStringLiteral("The session cannot be kept"), file.errorString());
    }
    file.write(JsonCodec::serialize(DocumentValue(map)));
    // commit also fails after an earlier write error, which covers the unchecked write above.
    if (!file.commit()) {
        return Error(QStringLiteral("io"), QStringLiteral("The session cannot be kept"), file.errorString());
    }
    return {};
}

void AuthSessionFile::clear() const
{
    if (!path_.isEmpty()) {
        QFile::remove(path_);
    }
}

} // namespace zentavo
