#include "foundation/open_ssl_library.h"

#include <QtGlobal>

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
    static const OpenSslLibrary library;
    return library;
}

bool OpenSslLibrary::loaded()
{
    return libraryLoaded;
}

} // namespace zentavo
