#include "backend/identity_registry.h"

#include "backend/private_file.h"
#include "backend/token_service.h"
#include "cloud/auth_error_codes.h"
#include "foundation/clock_source.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"

#include <QRandomGenerator>
#include <QUuid>

#include <openssl/evp.h>

namespace zentavo {

namespace {

Error invalidCredential()
{
    return Error(
        auth_error::invalidCredential, QStringLiteral("The e-mail address or the password is wrong"));
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    }
    return bytes;
}

} // namespace

IdentityRegistry::IdentityRegistry(QString filePath)
    : m_path(std::move(filePath))
{
    auto read = PrivateFile::read(m_path);
    if (!read.ok() || !read.value()) {
        return;
    }
    const DocumentValue parsed = JsonCodec::parse(*read.value());
    if (!parsed.isList()) {
        throw FormatError(QStringLiteral("The identities file is not a list"));
    }
    for (const DocumentValue& entry : parsed.toList()) {
        if (entry.isMap()) {
            Identity identity = Identity::fromMap(entry.toMap());
            if (!identity.uid.isEmpty()) {
                m_byUid.insert(identity.uid, identity);
            }
        }
    }
}

QByteArray IdentityRegistry::digest(const QString& password, const QByteArray& salt)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(32, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC(utf8.constData(), static_cast<int>(utf8.size()),
        reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
        digestIterations, EVP_sha256(), static_cast<int>(out.size()),
        reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

std::optional<Identity> IdentityRegistry::byUid(const QString& uid) const
{
    const auto found = m_byUid.constFind(uid);
    return found == m_byUid.constEnd() ? std::nullopt : std::optional<Identity>(*found);
}

std::optional<Identity> IdentityRegistry::byEmail(const QString& email) const
{
    const QString wanted = email.trimmed().toLower();
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (const Identity& identity : m_byUid) {
        if (identity.email == wanted) {
            return identity;
        }
    }
    return std::nullopt;
}

Outcome<Identity> IdentityRegistry::create(
    const QString& email, const QString& password, const QString& provider)
{
    const QString address = email.trimmed().toLower();
    if (byEmail(address)) {
        return Error(auth_error::emailAlreadyInUse, QStringLiteral("The e-mail address is already in use"));
    }
    Identity identity;
    identity.uid = QUuid::createUuid().toString(QUuid::Id128).left(28);
    identity.email = address;
    if (!password.isEmpty()) {
        identity.passwordSalt = randomBytes(16);
        identity.passwordDigest = digest(password, identity.passwordSalt);
    }
    identity.providers = { provider };
    identity.createdAtMs = ClockSource::instance().nowMs();
    m_byUid.insert(identity.uid, identity);
    if (auto saved = save(); !saved.ok()) {
        m_byUid.remove(identity.uid);
        return saved.error();
    }
    return identity;
}

Outcome<Identity> IdentityRegistry::checkPassword(const QString& email, const QString& password) const
{
    const std::optional<Identity> identity = byEmail(email);
    if (!identity || !identity->hasPassword()) {
        // Spend the same time as a real check, so the answer's speed tells nothing.
        (void)digest(password, QByteArrayLiteral("0123456789abcdef"));
        return invalidCredential();
    }
    if (!TokenService::equalInConstantTime(
            digest(password, identity->passwordSalt), identity->passwordDigest)) {
        return invalidCredential();
    }
    if (identity->disabled) {
        return Error(auth_error::userDisabled, QStringLiteral("This user has been disabled"));
    }
    return *identity;
}

Outcome<Identity> IdentityRegistry::setPassword(const QString& uid, const QString& password)
{
    std::optional<Identity> identity = byUid(uid);
    if (!identity) {
        return invalidCredential();
    }
    identity->passwordSalt = randomBytes(16);
    identity->passwordDigest = digest(password, identity->passwordSalt);
    if (!identity->providers.contains(QStringLiteral("password"))) {
        identity->providers.append(QStringLiteral("password"));
    }
    identity->tokensValidAfterMs = ClockSource::instance().nowMs();
    return update(*identity);
}

Outcome<Identity> IdentityRegistry::update(const Identity& identity)
{
    const std::optional<Identity> before = byUid(identity.uid);
    if (!before) {
        return invalidCredential();
    }
    Identity changed = identity;
    changed.email = changed.email.trimmed().toLower();
    if (const auto other = byEmail(changed.email); other && other->uid != changed.uid) {
        return Error(auth_error::emailAlreadyInUse, QStringLiteral("The e-mail address is already in use"));
    }
    m_byUid.insert(changed.uid, changed);
    if (auto saved = save(); !saved.ok()) {
        m_byUid.insert(before->uid, *before);
        return saved.error();
    }
    return changed;
}

Outcome<void> IdentityRegistry::remove(const QString& uid)
{
    const std::optional<Identity> before = byUid(uid);
    if (!before) {
        return {};
    }
    m_byUid.remove(uid);
    if (auto saved = save(); !saved.ok()) {
        m_byUid.insert(uid, *before);
        return saved.error();
    }
    return {};
}

Outcome<void> IdentityRegistry::save() const
{
    QList<Identity> ordered = m_byUid.values();
    std::sort(ordered.begin(), ordered.end(), [](const Identity& a, const Identity& b) {
        return a.createdAtMs < b.createdAtMs || (a.createdAtMs == b.createdAtMs && a.uid < b.uid);
    });
    DocumentList list;
    for (const Identity& identity : ordered) {
        list.append(identity.toMap());
    }
    return PrivateFile::write(m_path, JsonCodec::serialize(DocumentValue(list), true));
}

} // namespace zentavo
