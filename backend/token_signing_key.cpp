/*
 * Keeps one P-256 private key and makes and checks ES256 signatures with it through OpenSSL. A key
 * that is generated or given as PEM is ready at once, while one loaded from a file is kept as text
 * and decoded on first use. Every method that needs the key goes through decoded(), which runs
 * that step exactly once even with several threads. If the kept text holds no usable key, the step
 * replaces the file under its lock. When that fails too, the object stays without a key: signing
 * gives an empty result and verification gives false.
 */
#include "backend/token_signing_key.h"

#include "foundation/open_ssl_library.h"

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

#include <mutex>

namespace zentavo {

namespace {

const QByteArray::Base64Options jwsBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// A P-256 number takes 32 bytes, so x and y have this length, and a signature is r and s of 32
// bytes each, 64 together.
constexpr int coordinateSize = 32;

// These deleters free each OpenSSL object through the loaded library, so the early returns below
// leak nothing.
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { openSsl().EVP_PKEY_free(key); }
};
struct PkeyContextFree {
    void operator()(EVP_PKEY_CTX* context) const { openSsl().EVP_PKEY_CTX_free(context); }
};
struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { openSsl().EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { openSsl().BIO_free(bio); }
};
struct SignatureFree {
    void operator()(ECDSA_SIG* signature) const { openSsl().ECDSA_SIG_free(signature); }
};
struct NumberFree {
    void operator()(BIGNUM* number) const { openSsl().BN_free(number); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Number = std::unique_ptr<BIGNUM, NumberFree>;

Error invalidKey(const QString& why)
{
    return Error(QStringLiteral("invalid-argument"), QStringLiteral("The token key cannot be used"), why);
}

// OpenSSL reports the curve under the name prime256v1, even for a key generated under the name
// P-256. An RSA key fails at the first test, and an EC key on another curve at the last.
bool isP256(EVP_PKEY* key)
{
    char group[64] = {};
    size_t length = 0;
    return openSsl().EVP_PKEY_is_a(key, "EC")
        && openSsl().EVP_PKEY_get_utf8_string_param(
               key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, &length)
        == 1
        && QByteArray(group, qsizetype(length)) == "prime256v1";
}

// The P-256 key of a PEM text, or none with why.
Pkey readPem(const QByteArray& pem, QString& why)
{
    const std::unique_ptr<BIO, BioFree> bio(openSsl().BIO_new_mem_buf(pem.constData(), int(pem.size())));
    // A BIO that could not be made ends up as a null key and is reported like a text without one.
    Pkey pkey(bio ? openSsl().PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!pkey) {
        why = QStringLiteral("no private key in PEM form");
        return {};
    }
    if (!isP256(pkey.get())) {
        why = QStringLiteral("not a P-256 key");
        return {};
    }
    return pkey;
}

Pkey generatePkey()
{
    const std::unique_ptr<EVP_PKEY_CTX, PkeyContextFree> context(
        openSsl().EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    // This stays null until generation succeeds; the returned Pkey then owns the key.
    EVP_PKEY* made = nullptr;
    if (!context || openSsl().EVP_PKEY_keygen_init(context.get()) != 1
        || openSsl().EVP_PKEY_CTX_set_group_name(context.get(), "P-256") != 1
        || openSsl().EVP_PKEY_generate(context.get(), &made) != 1) {
        return {};
    }
    return Pkey(made);
}

// The key is written without a cipher, so the text is as secret as the key itself. Empty on
// failure.
QByteArray pemOf(EVP_PKEY* key)
{
    const std::unique_ptr<BIO, BioFree> bio(openSsl().BIO_new(openSsl().BIO_s_mem()));
    if (!bio
        || openSsl().PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        return {};
    }
    char* data = nullptr;
    // The call gives the length and points data into the BIO's own memory. The QByteArray copies
    // those bytes before the BIO is freed on return.
    const long length = openSsl().BIO_ctrl(bio.get(), BIO_CTRL_INFO, 0, reinterpret_cast<char*>(&data));
    return QByteArray(data, qsizetype(length));
}

// A new key in place of the one kept at path that holds none (why), under the file's lock.
// Another program on the same family folder may have replaced it first: then its key is
// taken, so that both sign with one key. None when it can be neither read nor written.
Pkey replaceKept(const QString& path, QString why)
{
    // loadOrCreate gave up its lock when it returned, and decoding may come much later, so the
    // lock is taken anew here.
    const auto lock = SharedPrivateFile(path).lock();
    if (!lock.ok()) {
        qWarning("The token key cannot be replaced: %s", qPrintable(lock.error().toString()));
        return {};
    }
    // The text read at loading may be out of date by now, so the file decides again. If it has
    // disappeared, a new key is made as well.
    auto again = PrivateFile::read(path);
    if (!again.ok()) {
        qWarning("The token key cannot be read: %s", qPrintable(again.error().toString()));
        return {};
    }
    if (again.value()) {
        if (Pkey kept = readPem(*again.value(), why)) {
            return kept;
        }
    }
    qWarning("The token key is replaced: %s", qPrintable(invalidKey(why).toString()));
    Pkey made = generatePkey();
    if (!made) {
        qWarning("No token key could be made");
        return {};
    }
    // A key that could not be stored is not used: other programs would not know it, and after a
    // restart its tokens could no longer be checked.
    if (auto written = PrivateFile::write(path, pemOf(made.get())); !written.ok()) {
        qWarning("The token key cannot be written: %s", qPrintable(written.error().toString()));
        return {};
    }
    return made;
}

QByteArray coordinate(EVP_PKEY* key, const char* name)
{
    // Starting from null makes OpenSSL allocate the number, which then belongs to the caller.
    BIGNUM* raw = nullptr;
    if (openSsl().EVP_PKEY_get_bn_param(key, name, &raw) != 1) {
        return {};
    }
    const Number number(raw);
    QByteArray bytes(coordinateSize, Qt::Uninitialized);
    // The number is padded on the left to 32 bytes. One that needs only 31 gets a leading zero
    // byte; without it the published coordinate would be too short and the key id would differ
    // from the one others compute.
    if (openSsl().BN_bn2binpad(number.get(), reinterpret_cast<unsigned char*>(bytes.data()), coordinateSize)
        != coordinateSize) {
        return {};
    }
    return bytes;
}

} // namespace

struct TokenSigningKey::Key {
    Pkey pkey;
};

// Lives on the heap behind a pointer because a once_flag cannot be moved, while the signing key
// itself can.
struct TokenSigningKey::State {
    // A kept key's file and its text as read, until the key is decoded.
    QString path;
    QByteArray pem;
    // Guards every field here: they are written only inside this one call and are read-only
    // afterwards.
    std::once_flag once;
    // None when a kept key could be neither decoded nor replaced.
    std::unique_ptr<Key> key;
    // The public point as raw big-endian bytes, 32 for each coordinate; empty without a key.
    QByteArray x;
    QByteArray y;
    QString keyId;

    // Must run inside the once call. The coordinates come first because the key id is a hash over
    // them.
    void take(Pkey pkey)
    {
        key = std::make_unique<Key>();
        key->pkey = std::move(pkey);
        x = coordinate(key->pkey.get(), OSSL_PKEY_PARAM_EC_PUB_X);
        y = coordinate(key->pkey.get(), OSSL_PKEY_PARAM_EC_PUB_Y);
        // RFC 7638: the required members in lexical order, no white space.
        const QByteArray canonical = R"({"crv":"P-256","kty":"EC","x":")" + x.toBase64(jwsBase64)
            + R"(","y":")" + y.toBase64(jwsBase64) + R"("})";
        // The id depends on the public key alone, so programs sharing a key file arrive at the
        // same id. The 32 hash bytes give 43 characters without padding.
        keyId = QString::fromLatin1(
            QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toBase64(jwsBase64));
    }

