#include "backend/identity_registry.h"

#include "backend/token_service.h"
#include "cloud/auth_error_codes.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/slow_digest.h"

#include <QLockFile>
#include <QUuid>

namespace zentavo {

namespace {

Error invalidCredential()
{
    return Error(
        auth_error::invalidCredential, QStringLiteral("The e-mail address or the password is wrong"));
}

// A well-formed verifier at the current count that matches no password; checking
// against it costs what a real check costs.
QString decoyVerifier()
{
    return QStringLiteral("pbkdf2-sha256$%1$").arg(SlowDigest::iterations())
        + QString::fromLatin1(QByteArray(16, 'z').toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(QByteArray(32, '\0').toBase64());
}

Error alreadyInUse()
{
    return Error(auth_error::emailAlreadyInUse, QStringLiteral("The e-mail address is already in use"));
}

// The identities in the file's bytes; a broken file throws FormatError.
QHash<QString, Identity> parseIdentities(const QByteArray& bytes)
{
    const DocumentValue parsed = JsonCodec::parse(bytes);
    if (!parsed.isList()) {
        throw FormatError(QStringLiteral("The identities file is not a list"));
    }
    QHash<QString, Identity> byUid;
    for (const DocumentValue& entry : parsed.toList()) {
        if (entry.isMap()) {
            Identity identity = Identity::fromMap(entry.toMap());
            if (!identity.uid.isEmpty()) {
                byUid.insert(identity.uid, identity);
            }
        }
    }
    return byUid;
}

} // namespace

IdentityRegistry::IdentityRegistry(QString filePath)
    : m_file(std::move(filePath))
{
    auto read = m_file.read();
    if (!read.ok() || !read.value()) {
        return;
    }
    m_byUid = parseIdentities(*read.value());
}

void IdentityRegistry::refresh() const
{
    if (!m_file.changed()) {
        return;
    }
    auto read = m_file.read();
    if (!read.ok()) {
        return;
    }
    QHash<QString, Identity> now;
    if (read.value()) {
        try {
            now = parseIdentities(*read.value());
        } catch (const Exception& broken) {
            // Another program's file cannot be broken by a whole-file replace; whatever did it,
            // what was known stays, and the next change is read again.
            qWarning("The identities file cannot be read: %s", qPrintable(broken.message()));
            m_file.forget();
            return;
        }
    }
    QStringList made;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        if (!m_byUid.contains(it.key())) {
            made.append(it.key());
        }
    }
    m_byUid = std::move(now);
    if (m_onCreated) {
        for (const QString& uid : made) {
            m_onCreated(uid);
        }
    }
}

std::optional<Identity> IdentityRegistry::byUid(const QString& uid) const
{
    refresh();
    const auto found = m_byUid.constFind(uid);
    return found == m_byUid.constEnd() ? std::nullopt : std::optional<Identity>(*found);
}

std::optional<Identity> IdentityRegistry::byEmail(const QString& email) const
{
    const QString wanted = email.trimmed().toLower();
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    refresh();
    // Addresses are kept in lower case; one another program wrote otherwise is still its owner's.
    for (const Identity& identity : m_byUid) {
        if (identity.email.trimmed().toLower() == wanted) {
            return identity;
        }
    }
    return std::nullopt;
}

QCoro::Task<Outcome<Identity>> IdentityRegistry::create(
    QString email, QString password, QString provider, QString uid)
{
    const QString address = email.trimmed().toLower();
    if (byEmail(address) || (!uid.isEmpty() && byUid(uid))) {
        co_return alreadyInUse();
    }
    Identity identity;
    if (!password.isEmpty()) {
        identity.passwordVerifier = co_await SlowDigest::hash(password);
        // Someone may have taken the address while the digest ran.
        if (byEmail(address) || (!uid.isEmpty() && byUid(uid))) {
            co_return alreadyInUse();
        }
    }
    identity.uid = uid.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128).left(28) : uid;
    identity.email = address;
    identity.providers = { provider };
    identity.createdAtMs = ClockSource::instance().nowMs();
    // Checked again under the lock, on what every program wrote so far.
    const auto lock = m_file.lock();
    if (!lock.ok()) {
        co_return lock.error();
    }
    if (byEmail(address) || byUid(identity.uid)) {
        co_return alreadyInUse();
    }
    m_byUid.insert(identity.uid, identity);
    if (auto saved = save(); !saved.ok()) {
        m_byUid.remove(identity.uid);
        co_return saved.error();
    }
    if (m_onCreated) {
        m_onCreated(identity.uid);
    }
    co_return identity;
}

QCoro::Task<Outcome<Identity>> IdentityRegistry::checkPassword(QString email, QString password) const
{
    const std::optional<Identity> identity = byEmail(email);
    const bool known = identity && identity->hasPassword();
    // Made before the await: GCC 12 mishandles the temporaries of a conditional inside a
    // co_await expression.
    const QString verifier = known ? identity->passwordVerifier : decoyVerifier();
    const bool matches = co_await SlowDigest::verify(password, verifier);
    if (!known || !matches) {
        co_return invalidCredential();
    }
    // Read again: the identity may have changed while the digest ran.
    const std::optional<Identity> now = byUid(identity->uid);
    if (!now || now->passwordVerifier != identity->passwordVerifier) {
        co_return invalidCredential();
    }
    if (now->disabled) {
        co_return Error(auth_error::userDisabled, QStringLiteral("This user has been disabled"));
    }
    co_return *now;
}

QCoro::Task<Outcome<Identity>> IdentityRegistry::setPassword(
    QString uid, QString password, PasswordChange change)
{
    if (!byUid(uid)) {
        co_return invalidCredential();
    }
    const QString verifier = co_await SlowDigest::hash(password);
    std::optional<Identity> identity = byUid(uid);
    if (!identity) {
        co_return invalidCredential();
    }
    // A change of a known password ends the sessions it opened; a first password (an account
    // that so far signed in by e-mail link or a provider, or with the password made up at
    // sign-up) leaves the signed-in devices alone.
    const bool known
        = identity->hasPassword() && (change == PasswordChange::replace || identity->passwordChosen);
    if (known) {
        identity->tokensValidAfterMs = ClockSource::instance().nowMs();
    }
    identity->passwordVerifier = verifier;
    identity->passwordChosen = true;
    if (!identity->providers.contains(QStringLiteral("password"))) {
        identity->providers.append(QStringLiteral("password"));
    }
    co_return update(*identity);
}

Outcome<Identity> IdentityRegistry::addProvider(const QString& uid, const QString& provider)
{
    std::optional<Identity> identity = byUid(uid);
    if (!identity) {
        return invalidCredential();
    }
    if (identity->providers.contains(provider)) {
        return *identity;
    }
    identity->providers.append(provider);
    return update(*identity);
}

Outcome<Identity> IdentityRegistry::update(const Identity& identity)
{
    const auto lock = m_file.lock();
    if (!lock.ok()) {
        return lock.error();
    }
    const std::optional<Identity> before = byUid(identity.uid);
    if (!before) {
        return invalidCredential();
    }
    Identity changed = identity;
    changed.email = changed.email.trimmed().toLower();
    if (const auto other = byEmail(changed.email); other && other->uid != changed.uid) {
        return alreadyInUse();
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
    const auto lock = m_file.lock();
    if (!lock.ok()) {
        return lock.error();
    }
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
    return m_file.write(JsonCodec::serialize(DocumentValue(list), true));
}

} // namespace zentavo
