/*
 * Passes on UUIDs from IdMaker and makes fixed-length passwords out of random ones.
 */
#include "services/uuid_service.h"

#include "foundation/id_maker.h"

namespace zentavo {

UUIDService& UUIDService::instance()
{
    // Never deleted, so it stays usable while other static objects are destroyed.
    static UUIDService* const service = new UUIDService();
    return *service;
}

QString UUIDService::v4() const
{
    return IdMaker::uuidV4();
}

QString UUIDService::v1() const
{
    return IdMaker::uuidV1();
}

QString UUIDService::generatePassword() const
{
    QString password;
    for (const QChar c : IdMaker::uuidV4()) {
        if (password.size() == passwordLength)
            break;
        // Skips the hyphens of the UUID.
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            password.append(c);
    }
    // Pads with zeros on the right if too few characters were kept.
    return password.leftJustified(passwordLength, QLatin1Char('0'));
}

} // namespace zentavo
