/*
 * Catches errors that nobody handled and passes them through one common filter to a report
 * function or the log. Three sources feed it: Qt's message handler, the uncaught-error registry
 * and the terminate handler. Each turns its error into a code and a text with describe and calls
 * handle, which drops ordinary errors, prints when reporting is off and otherwise reports. All of
 * them share one static state, which install fills and uninstall resets, so one installation is in
 * force at a time.
 */
#include "app/error_hooks.h"

#include "cloud/http_error_codes.h"
#include "cloud/store_error.h"
#include "foundation/error.h"
#include "foundation/exception.h"
#include "foundation/log_service.h"
#include "foundation/uncaught_error_registry.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <cstdio>

namespace zentavo {

namespace {

// The state of the current installation. It is reached through a function because the message and
// terminate handlers are plain function pointers and cannot carry any data of their own.
struct Installed {
    // Not owned: the log service must outlive the installation, so uninstall has to run before it
    // is destroyed.
    LogService* log = nullptr;
    bool reportingEnabled = false;
    ErrorHooks::Report report;
    // The handlers found at install time, kept so that they can be called on and put back later.
    QtMessageHandler previousMessages = nullptr;
    std::terminate_handler previousTerminate = nullptr;
    bool active = false;
    // A report that fails and reports again must not loop.
    bool reporting = false;
};

Installed& installed()
{
    // A function-local static is made on first use, so a message that arrives early still finds a
    // valid, inactive state.
    static Installed state;
    return state;
}

const QStringList& droppedCodes()
{
    // Compared as whole codes and with regard to case, so a longer code that merely contains one
    // of these is not dropped.
    static const QStringList codes { QString::fromLatin1(StoreErrorCode::permissionDenied),
        QString::fromLatin1(StoreErrorCode::notFound), QStringLiteral("unauthorized"),
        http_error::unavailable };
    return codes;
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Installed& state = installed();
    // The message is passed on first, so installing the hooks does not silence the normal output.
    // Warnings and debug messages stop there.
    if (state.previousMessages)
        state.previousMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // Has to be done before returning: Qt ends the process after the handler of a fatal message
    // returns.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        ErrorHooks::handle(ErrorHooks::Hook::Framework, ErrorHooks::describe(message));
}

void onTerminate()
{
    Installed& state = installed();
    // terminate can also be called with no exception in flight; current_exception is then null and
    // there is nothing to describe.
    if (std::exception_ptr error = std::current_exception())
        ErrorHooks::handle(ErrorHooks::Hook::Platform, ErrorHooks::describe(error));
    if (state.previousTerminate)
        state.previousTerminate();
    // A terminate handler must not return, so this ends the process if there was no previous
    // handler or if that one came back.
    std::abort();
}

} // namespace

ErrorHooks::Details ErrorHooks::describe(const QString& message)
{
    // "[cloud_firestore/not-found] No document" gives the code "not-found". The prefix must open
    // the message, and the code may hold only small letters and hyphens, so "[auth/E42]" gives no
    // code.
    static const QRegularExpression prefix(QStringLiteral("^\\[[A-Za-z_]+/([a-z-]+)\\]"));
    Details details { std::nullopt, message };
    const QRegularExpressionMatch match = prefix.match(message);
    if (match.hasMatch())
        details.code = match.captured(1);
    // The text keeps its prefix, so a report shows the full message.
    return details;
}

ErrorHooks::Details ErrorHooks::describe(std::exception_ptr error)
{
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. The handlers are tried
        // from top to bottom, so the program's own types stand before the general ones.
        std::rethrow_exception(error);
    } catch (const Error& e) {
        // An Error brings its own code, so its text is not searched for a prefix as the messages
        // below are.
        return Details { e.code(), e.toString() };
    } catch (const Exception& e) {
        return describe(e.message());
    } catch (const std::exception& e) {
        return describe(QString::fromUtf8(e.what()));
    } catch (...) {
        return Details { std::nullopt, QStringLiteral("unknown error") };
    }
}

bool ErrorHooks::isDropped(const Details& details)
{
    // An error without a code is never dropped.
    return details.code && droppedCodes().contains(*details.code);
}

bool ErrorHooks::shouldReport(Hook, const Details& details, bool reportingEnabled)
{
    return reportingEnabled && !isDropped(details);
}

void ErrorHooks::install(LogService& log, bool reportingEnabled, Report report)
{
    Installed& state = installed();
    // Installing twice without this would save our own handler as the previous one, and onMessage
    // would then call itself without end.
    if (state.active)
        uninstall();
    state.log = &log;
    state.reportingEnabled = reportingEnabled;
    state.report = std::move(report);
    // Set before the handlers go in, so that an error arriving straight away is not ignored by
    // handle.
    state.active = true;
    state.previousMessages = qInstallMessageHandler(onMessage);
    state.previousTerminate = std::set_terminate(onTerminate);
    UncaughtErrorRegistry::setHandler(
        [](std::exception_ptr error, const QString&) { handle(Hook::Framework, describe(error)); });
}

void ErrorHooks::uninstall()
{
    Installed& state = installed();
    if (!state.active)
        return;
    // The handlers are put back before the state is reset, because the reset forgets which ones
    // they were.
    qInstallMessageHandler(state.previousMessages);
    std::set_terminate(state.previousTerminate);
    UncaughtErrorRegistry::setHandler({});
    state = Installed {};
}

void ErrorHooks::handle(Hook hook, const Details& details)
{
    Installed& state = installed();
    // The reporting flag also covers the log service: if writing the report raises a critical Qt
    // message, onMessage comes back here and stops. Ordinary errors leave at this point too, so
    // they are not printed in a local build either.
    if (!state.active || state.reporting || isDropped(details))
        return;
    if (!shouldReport(hook, details, state.reportingEnabled)) {
        // A local build keeps the error on the console for its developer.
        std::fprintf(stderr, "Error: %s\n", details.text.toLocal8Bit().constData());
        return;
    }
    state.reporting = true;
    // A given report function replaces the log entry and gets the bare text. The prefix and the
    // hook's name are added only on the way to the log.
    if (state.report)
        state.report(hook, details.text);
    else if (state.log)
        state.log->error(reportPrefix + details.text,
            DocumentMap { { QStringLiteral("hook"),
                hook == Hook::Framework ? QStringLiteral("framework") : QStringLiteral("platform") } });
    state.reporting = false;
}

} // namespace zentavo
