/*
 * Turns a date range into a live list of usage reports: ReportRange narrows the root collection by
 * "createdAt", the limit caps it, and RecordStream reads each document into an AccountReport. The
 * collection is fixed at construction, so a change of the selected account has no effect here.
 */
#include "services/account_report_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "foundation/custom_date_range.h"
#include "services/record_stream.h"
#include "services/report_range.h"

namespace zentavo {

AccountReportService::AccountReportService(FirestoreProvider& provider, LogService& log)
    : log_(log)
    , collection_(provider.firestore()->collection(QStringLiteral("account_reports")))
{
}

std::optional<Stream<QList<AccountReport>>> AccountReportService::accountReportTableStream(
    const CustomDateRange& dateRange) const
{
    const QString className = QStringLiteral("AccountReportService");
    const QString methodName = QStringLiteral("accountReportTableStream");
    // The same two names label the stream and its log context, so keep them in step with the
    // method.
    return RecordStream::live<AccountReport>(className + QLatin1Char('.') + methodName,
        ReportRange::within(collection_, QStringLiteral("createdAt"), dateRange).limit(tableLimit),
        [](const DocumentSnapshot& document) {
            return AccountReport::fromDocumentSnapshot(document.id(), document.data());
        },
        { &log_, className, methodName, false });
}

} // namespace zentavo
