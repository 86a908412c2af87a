#include "backend/token_signing_key.h"

#include "backend/private_file.h"
#include "backend/shared_private_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLockFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace zentavo {

namespace {

const QByteArray::Base64Options jwsBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
constexpr int coordinateSize = 32;

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct SignatureFree {
    void operator()(ECDSA_SIG* signature) const { ECDSA_SIG_free(signature); }
};
struct NumberFree {
    void operator()(BIGNUM* number) const { BN_free(number); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Number = std::unique_ptr<BIGNUM, NumberFree>;

Error invalidKey(const QString& why)
{
    return Error(QStringLiteral("invalid-argument"), QStringLiteral("The token key cannot be used"), why);
}

bool isP256(EVP_PKEY* key)
{
    char group[64] = {};
    size_t length = 0;
    return EVP_PKEY_is_a(key, "EC")
        && EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, &length) == 1
        && QByteArray(group, qsizetype(length)) == "prime256v1";
}

QByteArray coordinate(EVP_PKEY* key, const char* name)
{
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &raw) != 1) {
        return {};
    }
    const Number number(raw);
    QByteArray bytes(coordinateSize, Qt::Uninitialized);
    if (BN_bn2binpad(number.get(), reinterpret_cast<unsigned char*>(bytes.data()), coordinateSize)
        != coordinateSize) {
        return {};
    }
    return bytes;
}

} // namespace

struct TokenSigningKey::Key {
    Pkey pkey;
};

TokenSigningKey::TokenSigningKey(std::unique_ptr<Key> key)
    : m_key(std::move(key))
{
    m_x = coordinate(m_key->pkey.get(), OSSL_PKEY_PARAM_EC_PUB_X);
    m_y = coordinate(m_key->pkey.get(), OSSL_PKEY_PARAM_EC_PUB_Y);
    // RFC 7638: the required members in lexical order, no white space.
    const QByteArray canonical = R"({"crv":"P-256","kty":"EC","x":")" + m_x.toBase64(jwsBase64) + R"(","y":")"
        + m_y.toBase64(jwsBase64) + R"("})";
    m_keyId = QString::fromLatin1(
        QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toBase64(jwsBase64));
}

TokenSigningKey::~TokenSigningKey() = default;
TokenSigningKey::TokenSigningKey(TokenSigningKey&&) noexcept = default;
TokenSigningKey& TokenSigningKey::operator=(TokenSigningKey&&) noexcept = default;

Outcome<TokenSigningKey> TokenSigningKey::generate()
{
    const std::unique_ptr<EVP_PKEY_CTX, PkeyContextFree> context(
        EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* made = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1
        || EVP_PKEY_CTX_set_group_name(context.get(), "P-256") != 1
        || EVP_PKEY_generate(context.get(), &made) != 1) {
        return invalidKey(QStringLiteral("no P-256 key could be made"));
    }
    auto key = std::make_unique<Key>();
    key->pkey.reset(made);
    return TokenSigningKey(std::move(key));
}

Outcome<TokenSigningKey> TokenSigningKey::fromPem(const QByteArray& pem)
{
    const std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    Pkey pkey(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!pkey) {
        return invalidKey(QStringLiteral("no private key in PEM form"));
    }
    if (!isP256(pkey.get())) {
        return invalidKey(QStringLiteral("not a P-256 key"));
    }
    auto key = std::make_unique<Key>();
    key->pkey = std::move(pkey);
    return TokenSigningKey(std::move(key));
}

Outcome<TokenSigningKey> TokenSigningKey::loadOrCreate(const QString& path)
{
    // Two programs starting at once on one family folder make one key between them.
    const auto lock = SharedPrivateFile(path).lock();
    if (!lock.ok()) {
        return lock.error();
    }
    auto existing = PrivateFile::read(path);
    if (!existing.ok()) {
        return existing.error();
    }
    if (existing.value()) {
        auto read = fromPem(*existing.value());
        if (read.ok()) {
            // An older copy may have been left readable by others.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return read;
        }
        qWarning("The token key is replaced: %s", qPrintable(read.error().toString()));
    }
    auto made = generate();
    if (!made.ok()) {
        return made.error();
    }
    if (auto written = PrivateFile::write(path, made.value().privatePem()); !written.ok()) {
        return written.error();
    }
    return made;
}

QByteArray TokenSigningKey::privatePem() const
{
    const std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio
        || PEM_write_bio_PrivateKey(bio.get(), m_key->pkey.get(), nullptr, nullptr, 0, nullptr, nullptr)
            != 1) {
        return {};
    }
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, qsizetype(length));
}

QByteArray TokenSigningKey::sign(const QByteArray& data) const
{
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    size_t length = 0;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key->pkey.get()) != 1
        || EVP_DigestSign(context.get(), nullptr, &length,
               reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()))
            != 1) {
        return {};
    }
    QByteArray der(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(der.data()), &length,
            reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()))
        != 1) {
        return {};
    }
    // OpenSSL gives the signature DER-encoded; JWS carries r and s side by side.
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.constData());
    const std::unique_ptr<ECDSA_SIG, SignatureFree> signature(d2i_ECDSA_SIG(nullptr, &cursor, long(length)));
    if (!signature) {
        return {};
    }
    QByteArray out(signatureSize, Qt::Uninitialized);
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    if (BN_bn2binpad(ECDSA_SIG_get0_r(signature.get()), bytes, coordinateSize) != coordinateSize
        || BN_bn2binpad(ECDSA_SIG_get0_s(signature.get()), bytes + coordinateSize, coordinateSize)
            != coordinateSize) {
        return {};
    }
    return out;
}

bool TokenSigningKey::verify(const QByteArray& data, const QByteArray& signature) const
{
    if (signature.size() != signatureSize) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(signature.constData());
    Number r(BN_bin2bn(bytes, coordinateSize, nullptr));
    Number s(BN_bin2bn(bytes + coordinateSize, coordinateSize, nullptr));
    const std::unique_ptr<ECDSA_SIG, SignatureFree> parsed(ECDSA_SIG_new());
    if (!r || !s || !parsed || ECDSA_SIG_set0(parsed.get(), r.get(), s.get()) != 1) {
        return false;
    }
    // The signature owns both numbers now.
    (void)r.release();
    (void)s.release();
    unsigned char* der = nullptr;
    const int derLength = i2d_ECDSA_SIG(parsed.get(), &der);
    if (derLength <= 0) {
        return false;
    }
    const QByteArray encoded(reinterpret_cast<const char*>(der), derLength);
    OPENSSL_free(der);
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    return context
        && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key->pkey.get()) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(encoded.constData()),
               size_t(encoded.size()), reinterpret_cast<const unsigned char*>(data.constData()),
               size_t(data.size()))
        == 1;
}

DocumentMap TokenSigningKey::publicJwk() const
{
    return DocumentMap { { QStringLiteral("kty"), QStringLiteral("EC") },
        { QStringLiteral("crv"), QStringLiteral("P-256") },
        { QStringLiteral("x"), QString::fromLatin1(m_x.toBase64(jwsBase64)) },
        { QStringLiteral("y"), QString::fromLatin1(m_y.toBase64(jwsBase64)) },
        { QStringLiteral("use"), QStringLiteral("sig") }, { QStringLiteral("alg"), QStringLiteral("ES256") },
        { QStringLiteral("kid"), m_keyId } };
}

} // namespace zentavo
