#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace zentavo {

// Where errors go that nobody above could take: timer actions, slots and listener passes
// started by the event loop catch them and report them here. The app shell installs the
// handler; until then a report is written to standard error.
class UncaughtErrorRegistry {
public:
    using Handler = std::function<void(std::exception_ptr, const QString& where)>;

    // An empty handler restores writing to standard error.
    static void setHandler(Handler handler);
    static void report(std::exception_ptr error, const QString& where);

    // Runs f and reports anything it throws.
    template <class F> static void guard(const QString& where, F&& f)
    {
        try {
            std::forward<F>(f)();
        } catch (...) {
            report(std::current_exception(), where);
        }
    }

    // The message of an error: the program's exceptions' message, what() of others.
    static QString describe(std::exception_ptr error);
};

} // namespace zentavo
