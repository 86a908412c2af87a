#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace zentavo {

class LogService;

// Where errors nobody handled end up. Two hooks catch them: the framework hook takes what
// the UI toolkit reports (critical and fatal Qt messages, exceptions thrown out of timer
// actions, slots and listeners started by the event loop) and the platform hook takes what
// would end the process (the terminate handler). Both drop the errors that are part of
// ordinary operation: the store's and the stand-ins' "permission-denied", "not-found" and
// "unauthorized" (the log service's own rule signs the user out on a permission error),
// and the HTTP client's connection failure. Everything else goes to the report function,
// which writes it to the log service: nothing personal leaves the machine. A "local" build
// reports nothing.
class ErrorHooks {
public:
    enum class Hook { Framework, Platform };

    // What the hooks know of one error.
    struct Details {
        // The code of an error value or of a message starting "[<service>/<code>]".
        std::optional<QString> code;
        QString text;
    };

    using Report = std::function<void(Hook hook, const QString& text)>;

    static inline const QString reportPrefix = QStringLiteral("Uncaught error: ");

    static Details describe(std::exception_ptr error);
    static Details describe(const QString& message);
    // Whether an error of ordinary operation: dropped by both hooks.
    static bool isDropped(const Details& details);
    // Whether the hook hands the error on, given whether reporting is enabled.
    static bool shouldReport(Hook hook, const Details& details, bool reportingEnabled);

    // Installs the Qt message handler, the uncaught-error handler and the terminate handler.
    // Without a report function the errors are written to `log` at error level.
    static void install(LogService& log, bool reportingEnabled, Report report = {});
    // Restores Qt's message handler, the registry's default and the previous terminate
    // handler.
    static void uninstall();

    // Runs one error through a hook as the installed handlers do (for the handlers and tests).
    static void handle(Hook hook, const Details& details);
};

} // namespace zentavo
