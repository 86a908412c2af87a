#include "host/owner_only_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zentavo {

OwnerOnlyFile::OwnerOnlyFile(QString path)
    : path_(std::move(path))
{
}

Outcome<void> OwnerOnlyFile::write(const QByteArray& bytes) const
{
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        return Error(writeFailedCode, QStringLiteral("Cannot create the folder"), folder);
    }
    QSaveFile file(path_);
    // The permissions go on the temporary file, before any byte is in it.
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return Error(writeFailedCode, QStringLiteral("Cannot write ") + path_, file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return Error(writeFailedCode, QStringLiteral("Cannot write ") + path_, why);
    }
    if (!file.commit()) {
        return Error(writeFailedCode, QStringLiteral("Cannot write ") + path_, file.errorString());
    }
    return {};
}

std::optional<QByteArray> OwnerOnlyFile::read() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

Outcome<void> OwnerOnlyFile::remove() const
{
    QFile file(path_);
    if (file.exists() && !file.remove()) {
        return Error(writeFailedCode, QStringLiteral("Cannot remove ") + path_, file.errorString());
    }
    return {};
}

} // namespace zentavo
