/*
 * Makes and checks salted PBKDF2 texts. hashWith() and verifyWith() do the blocking work, both
 * through derive(); the coroutine methods run them on pool threads, and the Now variants call them
 * directly. A failed derivation surfaces as StateError when hashing but as a plain mismatch when
 * verifying. The one setting shared between calls is the iteration count for new digests.
 */
#include "foundation/slow_digest.h"

#include "foundation/open_ssl_library.h"

#include "foundation/argument_error.h"
#include "foundation/state_error.h"

#include <QByteArray>
#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <memory>
#include <optional>

namespace zentavo {

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int saltLength = 16;
constexpr int digestLength = 32;

// Used for new digests alone: a stored text carries its own count, so changing this leaves older
// texts verifiable.
std::atomic<int> currentIterations { SlowDigest::defaultIterations };

// The UTF-8 bytes of a secret, wiped when they go out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString& secret)
        : m_bytes(secret.toUtf8())
    {
    }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    // OPENSSL_cleanse is not optimised away as a plain memset before destruction could be. The
    // buffer must stay unshared: if a copy of bytes() were still alive, data() would detach and
    // the wipe would miss the original.
    ~SecretBytes() { openSsl().OPENSSL_cleanse(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

std::optional<QByteArray> derive(const QString& secret, const QByteArray& salt, int iterations, int length)
{
    const SecretBytes bytes(secret);
    QByteArray out(length, Qt::Uninitialized);
    const int ok
        = openSsl().PKCS5_PBKDF2_HMAC(bytes.bytes().constData(), static_cast<int>(bytes.bytes().size()),
            reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
            iterations, openSsl().EVP_sha256(), length, reinterpret_cast<unsigned char*>(out.data()));
    // `out` is uninitialised until OpenSSL fills it, so it is handed on only after a reported
    // success.
    if (ok != 1) {
        return std::nullopt;
    }
    return out;
}

std::optional<QString> hashWith(const QString& secret, int iterations)
{
    QByteArray salt(saltLength, Qt::Uninitialized);
    if (openSsl().RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), saltLength) != 1) {
        return std::nullopt;
    }
    const auto digest = derive(secret, salt, iterations, digestLength);
    if (!digest) {
        return std::nullopt;
    }
    // '$' occurs in neither the scheme, the digits nor the base64 alphabet, so splitting on it
    // gives back exactly these four parts.
    return scheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(digest->toBase64());
}

std::optional<QByteArray> strictBase64(const QString& text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Checked before toLatin1(), which cannot represent every QChar.
    for (const QChar c : text) {
        if (c.unicode() > 0x7f) {
            return std::nullopt;
        }
    }
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return *decoded;
}

std::optional<int> readIterations(const QString& text)
{
    // Nine digits reach at most 999999999, which fits an int, so toInt() below cannot overflow.
    if (text.isEmpty() || text.size() > 9) {
        return std::nullopt;
    }
    // Digits only: toInt() by itself would also take a sign or surrounding blanks.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    const int value = text.toInt();
    if (value < 1 || value > SlowDigest::maxIterations) {
        return std::nullopt;
    }
    return value;
}

bool verifyWith(const QString& secret, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != scheme) {
        return false;
    }
    const auto iterations = readIterations(parts[1]);
    const auto salt = strictBase64(parts[2]);
    const auto expected = strictBase64(parts[3]);
    // The size check must precede the comparison, which reads digestLength bytes from both buffers
    // whatever their real size. The salt may have any non-zero length.
    if (!iterations || !salt || !expected || expected->size() != digestLength) {
        return false;
    }
    const auto actual = derive(secret, *salt, *iterations, digestLength);
    return actual && openSsl().CRYPTO_memcmp(actual->constData(), expected->constData(), digestLength) == 0;
}

QString requireDigest(const std::optional<QString>& digest)
{
    if (!digest) {
        throw StateError(QStringLiteral("The slow digest could not be derived"));
    }
    return *digest;
}

} // namespace

// Parameters are taken by value because the coroutine can outlive the caller's strings.
QCoro::Task<QString> SlowDigest::hash(QString secret)
{
    // Read before the job is queued, so a later setIterations() does not affect this digest.
    const int count = iterations();
    // The future is a named local: GCC 12 mishandles temporaries inside co_await expressions.
    const QFuture<std::optional<QString>> work = QtConcurrent::run([secret, count] {
        // Declared first so that it is destroyed last, after the OpenSSL calls of this job.
        const OpenSslLibrary::Use use;
        auto digest = hashWith(secret, count);
        // Pool threads live on; release OpenSSL's per-thread state after each job.
        openSsl().OPENSSL_thread_stop();
        return digest;
    });
    const std::optional<QString> digest = co_await work;
    co_return requireDigest(digest);
}

QCoro::Task<bool> SlowDigest::verify(QString secret, QString stored)
{
    const QFuture<bool> work = QtConcurrent::run([secret, stored] {
        const OpenSslLibrary::Use use;
        const bool matches = verifyWith(secret, stored);
        openSsl().OPENSSL_thread_stop();
        return matches;
    });
    const bool matches = co_await work;
    co_return matches;
}

QCoro::Task<bool> SlowDigest::verifyAny(QString secret, QStringList stored)
{
    // With no forms no check would run, and the awaited future would never finish.
    if (stored.isEmpty())
        co_return false;
    // Shared by the checks: the first match, or the last check to end, gives the answer.
    struct Race {
        std::atomic<bool> found { false };
        std::atomic<qsizetype> left { 0 };
        std::atomic<bool> answered { false };
        QPromise<bool> answer;
    };
    // Shared ownership, since checks may still be running after the answer has resumed this
    // coroutine and its frame is gone.
    auto race = std::make_shared<Race>();
    // Set before the first check is queued, because each check counts it down as it ends.
    race->left = stored.size();
    race->answer.start();
    const QFuture<bool> answer = race->answer.future();
    for (const QString& form : std::as_const(stored)) {
        // Each check answers through the race; its own future is not needed.
        static_cast<void>(QtConcurrent::run([race, secret, form] {
            const OpenSslLibrary::Use use;
            // Reading `found` first spares the derivation once another check has matched; a
            // derivation already under way runs to its end.
            const bool matches = !race->found.load() && verifyWith(secret, form);
            openSsl().OPENSSL_thread_stop();
            if (matches)
                race->found = true;
            const bool last = --race->left == 0;
            if ((matches || last) && !race->answered.exchange(true)) {
                race->answer.addResult(matches);
                race->answer.finish();
            }
        }));
    }
    const bool matches = co_await answer;
    co_return matches;
}

QString SlowDigest::hashNow(const QString& secret)
{
    return requireDigest(hashWith(secret, iterations()));
}

bool SlowDigest::verifyNow(const QString& secret, const QString& stored)
{
    return verifyWith(secret, stored);
}

int SlowDigest::iterations()
{
    return currentIterations.load();
}

void SlowDigest::setIterations(int iterations)
{
    // The upper bound is the one readIterations() applies, so a digest made with an accepted count
    // can be read back. 10000000 passes, 10000001 and -1 throw.
    if (iterations < 0 || iterations > maxIterations) {
        throw ArgumentError(
            QStringLiteral("iterations"), QStringLiteral("Must be between 0 and %1").arg(maxIterations));
    }
    currentIterations.store(iterations == 0 ? defaultIterations : iterations);
}

} // namespace zentavo
