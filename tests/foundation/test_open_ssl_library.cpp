/*
 * Measures how much of the OpenSSL library stays resident in memory, and checks that its pages are
 * given back once the library has been idle. A slot makes a FakeClock, switches the give-back on
 * where it needs it, signs and verifies to bring pages in, then advances the clock and compares
 * the resident bytes. The key and the page counter are shared by all slots and are set up in
 * initTestCase. The switch is global to the process, so cleanup turns it off after each slot.
 */
#include "foundation/open_ssl_library.h"

#include "foundation/loaded_library_pages.h"
#include "support/foundation/fake_clock.h"

#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

using namespace zentavo;

class TestOpenSslLibrary : public QObject {
    Q_OBJECT

    std::optional<LoadedLibraryPages> pages_;
    // Made once in initTestCase, used by each signature, and owned here until cleanupTestCase
    // frees it.
    EVP_PKEY* key_ = nullptr;

    // An ES256 signature made and checked with the key made at the start, as a session's
    // tokens are at its start and at their renewal.
    bool signsAndVerifies() const
    {
        const QByteArray data("header.payload");
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
        // A DER encoded P-256 signature takes at most 72 bytes, so 128 leaves room.
        unsigned char signature[128] = {};
        // Goes in as the buffer's capacity and comes out as the signature's real length, which the
        // verification must be given.
        size_t length = sizeof signature;
        EVP_MD_CTX* signing = openSsl().EVP_MD_CTX_new();
        const bool signedIt
            = openSsl().EVP_DigestSignInit(signing, nullptr, openSsl().EVP_sha256(), nullptr, key_) == 1
            && openSsl().EVP_DigestSign(signing, signature, &length, bytes, size_t(data.size())) == 1;
        openSsl().EVP_MD_CTX_free(signing);
        EVP_MD_CTX* checking = openSsl().EVP_MD_CTX_new();
        // A failed signing short-circuits here, so verification never runs on a buffer without a
        // signature.
        const bool verified = signedIt
            && openSsl().EVP_DigestVerifyInit(checking, nullptr, openSsl().EVP_sha256(), nullptr, key_) == 1
            && openSsl().EVP_DigestVerify(checking, signature, length, bytes, size_t(data.size())) == 1;
        openSsl().EVP_MD_CTX_free(checking);
        return verified;
    }

