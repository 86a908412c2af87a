#include "foundation/open_ssl_library.h"

#include "foundation/clock_source.h"
#include "foundation/loaded_library_pages.h"

#include <QCoreApplication>
#include <QThread>

#include <openssl/opensslv.h>

#include <atomic>

#include <dlfcn.h>

namespace zentavo {

namespace {

#define ZENTAVO_STRINGIFY_VALUE(value) #value
#define ZENTAVO_STRINGIFY(value) ZENTAVO_STRINGIFY_VALUE(value)
// The library's file as the loader names it for the version built against ("libcrypto.so.3").
constexpr const char* libraryName = "libcrypto.so." ZENTAVO_STRINGIFY(OPENSSL_VERSION_MAJOR);
#undef ZENTAVO_STRINGIFY
#undef ZENTAVO_STRINGIFY_VALUE

std::atomic<bool> libraryLoaded { false };

// The uses so far: calls, and the starts and ends of held uses.
std::atomic<quint64> uses { 0 };
std::atomic<int> usesHeld { 0 };
std::atomic<bool> givingBack { false };
// A give-back is armed (it fires on the event loop's thread).
std::atomic<bool> armed { false };

// The event loop's side: the armed timer and the uses it saw when armed.
struct Pending {
    TimerHandle timer;
    quint64 usesSeen = 0;
};

Pending& pending()
{
    static Pending kept;
    return kept;
}

} // namespace

OpenSslLibrary::OpenSslLibrary()
{
    // Kept loaded for the life of the process, as a linked library is.
    void* handle = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        qFatal("OpenSSL's %s cannot be loaded: %s", libraryName, ::dlerror());
#define ZENTAVO_OPENSSL_RESOLVE(function)                                                                    \
    function = reinterpret_cast<decltype(function)>(::dlsym(handle, #function));                             \
    if (!function)                                                                                           \
        qFatal("OpenSSL's %s has no %s", libraryName, #function);
    ZENTAVO_OPENSSL_FUNCTIONS(ZENTAVO_OPENSSL_RESOLVE)
#undef ZENTAVO_OPENSSL_RESOLVE
    libraryLoaded = true;
}

const OpenSslLibrary& OpenSslLibrary::get()
{
    const OpenSslLibrary& library = loadedOnce();
    noteUse();
    return library;
}

const OpenSslLibrary& OpenSslLibrary::loadedOnce()
{
    static const OpenSslLibrary library;
    return library;
}

OpenSslLibrary::Use::Use()
{
    ++usesHeld;
    noteUse();
}

OpenSslLibrary::Use::~Use()
{
    noteUse();
    --usesHeld;
}

void OpenSslLibrary::giveBackPagesWhenIdle(bool on)
{
    givingBack = on;
    armed = false;
    pending().timer = {};
}

void OpenSslLibrary::noteUse()
{
    uses.fetch_add(1, std::memory_order_relaxed);
    if (!givingBack.load(std::memory_order_relaxed) || armed.exchange(true))
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        armed = false;
    } else if (QThread::currentThread() == application->thread()) {
        arm();
    } else {
        QMetaObject::invokeMethod(
            application, [] { arm(); }, Qt::QueuedConnection);
    }
}

void OpenSslLibrary::arm()
{
    pending().usesSeen = uses.load();
    pending().timer
        = ClockSource::alignedSingleShot(idleMs, 1'000, QCoreApplication::instance(), [] { settle(); });
}

void OpenSslLibrary::settle()
{
    // Used since the last look, or a use goes on: the burst is not over.
    const quint64 seen = uses.load();
    if (usesHeld.load() > 0 || seen != pending().usesSeen) {
        arm();
        return;
    }
    // A use from now on arms the next give-back. One that begins on another thread while
    // the pages go only maps in again what it reads.
    armed = false;
    // A use held around no call has nothing to give back.
    if (!libraryLoaded)
        return;
    static const LoadedLibraryPages pages(reinterpret_cast<const void*>(loadedOnce().EVP_sha256));
    pages.giveBack();
}

bool OpenSslLibrary::loaded()
{
    return libraryLoaded;
}

} // namespace zentavo
