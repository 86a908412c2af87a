/*
 * Holds a day's activity counts and converts them from and to their stored form. The two forms
 * differ for completed activities: storage lists their ids, while the object keeps only how many
 * there were, so forRequest has to be given the ids again.
 */
#include "model/daily_summary_activities.h"

#include "foundation/document_cast.h"
#include "foundation/parsing_utils.h"
#include "model/record_reading.h"

namespace zentavo {

DailySummaryActivities::DailySummaryActivities(
    qint64 completed, qint64 created, qint64 opening, qint64 forApproval)
    : completed_(completed)
    , created_(created)
    , opening_(opening)
    , forApproval_(forApproval)
{
}

DailySummaryActivities DailySummaryActivities::fromJson(const DocumentMap& map)
{
    // Three listed ids give a completed count of 3; the elements themselves are not examined.
    return DailySummaryActivities(
        RecordReading::required<DocumentList>(map, QStringLiteral("completed")).size(),
        ParsingUtils::parseInt(map, QStringLiteral("created")),
        ParsingUtils::parseInt(map, QStringLiteral("opening")),
        ParsingUtils::parseInt(map, QStringLiteral("forApproval")));
}

DocumentMap DailySummaryActivities::forRequest(const QStringList& completedIds) const
{
    // Q_ASSERT does nothing in builds with QT_NO_DEBUG, so callers must keep the numbers equal
    // themselves.
    Q_ASSERT(completedIds.size() == completed_);
    return DocumentMap { { QStringLiteral("completed"), toDocumentValue(completedIds) },
        { QStringLiteral("created"), created_ }, { QStringLiteral("opening"), opening_ },
        { QStringLiteral("forApproval"), forApproval_ } };
}

QString DailySummaryActivities::toString() const
{
    return QStringLiteral("DailySummaryActivities{completed: %1, created: %2, opening: %3, forApproval: %4}")
        .arg(completed_)
        .arg(created_)
        .arg(opening_)
        .arg(forApproval_);
}

} // namespace zentavo
