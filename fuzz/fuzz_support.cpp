/*
 * Keeps the table of targets by name, filled by static initialisers in the replay build, and gives
 * target bodies their shared input conversions, application object and failure exit.
 */
#include "fuzz/fuzz_target.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <map>
#include <memory>
#include <string>

namespace zentavo::fuzz {

namespace {

std::map<std::string, Target>& targets()
{
    // Built on first call, since registrations run during static initialisation, whose order
    // across source files is not fixed.
    static std::map<std::string, Target> all;
    return all;
}

} // namespace

bool registerTarget(const char* name, Target target)
{
    // A second target of the same name replaces the first.
    targets()[name] = target;
    return true;
}

Target findTarget(const char* name)
{
    const auto found = targets().find(name);
    return found == targets().end() ? nullptr : found->second;
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "zentavo-fuzz";
    static char* argv[] = { name, nullptr };
    // Kept for the whole run: the readers' objects live on its event loop.
    static const auto* app = new QCoreApplication(argc, argv);
    (void)app;
}

QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    // Copies the input, so the result may outlive the fuzzer's buffer.
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString text(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void fail(const char* file, int line, const char* what)
{
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

} // namespace zentavo::fuzz
