/*
 * Streams the selected account's daily summaries for a date range, turning each document into a
 * DailySummary from its id and data.
 */
#include "services/daily_summary_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "foundation/custom_date_range.h"
#include "services/record_stream.h"
#include "services/report_range.h"

namespace zentavo {

DailySummaryService::DailySummaryService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log)
    : log_(log)
    , collection_(provider.firestore(), ids, QStringLiteral("dailysummary"))
{
}

std::optional<Stream<QList<DailySummary>>> DailySummaryService::dailySummaryTableStream(
    const CustomDateRange& dateRange, int limit) const
{
    // The query below dereferences the current collection, so the missing account has to be caught
    // first.
    if (!collection_.current()) {
        return std::nullopt;
    }
    const QString className = QStringLiteral("DailySummaryService");
    const QString methodName = QStringLiteral("dailySummaryTableStream");
    // The range is applied to the "date" field before the limit, so the limit counts only
    // summaries inside the range.
    return RecordStream::live<DailySummary>(className + QLatin1Char('.') + methodName,
        ReportRange::within(*collection_.current(), QStringLiteral("date"), dateRange).limit(limit),
        [](const DocumentSnapshot& document) {
            return DailySummary::fromDocumentSnapshot(document.id(), document.data());
        },
        { &log_, className, methodName, false });
}

} // namespace zentavo
