/*
 * Brings the application back to a blank state between UI tests by awaiting three stages in turn:
 * local preferences, sign-out, then the backend call. The stages share nothing but the console
 * callback, and they report trouble in different ways: a false result, an exception or a failed
 * outcome. run() hands no result to its caller, so each of these becomes a console line.
 */
#include "ui/automation/automation_reset.h"

#include "cloud/function_client.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/exception.h"
#include "hub/global_data_holder.h"

#include <exception>

namespace zentavo {

namespace {

QString resetFailure(const std::exception& e)
{
    // The project's own exceptions carry their text in message(); the what() of others is read as
    // UTF-8.
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

} // namespace

AutomationReset::AutomationReset(Dependencies dependencies)
    : d_(std::move(dependencies))
{
}

void AutomationReset::print(const QString& line) const
{
    // The console is optional, and calling an empty std::function would throw
    // std::bad_function_call; without one the line is dropped.
    if (d_.console)
        d_.console(line);
}

QCoro::Task<void> AutomationReset::run(std::optional<QString> suiteName)
{
    // The word "null" is for the printed line; the request body further down sends a real null for
    // a missing name.
    const QString suite = suiteName.value_or(QStringLiteral("null"));
    print(QStringLiteral(">>>>> Reset. Suite Name: ") + suite);
    const QString errorPrefix = QStringLiteral("Some error in reset: ");
    try {
        QCoro::Task<bool> clearing = d_.preferences.automationClear();
        // A false result is a failure without an exception, so the catch below would not see it.
        if (!co_await std::move(clearing))
            print(errorPrefix + QStringLiteral("the preferences could not be written"));
    } catch (const std::exception& e) {
        print(errorPrefix + resetFailure(e));
    }
    try {
        QCoro::Task<void> signingOut = d_.holder.signOut();
        co_await std::move(signingOut);
    } catch (const std::exception& e) {
        print(errorPrefix + resetFailure(e));
    }
    try {
        const DocumentMap body { { QStringLiteral("suite"),
            suiteName ? DocumentValue(*suiteName) : DocumentValue() } };
        QCoro::Task<Outcome<HttpReply>> calling
            = d_.functions.callPlain(functionName, body, callTimeoutMs, FunctionClient::Bearer::None);
        const Outcome<HttpReply> called = co_await std::move(calling);
        if (!called.ok())
            print(errorPrefix + called.error().toString());
    } catch (const std::exception& e) {
        print(errorPrefix + resetFailure(e));
    }
}

} // namespace zentavo
