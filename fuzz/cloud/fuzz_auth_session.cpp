// The saved sign-in session (the signed-in user and its refresh token, kept in the account's
// data folder so that a restart finds the session: AuthSessionFile::load) over any bytes. The
// input is the file.
//
// What must hold: a session or none, never an exception; a session read has a user id and a
// refresh token, its address is lower-cased and its providers are texts; reading writes
// nothing; what is read, saved and read again is the same session.

#include "fuzz/fuzz_target.h"

#include "cloud/auth_session_file.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zentavo;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ZENTAVO_FUZZ_TARGET(auth_session)
{
    static QTemporaryDir* folder = [] {
        auto* made = new QTemporaryDir;
        ZENTAVO_FUZZ_CHECK(made->isValid());
        return made;
    }();
    const QString path = folder->filePath(QStringLiteral("session.json"));
    const QByteArray input = fuzz::bytes(data, size);
    {
        QFile file(path);
        ZENTAVO_FUZZ_CHECK(
            file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(input) == input.size());
    }
    const AuthSessionFile sessionFile(path);
    std::optional<AuthSessionFile::Saved> saved;
    try {
        saved = sessionFile.load();
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the session file let an exception out");
    }
    ZENTAVO_FUZZ_CHECK(fileBytes(path) == input);
    if (!saved)
        return 0;
    ZENTAVO_FUZZ_CHECK(!saved->user.uid.isEmpty() && !saved->refreshToken.isEmpty());
    ZENTAVO_FUZZ_CHECK(saved->user.email == saved->user.email.toLower());
    ZENTAVO_FUZZ_CHECK(sessionFile.save(*saved).ok());
    const std::optional<AuthSessionFile::Saved> again = sessionFile.load();
    ZENTAVO_FUZZ_CHECK(again && again->user == saved->user && again->refreshToken == saved->refreshToken);
    return 0;
}
