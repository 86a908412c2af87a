#include "model/report_vote.h"

#include "model/record_reading.h"

namespace zentavo {

using RecordReading::optionalOf;

ReportVote::ReportVote(Fields fields)
    : fields_(std::move(fields))
{
}

QString ReportVote::idFor(const QString& issueId, const QString& accountId)
{
    return issueId + QLatin1Char('_') + accountId;
}

ReportVote ReportVote::fromDocumentSnapshot(const QString& id, const DocumentMap& data)
{
    return ReportVote(Fields {
        .id = id,
        .issueId = optionalOf<QString>(data, QStringLiteral("issueId")).value_or(QString()),
        .accountId = optionalOf<QString>(data, QStringLiteral("accountId")).value_or(QString()),
        .released = optionalOf<bool>(data, QStringLiteral("released")).value_or(false),
        .userEmail = optionalOf<QString>(data, QStringLiteral("userEmail")).value_or(QString()),
    });
}

DocumentMap ReportVote::forRequest(const Timestamp& now) const
{
    return DocumentMap {
        { QStringLiteral("issueId"), fields_.issueId },
        { QStringLiteral("accountId"), fields_.accountId },
        { QStringLiteral("createdAt"), now },
        { QStringLiteral("released"), fields_.released },
        { QStringLiteral("userEmail"), fields_.userEmail },
    };
}

} // namespace zentavo
