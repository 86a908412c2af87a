#include "backend/backend_secret.h"

#include "backend/private_file.h"
#include "backend/shared_private_file.h"

#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>

namespace zentavo {

Outcome<QByteArray> BackendSecret::loadOrCreate(const QString& path)
{
    // Two programs starting at once on one family folder make one secret between them.
    const auto lock = SharedPrivateFile(path).lock();
    if (!lock.ok()) {
        return lock.error();
    }
    auto existing = PrivateFile::read(path);
    if (!existing.ok()) {
        return existing.error();
    }
    if (existing.value() && existing.value()->size() >= size) {
        // An older copy may have been left readable by others.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return *existing.value();
    }
    QByteArray secret(size, Qt::Uninitialized);
    QRandomGenerator::system()->generate(
        reinterpret_cast<quint32*>(secret.data()), reinterpret_cast<quint32*>(secret.data() + size));
    auto written = PrivateFile::write(path, secret);
    if (!written.ok()) {
        return written.error();
    }
    return secret;
}

} // namespace zentavo
