#include "foundation/uncaught_error_registry.h"

#include "foundation/exception.h"

#include <cstdio>

namespace zentavo {

namespace {

UncaughtErrorRegistry::Handler& handlerSlot()
{
    static UncaughtErrorRegistry::Handler handler;
    return handler;
}

void writeToStandardError(std::exception_ptr error, const QString& where)
{
    const QByteArray line = (QStringLiteral("Uncaught error in ") + where + QStringLiteral(": ")
        + UncaughtErrorRegistry::describe(error))
                                .toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
}

} // namespace

void UncaughtErrorRegistry::setHandler(Handler handler)
{
    handlerSlot() = std::move(handler);
}

void UncaughtErrorRegistry::report(std::exception_ptr error, const QString& where)
{
    // A copy, so a handler that replaces itself does not destroy the function running.
    const Handler handler = handlerSlot();
    if (!handler) {
        writeToStandardError(error, where);
        return;
    }
    try {
        handler(error, where);
    } catch (...) {
        // The handler is the last stop; what it throws can only be written out.
        writeToStandardError(error, where);
        writeToStandardError(std::current_exception(), QStringLiteral("the uncaught-error handler"));
    }
}

QString UncaughtErrorRegistry::describe(std::exception_ptr error)
{
    if (!error) {
        return QStringLiteral("no error");
    }
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace zentavo
