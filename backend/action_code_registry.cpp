/*
 * Keeps the codes in a hash that mirrors the shared file, and refreshes it when the file has
 * changed before a code is issued, checked or used. issue() and consume() hold the file's lock
 * from that refresh through the save, so codes written by another program are picked up before the
 * whole list is written back. check() takes no lock and changes no code. When a save fails, the
 * code just added or removed is restored in the hash, so memory does not run ahead of the file.
 */
#include "backend/action_code_registry.h"

#include "cloud/auth_error_codes.h"
#include "foundation/clock_source.h"
#include "foundation/document_map.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QLockFile>
#include <QRandomGenerator>

namespace zentavo {

namespace {

// One answer for an unknown, an expired and a wrong-mode code, so the caller does not learn which
// it was.
Error invalidCode()
{
    return Error(
        auth_error::invalidActionCode, QStringLiteral("The action code is invalid, used or expired"));
}

} // namespace

ActionCodeRegistry::ActionCodeRegistry(QString filePath)
    : m_file(std::move(filePath))
{
    refresh();
}

// A file that cannot be read leaves the codes in memory as they were, while one without content or
// without a list empties them. The hash and the file object are mutable because the const check()
// comes through here.
void ActionCodeRegistry::refresh() const
{
    if (!m_file.changed()) {
        return;
    }
    auto read = m_file.read();
    if (!read.ok()) {
        return;
    }
    m_codes.clear();
    if (!read.value()) {
        return;
    }
    try {
        const DocumentValue parsed = JsonCodec::parse(*read.value());
        if (!parsed.isList()) {
            return;
        }
        for (const DocumentValue& entry : parsed.toList()) {
            if (!entry.isMap()) {
                continue;
            }
            const DocumentMap& map = entry.toMap();
            Code code;
            code.code = map.value(QStringLiteral("code")).isText()
                ? map.value(QStringLiteral("code")).toText()
                : QString();
            code.mode = map.value(QStringLiteral("mode")).isText()
                ? map.value(QStringLiteral("mode")).toText()
                : QString();
            code.email = map.value(QStringLiteral("email")).isText()
                ? map.value(QStringLiteral("email")).toText()
                : QString();
            const DocumentValue expires = map.value(QStringLiteral("expiresAtMs"));
            // A missing or non-integer expiry becomes 0, which the comparison with the clock
            // treats as long expired.
            code.expiresAtMs = expires.isInteger() ? expires.toInteger() : 0;
            const DocumentValue first = map.value(QStringLiteral("firstPassword"));
            code.firstPassword = first.isBool() && first.toBool();
            if (!code.code.isEmpty()) {
                m_codes.insert(code.code, code);
            }
        }
    } catch (const Exception&) {
        // Unreadable codes are as good as expired ones.
        m_codes.clear();
    }
}

Outcome<ActionCodeRegistry::Code> ActionCodeRegistry::issue(
    const QString& mode, const QString& email, bool firstPassword)
{
    const auto lock = m_file.lock();
    if (!lock.ok()) {
        return lock.error();
    }
    refresh();
    const qint64 now = ClockSource::instance().nowMs();
    // Used-up and expired codes are dropped when the next one is made.
    for (auto it = m_codes.begin(); it != m_codes.end();) {
        // erase() already returns the next iterator, so the loop must advance by itself only when
        // nothing was erased.
        it = it->expiresAtMs <= now ? m_codes.erase(it) : std::next(it);
    }
    // 24 random bytes make exactly 32 Base64 characters, and the URL alphabet lets the code stand
    // in a link without escaping.
    QByteArray raw(24, Qt::Uninitialized);
    for (char& byte : raw) {
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    }
    // Issued at 1'000'000 ms, a code expires at 4'600'000 ms and is refused from that very
    // millisecond on.
    Code code { QString::fromLatin1(
                    raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)),
        mode, email.trimmed().toLower(), now + lifetimeMs, firstPassword };
    m_codes.insert(code.code, code);
    if (auto saved = save(); !saved.ok()) {
        m_codes.remove(code.code);
        return saved.error();
    }
    return code;
}

Outcome<ActionCodeRegistry::Code> ActionCodeRegistry::check(const QString& code) const
{
    refresh();
    const auto found = m_codes.constFind(code);
    if (found == m_codes.constEnd() || found->expiresAtMs <= ClockSource::instance().nowMs()) {
        return invalidCode();
    }
    return *found;
}

Outcome<ActionCodeRegistry::Code> ActionCodeRegistry::consume(const QString& code, const QString& mode)
{
    // Under the lock, so that two programs cannot both use one code.
    const auto lock = m_file.lock();
    if (!lock.ok()) {
        return lock.error();
    }
    auto checked = check(code);
    // A wrong mode leaves the code unused, so offering a password code for a sign-in does not burn
    // it.
    if (!checked.ok() || checked.value().mode != mode) {
        return invalidCode();
    }
    m_codes.remove(code);
    if (auto saved = save(); !saved.ok()) {
        m_codes.insert(code, checked.value());
        return saved.error();
    }
    return checked;
}

// Replaces the whole list, so the caller must hold the lock and have refreshed first, or codes
// that another program added would be lost. The field names must match those that refresh() reads.
Outcome<void> ActionCodeRegistry::save() const
{
    DocumentList list;
    for (const Code& code : m_codes) {
        list.append(
            DocumentMap { { QStringLiteral("code"), code.code }, { QStringLiteral("mode"), code.mode },
                { QStringLiteral("email"), code.email }, { QStringLiteral("expiresAtMs"), code.expiresAtMs },
                { QStringLiteral("firstPassword"), code.firstPassword } });
    }
    return m_file.write(JsonCodec::serialize(DocumentValue(list)));
}

} // namespace zentavo