    void decode()
    {
        QString why;
        Pkey pkey = readPem(pem, why);
        // Only a key loaded from a file has a path, so only such a key can be replaced.
        if (!pkey && !path.isEmpty()) {
            pkey = replaceKept(path, why);
        }
        // The private key's text is not kept beside the key.
        pem.fill('\0');
        pem.clear();
        // Without a key the fields stay empty for good, because the once call is not repeated.
        if (pkey) {
            take(std::move(pkey));
        }
    }
};

TokenSigningKey::TokenSigningKey(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

// These are defaulted here, where State is complete, since destroying its unique_ptr needs the
// full type.
TokenSigningKey::~TokenSigningKey() = default;
TokenSigningKey::TokenSigningKey(TokenSigningKey&&) noexcept = default;
TokenSigningKey& TokenSigningKey::operator=(TokenSigningKey&&) noexcept = default;

// The first caller does the decoding and others wait for it. For a key loaded from a file this can
// mean waiting for the file lock and writing a new file, even though the method is const. A
// moved-from object has no state and must not get here.
const TokenSigningKey::State& TokenSigningKey::decoded() const
{
    std::call_once(m_state->once, [this] { m_state->decode(); });
    return *m_state;
}

Outcome<TokenSigningKey> TokenSigningKey::generate()
{
    Pkey made = generatePkey();
    if (!made) {
        return invalidKey(QStringLiteral("no P-256 key could be made"));
    }
    auto state = std::make_unique<State>();
    // This uses up the once flag, so decode never runs on the empty text of this state.
    std::call_once(state->once, [&] { state->take(std::move(made)); });
    return TokenSigningKey(std::move(state));
}

// The text is decoded at once, so a bad key is reported here as an error and nothing is replaced.
Outcome<TokenSigningKey> TokenSigningKey::fromPem(const QByteArray& pem)
{
    QString why;
    Pkey pkey = readPem(pem, why);
    if (!pkey) {
        return invalidKey(why);
    }
    auto state = std::make_unique<State>();
    std::call_once(state->once, [&] { state->take(std::move(pkey)); });
    return TokenSigningKey(std::move(state));
}

// Success for an existing file means only that it could be read: its text is decoded on first use,
// and one that holds no P-256 key is replaced then. The lock is held until return, so no other
// program can create a key between the read and the write.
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
        // An older copy may have been left readable by others.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto state = std::make_unique<State>();
        state->path = path;
        state->pem = std::move(*existing.value());
        return TokenSigningKey(std::move(state));
    }
    // No file yet. The new key is returned only once it is stored, so it is never used without
    // being kept.
    auto made = generate();
    if (!made.ok()) {
        return made.error();
    }
    if (auto written = PrivateFile::write(path, made.value().privatePem()); !written.ok()) {
        return written.error();
    }
    return made;
}

