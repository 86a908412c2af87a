#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>

#include <optional>

namespace zentavo {

// A profile's answer to a survey, stored under surveyId + "_" + avatarId: its first answer stands.
class SurveyVote {
public:
    struct Fields {
        QString id {};
        QString surveyId {};
        QString avatarId {};
        QString accountId {};
        // The chosen option's place in the survey's options.
        qint64 optionIndex = 0;
        std::optional<QString> userEmail {};
        std::optional<Timestamp> createdAt {};

        bool operator==(const Fields&) const = default;
    };

    SurveyVote() = default;
    explicit SurveyVote(Fields fields);

    static QString idFor(const QString& surveyId, const QString& avatarId);

    const QString& id() const { return fields_.id; }
    const QString& surveyId() const { return fields_.surveyId; }
    const QString& avatarId() const { return fields_.avatarId; }
    const QString& accountId() const { return fields_.accountId; }
    qint64 optionIndex() const { return fields_.optionIndex; }
    const std::optional<QString>& userEmail() const { return fields_.userEmail; }
    const std::optional<Timestamp>& createdAt() const { return fields_.createdAt; }

    // Absent values take their defaults; a value of the wrong type throws TypeError.
    static SurveyVote fromDocumentSnapshot(const QString& id, const DocumentMap& data);
    // "createdAt" stamped with `now`.
    DocumentMap forRequest(const Timestamp& now) const;

    bool operator==(const SurveyVote&) const = default;

private:
    Fields fields_;
};

} // namespace zentavo
