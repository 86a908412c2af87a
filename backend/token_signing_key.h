#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace zentavo {

// The backend's token key: an ECDSA P-256 key pair (ES256). The private half signs the
// tokens and stays in the backend's folder (PKCS#8 PEM, owner-only); the public half is
// handed out as a JWK, so that whoever holds it can check a token but never make one.
class TokenSigningKey {
public:
    // The size of a signature in its JWS form: r and s, 32 bytes each, big-endian.
    static constexpr qsizetype signatureSize = 64;

    ~TokenSigningKey();
    TokenSigningKey(TokenSigningKey&&) noexcept;
    TokenSigningKey& operator=(TokenSigningKey&&) noexcept;
    TokenSigningKey(const TokenSigningKey&) = delete;
    TokenSigningKey& operator=(const TokenSigningKey&) = delete;

    // The key kept at path, made there on first run. Two programs starting at once on one
    // family folder make one key between them (under the file's lock). A file that holds no
    // P-256 key is replaced, as a short secret is.
    [[nodiscard]] static Outcome<TokenSigningKey> loadOrCreate(const QString& path);
    // A new key kept nowhere.
    [[nodiscard]] static Outcome<TokenSigningKey> generate();
    // The key of a PEM text (private key); "invalid-argument" for anything but a P-256 key.
    [[nodiscard]] static Outcome<TokenSigningKey> fromPem(const QByteArray& pem);

    // The signature of data (SHA-256, ECDSA) in its JWS form; empty when OpenSSL fails.
    QByteArray sign(const QByteArray& data) const;
    // True only for a signature of exactly that form made by this key over data.
    bool verify(const QByteArray& data, const QByteArray& signature) const;
    // The public key as a JWK: kty "EC", crv "P-256", x, y, use "sig", alg "ES256", kid.
    DocumentMap publicJwk() const;
    // The key's id: its RFC 7638 thumbprint (SHA-256 of the canonical public JWK, base64url).
    const QString& keyId() const { return m_keyId; }
    QByteArray privatePem() const;

private:
    struct Key;
    explicit TokenSigningKey(std::unique_ptr<Key> key);

    std::unique_ptr<Key> m_key;
    QByteArray m_x;
    QByteArray m_y;
    QString m_keyId;
};

} // namespace zentavo