const QString& TokenSigningKey::keyId() const
{
    return decoded().keyId;
}

QByteArray TokenSigningKey::privatePem() const
{
    const State& state = decoded();
    return state.key ? pemOf(state.key->pkey.get()) : QByteArray();
}

// Returns r and s as 64 raw bytes, or nothing on any failure. An empty signature is refused by
// verify because of its length.
QByteArray TokenSigningKey::sign(const QByteArray& data) const
{
    const State& state = decoded();
    if (!state.key) {
        return {};
    }
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(openSsl().EVP_MD_CTX_new());
    size_t length = 0;
    // The first EVP_DigestSign call has no buffer and only reports the largest size the signature
    // can have.
    if (!context
        || openSsl().EVP_DigestSignInit(
               context.get(), nullptr, openSsl().EVP_sha256(), nullptr, state.key->pkey.get())
            != 1
        || openSsl().EVP_DigestSign(context.get(), nullptr, &length,
               reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()))
            != 1) {
        return {};
    }
    QByteArray der(qsizetype(length), Qt::Uninitialized);
    // This call sets length to the bytes really written, which can be fewer than der holds, so the
    // parsing below goes by length and not by the size of der.
    if (openSsl().EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(der.data()), &length,
            reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()))
        != 1) {
        return {};
    }
    // OpenSSL gives the signature DER-encoded; JWS carries r and s side by side.
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.constData());
    const std::unique_ptr<ECDSA_SIG, SignatureFree> signature(
        openSsl().d2i_ECDSA_SIG(nullptr, &cursor, long(length)));
    if (!signature) {
        return {};
    }
    QByteArray out(signatureSize, Qt::Uninitialized);
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    // Both numbers are padded to 32 bytes so that s always begins at byte 32. An r of 31 bytes is
    // stored as a zero followed by its bytes. The signature still owns r and s, so they are not
    // freed here.
    if (openSsl().BN_bn2binpad(openSsl().ECDSA_SIG_get0_r(signature.get()), bytes, coordinateSize)
            != coordinateSize
        || openSsl().BN_bn2binpad(
               openSsl().ECDSA_SIG_get0_s(signature.get()), bytes + coordinateSize, coordinateSize)
            != coordinateSize) {
        return {};
    }
    return out;
}

