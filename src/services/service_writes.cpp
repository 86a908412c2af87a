/*
 * Gives store writes a common way to log failures and to refuse work without an account.
 */
#include "services/service_writes.h"

#include "cloud/store_error.h"
#include "foundation/log_service.h"

namespace zentavo {

// The names are taken by value because they are used after the wait, when the caller's strings may
// be gone. The log is a reference and must outlive the pending write.
QCoro::Task<Outcome<void>> ServiceWrites::logged(
    QCoro::Task<Outcome<void>> write, LogService& log, QString className, QString methodName)
{
    Outcome<void> outcome = co_await std::move(write);
    if (!outcome.ok()) {
        log.error(outcome.error().message(), logInfo(className, methodName));
    }
    co_return outcome;
}

QCoro::Task<Outcome<void>> ServiceWrites::ready(Outcome<void> outcome)
{
    co_return outcome;
}

Error ServiceWrites::noAccount()
{
    return StoreError::make(
        QString::fromLatin1(StoreErrorCode::failedPrecondition), QStringLiteral("No account is selected"));
}

DocumentMap ServiceWrites::logInfo(const QString& className, const QString& methodName)
{
    return DocumentMap { { QStringLiteral("methodName"), methodName },
        { QStringLiteral("className"), className } };
}

} // namespace zentavo
