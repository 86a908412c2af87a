#include "model/survey_vote.h"

#include "model/record_reading.h"

namespace zentavo {

using RecordReading::optionalOf;

SurveyVote::SurveyVote(Fields fields)
    : fields_(std::move(fields))
{
}

QString SurveyVote::idFor(const QString& surveyId, const QString& avatarId)
{
    return surveyId + QLatin1Char('_') + avatarId;
}

SurveyVote SurveyVote::fromDocumentSnapshot(const QString& id, const DocumentMap& data)
{
    return SurveyVote(Fields {
        .id = id,
        .surveyId = optionalOf<QString>(data, QStringLiteral("surveyId")).value_or(QString()),
        .avatarId = optionalOf<QString>(data, QStringLiteral("avatarId")).value_or(QString()),
        .accountId = optionalOf<QString>(data, QStringLiteral("accountId")).value_or(QString()),
        .optionIndex = optionalOf<qint64>(data, QStringLiteral("optionIndex")).value_or(0),
        .userEmail = optionalOf<QString>(data, QStringLiteral("userEmail")),
        .createdAt = optionalOf<Timestamp>(data, QStringLiteral("createdAt")),
    });
}

DocumentMap SurveyVote::forRequest(const Timestamp& now) const
{
    return DocumentMap {
        { QStringLiteral("surveyId"), fields_.surveyId },
        { QStringLiteral("avatarId"), fields_.avatarId },
        { QStringLiteral("accountId"), fields_.accountId },
        { QStringLiteral("optionIndex"), fields_.optionIndex },
        { QStringLiteral("userEmail"),
            fields_.userEmail ? DocumentValue(*fields_.userEmail) : DocumentValue() },
        { QStringLiteral("createdAt"), now },
    };
}

} // namespace zentavo