    // Past the longest wait after the last use: twice the idle time, to a whole second.
    static constexpr qint64 longestWaitMs = 2 * OpenSslLibrary::idleMs + 1'000;

private Q_SLOTS:
    void initTestCase()
    {
#ifndef Q_OS_LINUX
        // A skip in initTestCase skips the test slots too.
        QSKIP("the library's pages are given back on Linux");
#endif
        // A function pointer into the library tells the counter which loaded library to measure.
        pages_.emplace(reinterpret_cast<const void*>(openSsl().EVP_sha256));
        EVP_PKEY_CTX* making = openSsl().EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr);
        QVERIFY(openSsl().EVP_PKEY_keygen_init(making) == 1);
        // The curve has to be set after the keygen init and before the generation. ES256 means
        // ECDSA on P-256 with SHA-256.
        QVERIFY(openSsl().EVP_PKEY_CTX_set_group_name(making, "P-256") == 1);
        QVERIFY(openSsl().EVP_PKEY_generate(making, &key_) == 1);
        openSsl().EVP_PKEY_CTX_free(making);
    }

    void cleanupTestCase()
    {
        // EVP_PKEY_free accepts null, so this also holds when initTestCase stopped before making a
        // key.
        openSsl().EVP_PKEY_free(key_);
    }

    void cleanup()
    {
        // Without this the setting would leak into the next slot, and
        // thePagesStayWhereTheProgramDidNotAsk relies on it being off.
        OpenSslLibrary::giveBackPagesWhenIdle(false);
    }

    void theCodeGoesBackAfterEachBurstOfUse()
    {
        FakeClock clock;
        OpenSslLibrary::giveBackPagesWhenIdle(true);
        QVERIFY(signsAndVerifies());
        const qint64 used = pages_->residentBytes();
        QVERIFY(used > 0);
        // One millisecond short of the idle time nothing may have gone yet.
        clock.advance(OpenSslLibrary::idleMs - 1);
        QCOMPARE(pages_->residentBytes(), used);
        // Together with the advance above this adds up to exactly longestWaitMs.
        clock.advance(longestWaitMs - OpenSslLibrary::idleMs + 1);
        // A tenth is the limit rather than zero, so a few pages may remain resident.
        QVERIFY2(pages_->residentBytes() < used / 10, qPrintable(QString::number(pages_->residentBytes())));
        // Once the pages are gone no timer keeps running; the next use has to arm one again.
        QCOMPARE(clock.pendingTimers(), 0);

        // The renewal's signing reads its pages in again, and they go again after it.
        QVERIFY(signsAndVerifies());
        const qint64 renewed = pages_->residentBytes();
        QVERIFY(renewed > 0);
        clock.advance(longestWaitMs);
        QVERIFY(pages_->residentBytes() < renewed / 10);
    }

    void usesWithinTheIdleTimeKeepThePages()
    {
        FakeClock clock;
        OpenSslLibrary::giveBackPagesWhenIdle(true);
        QVERIFY(signsAndVerifies());
        const qint64 used = pages_->residentBytes();
        for (int i = 0; i < 5; ++i) {
            clock.advance(OpenSslLibrary::idleMs - 1'000);
            QCOMPARE(pages_->residentBytes(), used);
            // This use restarts the idle time, so the next advance again ends a second before it
            // runs out.
            QVERIFY(signsAndVerifies());
        }
        clock.advance(longestWaitMs);
        QVERIFY(pages_->residentBytes() < used / 10);
    }

    void nothingGoesBackWhileAUseIsHeld()
    {
        FakeClock clock;
        OpenSslLibrary::giveBackPagesWhenIdle(true);
        QVERIFY(signsAndVerifies());
        const qint64 used = pages_->residentBytes();
        {
            // A digest on a pool thread, say, between its calls.
            const OpenSslLibrary::Use use;
            // Far past the longest wait, yet the held use blocks the give-back. The wait counts
            // from the end of the use, as the advance after this block shows.
            clock.advance(10 * OpenSslLibrary::idleMs);
            QCOMPARE(pages_->residentBytes(), used);
        }
        clock.advance(longestWaitMs);
        QVERIFY(pages_->residentBytes() < used / 10);
    }

    void aUseOnAPoolThreadArmsTheGiveBackOnTheLoop()
    {
        FakeClock clock;
        OpenSslLibrary::giveBackPagesWhenIdle(true);
        QFuture<bool> job = QtConcurrent::run([this] {
            // The inner lambda ends the use before OPENSSL_thread_stop is called, while the pool
            // thread is still inside the job.
            const bool verified = [this] {
                const OpenSslLibrary::Use use;
                return signsAndVerifies();
            }();
            // Frees what OpenSSL keeps for this thread, which would otherwise stay until the pool
            // thread ends.
            openSsl().OPENSSL_thread_stop();
            return verified;
        });
        // Blocks without running the event loop, so the request posted by the pool thread is still
        // waiting when the timers are first counted. QTRY_COMPARE then runs the loop, and the
        // timer appears.
        job.waitForFinished();
        QVERIFY(job.result());
        const qint64 used = pages_->residentBytes();
        // The timer is the loop's: the pool's thread only asked for it.
        QCOMPARE(clock.pendingTimers(), 0);
        QTRY_COMPARE(clock.pendingTimers(), 1);
        clock.advance(longestWaitMs);
        QVERIFY(pages_->residentBytes() < used / 10);
    }

    void thePagesStayWhereTheProgramDidNotAsk()
    {
        FakeClock clock;
        // The give-back is off here, so this use arms no timer and the pages outlast any wait.
        QVERIFY(signsAndVerifies());
        const qint64 used = pages_->residentBytes();
        QCOMPARE(clock.pendingTimers(), 0);
        clock.advance(10 * OpenSslLibrary::idleMs);
        QCOMPARE(pages_->residentBytes(), used);
    }
};

QTEST_GUILESS_MAIN(TestOpenSslLibrary)
#include "test_open_ssl_library.moc"