bool TokenSigningKey::verify(const QByteArray& data, const QByteArray& signature) const
{
    const State& state = decoded();
    // The length is checked before anything is read, because the two reads below take 64 bytes
    // without looking.
    if (!state.key || signature.size() != signatureSize) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(signature.constData());
    Number r(openSsl().BN_bin2bn(bytes, coordinateSize, nullptr));
    Number s(openSsl().BN_bin2bn(bytes + coordinateSize, coordinateSize, nullptr));
    const std::unique_ptr<ECDSA_SIG, SignatureFree> parsed(openSsl().ECDSA_SIG_new());
    // ECDSA_SIG_set0 takes the numbers over only when it succeeds. Until then r and s free them,
    // which is why they are released only after this test.
    if (!r || !s || !parsed || openSsl().ECDSA_SIG_set0(parsed.get(), r.get(), s.get()) != 1) {
        return false;
    }
    // The signature owns both numbers now.
    (void)r.release();
    (void)s.release();
    // Given a null pointer, OpenSSL allocates the DER buffer itself, and it has to be freed with
    // OpenSSL's own function. The bytes are copied first so that it can be freed right away.
    unsigned char* der = nullptr;
    const int derLength = openSsl().i2d_ECDSA_SIG(parsed.get(), &der);
    if (derLength <= 0) {
        return false;
    }
    const QByteArray encoded(reinterpret_cast<const char*>(der), derLength);
    openSsl().CRYPTO_free(der, OPENSSL_FILE, OPENSSL_LINE);
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(openSsl().EVP_MD_CTX_new());
    // Only a result of 1 is a match; a wrong signature gives 0 and an error can give a negative
    // number, and both count as refused.
    return context
        && openSsl().EVP_DigestVerifyInit(
               context.get(), nullptr, openSsl().EVP_sha256(), nullptr, state.key->pkey.get())
        == 1
        && openSsl().EVP_DigestVerify(context.get(),
               reinterpret_cast<const unsigned char*>(encoded.constData()), size_t(encoded.size()),
               reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()))
        == 1;
}

// Holds the public half only. The kid is the one mint puts into token headers, so a reader of the
// key set can pick the matching key.
DocumentMap TokenSigningKey::publicJwk() const
{
    const State& state = decoded();
    return DocumentMap { { QStringLiteral("kty"), QStringLiteral("EC") },
        { QStringLiteral("crv"), QStringLiteral("P-256") },
        { QStringLiteral("x"), QString::fromLatin1(state.x.toBase64(jwsBase64)) },
        { QStringLiteral("y"), QString::fromLatin1(state.y.toBase64(jwsBase64)) },
        { QStringLiteral("use"), QStringLiteral("sig") }, { QStringLiteral("alg"), QStringLiteral("ES256") },
        { QStringLiteral("kid"), state.keyId } };
}

} // namespace zentavo
