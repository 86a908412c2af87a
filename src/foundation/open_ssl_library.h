#pragma once

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <QtGlobal>

namespace zentavo {

// Every OpenSSL function the programs call. Each is reached through `openSsl()`, never
// directly, so that no program links libcrypto: linked, the library costs every start about
// 1.4 MB resident (the loader's relocations of its tables) though a start that shows the
// sign-in page calls none of it.
#define ZENTAVO_OPENSSL_FUNCTIONS(F)                                                                         \
    F(BIO_ctrl)                                                                                              \
    F(BIO_free)                                                                                              \
    F(BIO_new)                                                                                               \
    F(BIO_new_mem_buf)                                                                                       \
    F(BIO_s_mem)                                                                                             \
    F(BN_bin2bn)                                                                                             \
    F(BN_bn2binpad)                                                                                          \
    F(BN_free)                                                                                               \
    F(CRYPTO_free)                                                                                           \
    F(CRYPTO_memcmp)                                                                                         \
    F(ECDSA_SIG_free)                                                                                        \
    F(ECDSA_SIG_get0_r)                                                                                      \
    F(ECDSA_SIG_get0_s)                                                                                      \
    F(ECDSA_SIG_new)                                                                                         \
    F(ECDSA_SIG_set0)                                                                                        \
    F(EVP_DigestSign)                                                                                        \
    F(EVP_DigestSignInit)                                                                                    \
    F(EVP_DigestVerify)                                                                                      \
    F(EVP_DigestVerifyInit)                                                                                  \
    F(EVP_MD_CTX_free)                                                                                       \
    F(EVP_MD_CTX_new)                                                                                        \
    F(EVP_PKEY_CTX_free)                                                                                     \
    F(EVP_PKEY_CTX_new_from_name)                                                                            \
    F(EVP_PKEY_CTX_set_group_name)                                                                           \
    F(EVP_PKEY_free)                                                                                         \
    F(EVP_PKEY_generate)                                                                                     \
    F(EVP_PKEY_get_bn_param)                                                                                 \
    F(EVP_PKEY_get_utf8_string_param)                                                                        \
    F(EVP_PKEY_is_a)                                                                                         \
    F(EVP_PKEY_keygen_init)                                                                                  \
    F(EVP_sha256)                                                                                            \
    F(OPENSSL_cleanse)                                                                                       \
    F(OPENSSL_thread_stop)                                                                                   \
    F(PEM_read_bio_PrivateKey)                                                                               \
    F(PEM_read_bio_X509)                                                                                     \
    F(PEM_write_bio_PrivateKey)                                                                              \
    F(PKCS5_PBKDF2_HMAC)                                                                                     \
    F(RAND_bytes)                                                                                            \
    F(X509_check_private_key)                                                                                \
    F(X509_free)                                                                                             \
    F(d2i_ECDSA_SIG)                                                                                         \
    F(i2d_ECDSA_SIG)

// OpenSSL's libcrypto, loaded on the first call of one of its functions rather than at start.
// It is the library of the major version the programs were built against (the packages depend
// on it as on a linked one); where it cannot be loaded, or lacks a function, the program ends
// with a message, as the loader would have ended it at start.
//
// A program uses it in bursts: a child's session signs its tokens at its start and again at
// their renewal an hour later, so that its code and read-only data, some 3.5 MB of the file's
// pages, would stay mapped in between for nothing. Where the program asks for it
// (`giveBackPagesWhenIdle`), they go back to the system once the library has not been used
// for `idleMs`; the next call maps in again what it reads.
class OpenSslLibrary {
public:
    // How long the library goes unused before its pages are given back: up to twice as long
    // after the last call, on the clock's whole seconds.
    static constexpr qint64 idleMs = 3'000;

    // The library, loaded on the first call from any thread. Each call counts as a use.
    static const OpenSslLibrary& get();

    // A use that goes on while the program's event loop runs, as a job of the thread pool
    // does: the pages stay while one is held. (A call on the loop's own thread ends before the
    // give-back can come.)
    class Use {
    public:
        Use();
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
    };

    // Whether the pages are given back once a burst of use is over (off by default); turning
    // it off drops the give-back under way. Called on the thread of the program's event loop,
    // on which the give-back then runs, with the clock source's timers.
    static void giveBackPagesWhenIdle(bool on);

#define ZENTAVO_OPENSSL_POINTER(name) decltype(&::name) name = nullptr;
    ZENTAVO_OPENSSL_FUNCTIONS(ZENTAVO_OPENSSL_POINTER)
#undef ZENTAVO_OPENSSL_POINTER

    OpenSslLibrary(const OpenSslLibrary&) = delete;
    OpenSslLibrary& operator=(const OpenSslLibrary&) = delete;

    // Whether this process has loaded libcrypto by now.
    static bool loaded();

private:
    OpenSslLibrary();
    static const OpenSslLibrary& loadedOnce();
    static void noteUse();
    static void arm();
    static void settle();
};

inline const OpenSslLibrary& openSsl()
{
    return OpenSslLibrary::get();
}

} // namespace zentavo
