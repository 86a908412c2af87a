/*
 * Writes, reads and creates files and folders meant for their owner alone, and reports failures as
 * an Error with the code "io". A write replaces the target in one step or leaves the old content
 * in place.
 */
#include "backend/private_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zentavo {

namespace {
const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString ioError = QStringLiteral("io");
} // namespace

Outcome<void> PrivateFile::write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Error(ioError, QStringLiteral("Cannot write the file"), file.errorString());
    }
    // Set while the temporary file is still empty, so the bytes are not exposed under wider
    // permissions.
    file.setPermissions(ownerOnly);
    // A short write returns before commit(), and QSaveFile then discards the temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return Error(ioError, QStringLiteral("Cannot write the file"), file.errorString());
    }
    QFile::setPermissions(path, ownerOnly);
    return {};
}

Outcome<std::optional<QByteArray>> PrivateFile::read(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        return std::optional<QByteArray>();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return Error(ioError, QStringLiteral("Cannot read the file"), file.errorString());
    }
    return std::optional<QByteArray>(file.readAll());
}

Outcome<void> PrivateFile::makeFolder(const QString& path)
{
    if (!QDir().mkpath(path)) {
        return Error(ioError, QStringLiteral("Cannot create the folder"), path);
    }
    // A folder also needs the owner's execute bit, without which its files could not be reached.
    QFile::setPermissions(path, ownerOnly | QFileDevice::ExeOwner);
    return {};
}

} // namespace zentavo
