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
//
// A kept key is decoded on its first use (the first token made or checked, or its JWK asked
// for), not when it is loaded: a start that shows the sign-in page makes no token, and
// decoding the key is what would initialise OpenSSL (its providers, tables and random
// generator, about 2 MB resident).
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
    // family folder make one key between them (under the file's lock). A file that cannot be
    // read fails here; a file that holds no P-256 key is replaced, as a short secret is, when
    // the key is first used (under the lock, unless another program has replaced it since).
    [[nodiscard]] static Outcome<TokenSigningKey> loadOrCreate(const QString& path);
    // A new key kept nowhere.
    [[nodiscard]] static Outcome<TokenSigningKey> generate();
    // The key of a PEM text (private key); "invalid-argument" for anything but a P-256 key.
    [[nodiscard]] static Outcome<TokenSigningKey> fromPem(const QByteArray& pem);

    // The signature of data (SHA-256, ECDSA) in its JWS form; empty when OpenSSL fails (or a
    // kept key could be neither decoded nor replaced).
    QByteArray sign(const QByteArray& data) const;
    // True only for a signature of exactly that form made by this key over data.
    bool verify(const QByteArray& data, const QByteArray& signature) const;
    // The public key as a JWK: kty "EC", crv "P-256", x, y, use "sig", alg "ES256", kid.
    DocumentMap publicJwk() const;
    // The key's id: its RFC 7638 thumbprint (SHA-256 of the canonical public JWK, base64url).
    const QString& keyId() const;
    QByteArray privatePem() const;

private:
    struct Key;
    struct State;
    explicit TokenSigningKey(std::unique_ptr<State> state);
    // The state with the key decoded (or replaced, for a kept key that holds none).
    const State& decoded() const;

    std::unique_ptr<State> m_state;
};

} // namespace zentavo
