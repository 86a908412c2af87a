/*
 * Builds and checks signed JWTs whose audience tells their kind. mint encodes header and claims,
 * then signs the encoded text with the signing key. verify goes the other way in a fixed order:
 * shape, signature, audience, required claims and, last, expiry. Because of that order no claim is
 * used before the signature holds, and the expired error is given only for a token that is
 * otherwise good. The HMAC secret takes part only in checking refresh tokens of the earlier form
 * and in sign.
 */
#include "backend/token_service.h"

#include "cloud/auth_error_codes.h"
#include "cloud/claim_names.h"
#include "cloud/jwt_payload.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QMessageAuthenticationCode>

namespace zentavo {

namespace {

const QByteArray::Base64Options base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
const QString audience = QStringLiteral("aud");

// mint writes this text and verify compares it, so changing one makes the issued tokens of that
// kind fail.
QString audienceOf(TokenService::Kind kind)
{
    switch (kind) {
    case TokenService::Kind::Id:
        return QStringLiteral("zentavo-id");
    case TokenService::Kind::Custom:
        return QStringLiteral("zentavo-custom");
    case TokenService::Kind::Refresh:
        return QStringLiteral("zentavo-refresh");
    case TokenService::Kind::Provider:
        return QStringLiteral("zentavo-provider");
    }
    return {};
}

// Every failure except expiry gives this same error, so a caller cannot tell which check refused
// the token.
Error invalid()
{
    return Error(auth_error::invalidCredential, QStringLiteral("The token is not valid"));
}

std::optional<DocumentMap> headerOf(const QString& token)
{
    // A position of 0 means an empty header and -1 no dot at all; both are refused.
    const qsizetype dot = token.indexOf(u'.');
    if (dot <= 0) {
        return std::nullopt;
    }
    // Decoding is strict: a stray character fails instead of being skipped.
    const auto bytes = QByteArray::fromBase64Encoding(
        token.left(dot).toLatin1(), base64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        const DocumentValue parsed = JsonCodec::parse(*bytes);
        if (parsed.isMap()) {
            return parsed.toMap();
        }
    } catch (const Exception&) {
    }
    return std::nullopt;
}

// Absent and non-text fields both come back empty, which matches neither algorithm name.
QString headerText(const DocumentMap& map, const char* key)
{
    const DocumentValue value = map.value(QLatin1String(key));
    return value.isText() ? value.toText() : QString();
}

} // namespace

TokenService::TokenService(QByteArray secret, TokenSigningKey key)
    : m_secret(std::move(secret))
    , m_key(std::move(key))
{
}

// This reads the header without checking the signature, so the answer says nothing about whether
// the token is valid.
bool TokenService::isEarlierForm(const QString& token)
{
    const std::optional<DocumentMap> header = headerOf(token);
    return header && headerText(*header, "alg") == QLatin1String("HS256");
}

DocumentMap TokenService::publicKeySet() const
{
    return DocumentMap { { QStringLiteral("keys"), DocumentList { DocumentValue(m_key.publicJwk()) } } };
}

QByteArray TokenService::sign(const QByteArray& data) const
{
    return QMessageAuthenticationCode::hash(data, m_secret, QCryptographicHash::Sha256);
}

bool TokenService::equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    // Differing bits of all bytes are gathered before the answer is given, so the time taken does
    // not show where the first difference lies. For example 0x41 and 0x43 leave 0x02, and no later
    // byte can clear it.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    }
    return difference == 0;
}

QString TokenService::mint(Kind kind, const QString& uid, const DocumentMap& claims) const
{
    // JWT times are whole seconds, while the clock gives milliseconds.
    const qint64 now = ClockSource::instance().nowMs() / 1000;
    DocumentMap payload;
    payload.insert(QLatin1String(ClaimNames::uid), uid);
    for (const auto& [key, value] : claims) {
        payload.insert(key, value);
    }
    payload.insert(audience, audienceOf(kind));
    payload.insert(QLatin1String(ClaimNames::issuedAt), now);
    // An ID token issued at second 1000 expires at 4600; a refresh token issued then expires
    // 31536000 seconds later.
    payload.insert(QLatin1String(ClaimNames::expiresAt),
        now + (kind == Kind::Refresh ? refreshLifetimeSeconds : lifetimeSeconds));
    const DocumentMap headerFields { { QStringLiteral("alg"), QStringLiteral("ES256") },
        { QStringLiteral("typ"), QStringLiteral("JWT") }, { QStringLiteral("kid"), m_key.keyId() } };
    const QByteArray header = JsonCodec::serialize(DocumentValue(headerFields)).toBase64(base64Url);
    const QByteArray body = JsonCodec::serialize(DocumentValue(payload)).toBase64(base64Url);
    // The signature covers the encoded text, not the JSON, so verify can check the received
    // characters without serializing anything again.
    const QByteArray signingInput = header + '.' + body;
    return QString::fromLatin1(signingInput + '.' + m_key.sign(signingInput).toBase64(base64Url));
}

Outcome<DocumentMap> TokenService::verify(Kind kind, const QString& token) const
{
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3) {
        return invalid();
    }
    const QByteArray signingInput = (parts.at(0) + u'.' + parts.at(1)).toLatin1();
    const auto signature = QByteArray::fromBase64Encoding(
        parts.at(2).toLatin1(), base64Url | QByteArray::AbortOnBase64DecodingErrors);
    const std::optional<DocumentMap> header = headerOf(token);
    if (!signature || !header) {
        return invalid();
    }
    // The algorithm is the one this backend signs with, never the one a token names for
    // itself: "none" or an HMAC keyed with the public key pass for nothing.
    const QString algorithm = headerText(*header, "alg");
    if (algorithm == QLatin1String("ES256")) {
        // The key id is compared first, so a token signed with a key since replaced is refused
        // here. When no key could be loaded, verify of the key returns false whatever the id.
        if (headerText(*header, "kid") != m_key.keyId() || !m_key.verify(signingInput, *signature)) {
            return invalid();
        }
    } else if (algorithm == QLatin1String("HS256") && kind == Kind::Refresh) {
        if (!equalInConstantTime(*signature, sign(signingInput))) {
            return invalid();
        }
    } else {
        return invalid();
    }
    const std::optional<DocumentMap> payload = jwt_payload::decode(token);
    // An absent audience fails as well, since it does not equal the expected text.
    if (!payload || payload->value(audience) != DocumentValue(audienceOf(kind))) {
        return invalid();
    }
    const DocumentValue expiry = payload->value(QLatin1String(ClaimNames::expiresAt));
    const DocumentValue uid = payload->value(QLatin1String(ClaimNames::uid));
    if (!expiry.isInteger() || !uid.isText() || uid.toText().isEmpty()) {
        return invalid();
    }
    // The expiry second itself is already too late: with 4600 the token passes at 4599999 ms and
    // is refused at 4600000 ms.
    if (ClockSource::instance().nowMs() >= expiry.toInteger() * 1000) {
        return Error(auth_error::userTokenExpired, QStringLiteral("The token has expired"));
    }
    return *payload;
}

} // namespace zentavo
