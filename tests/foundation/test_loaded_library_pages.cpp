/*
 * Checks that the memory pages of a loaded library can be handed back to the system and return by
 * themselves when its code is next called. OpenSSL serves as the library, and a key derivation
 * with a known result shows that its code still works afterwards. The second test changes one page
 * in memory and expects that page to stay. Outside Linux both tests are skipped.
 */
#include "foundation/loaded_library_pages.h"
#include "foundation/open_ssl_library.h"

#include <QTest>

#ifdef Q_OS_LINUX
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

using namespace zentavo;

namespace {

// PBKDF2-HMAC-SHA256("passwd", "salt", 1 iteration): a call through the library's code and
// tables, and its known first bytes (RFC 7914, section 11).
QByteArray derive()
{
    // Eight bytes are enough: a shorter PBKDF2 output is the beginning of the longer one.
    QByteArray out(8, '\0');
    const QByteArray salt("salt");
    openSsl().PKCS5_PBKDF2_HMAC("passwd", 6, reinterpret_cast<const unsigned char*>(salt.constData()),
        int(salt.size()), 1, openSsl().EVP_sha256(), int(out.size()),
        reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

const QByteArray derived = QByteArray::fromHex("55ac046e56e3089f");

} // namespace

class TestLoadedLibraryPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theLibrarysPagesLeaveAndComeBackOnTheNextCall()
    {
#ifndef Q_OS_LINUX
        QSKIP("a library's pages are given back on Linux");
#else
        const LoadedLibraryPages pages(reinterpret_cast<const void*>(openSsl().PKCS5_PBKDF2_HMAC));
        // Has to run before the measurement, since it brings the library's pages into memory.
        QCOMPARE(derive(), derived);
        const qint64 resident = pages.residentBytes();
        QVERIFY(resident > 0);
        QCOMPARE(pages.giveBack(), resident);
        // Nothing may call into the library between giving back and this check, because a call
        // loads pages again. The next derive() does just that, and its result shows that they came
        // back intact.
        QCOMPARE(pages.residentBytes(), 0);
        QCOMPARE(derive(), derived);
        QVERIFY(pages.residentBytes() > 0);
#endif
    }

    void aPageWrittenInPlaceIsNotGivenBack()
    {
#ifndef Q_OS_LINUX
        QSKIP("a library's pages are given back on Linux");
#else
        const void* function = reinterpret_cast<const void*>(openSsl().PKCS5_PBKDF2_HMAC);
        Dl_info found {};
        QVERIFY(dladdr(function, &found) != 0);
        // The last padding byte of the library's file header, which nothing reads, written in
        // the process's own copy of its read-only first page.
        auto* header = static_cast<unsigned char*>(found.dli_fbase);
        // mprotect works on whole pages, and the library's load address is the start of one.
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        // Writing to the page while it is read-only would end the process, so write access comes
        // first and is withdrawn after the change.
        QCOMPARE(::mprotect(header, page, PROT_READ | PROT_WRITE), 0);
        // EI_NIDENT is 16, so this is byte 15. The page now differs from the file, and reloading
        // it from there would lose the 0x5a.
        header[EI_NIDENT - 1] = 0x5a;
        QCOMPARE(::mprotect(header, page, PROT_READ), 0);

        const LoadedLibraryPages pages(function);
        QCOMPARE(derive(), derived);
        const qint64 resident = pages.residentBytes();
        const qint64 given = pages.giveBack();
        QCOMPARE(header[EI_NIDENT - 1], 0x5a);
        // The code's segments went; the header's stays whole.
        QVERIFY(given > 0);
        // At least the changed page must remain resident, and the bytes reported as given must
        // match the drop exactly.
        QVERIFY(resident - given >= qint64(page));
        QCOMPARE(pages.residentBytes(), resident - given);

        // Sets the byte back to zero and the page back to read-only, since the library stays
        // loaded in this process.
        QCOMPARE(::mprotect(header, page, PROT_READ | PROT_WRITE), 0);
        header[EI_NIDENT - 1] = 0;
        QCOMPARE(::mprotect(header, page, PROT_READ), 0);
#endif
    }
};

QTEST_GUILESS_MAIN(TestLoadedLibraryPages)
#include "test_loaded_library_pages.moc"
