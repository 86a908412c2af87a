#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/survey.h"
#include "model/survey_vote.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace zentavo {

class FirestoreProvider;
class LogService;
class TimeService;

// Surveys for every family ("surveys") and one answer per profile and survey ("survey_votes").
// Every write hands back its pending outcome and logs a failure.
class SurveyService {
public:
    static const QString surveysCollection;
    static const QString votesCollection;

    SurveyService(FirestoreProvider& provider, LogService& log, TimeService& time);

    // Every survey, newest first; one without a creation time last. An unreadable survey is
    // left out and logged.
    Stream<QList<Survey>> getAllSurveys() const;
    Stream<QList<SurveyVote>> getAvatarVotes(const QString& avatarId) const;
    Stream<QList<SurveyVote>> getVotesForSurveyStream(const QString& surveyId) const;

    [[nodiscard]] QCoro::Task<Outcome<void>> add(const Survey& survey) const;
    // Nothing for an empty id.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const QString& id, const DocumentMap& fields) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> setEnabled(const QString& id, bool enabled) const;
    // The survey and then its votes; nothing for an empty id.
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(QString id) const;
    // In one store transaction, writes the vote only when the profile has none for the survey.
    // Gives whether it was written; false without a survey, profile or account id.
    [[nodiscard]] QCoro::Task<Outcome<bool>> vote(QString surveyId, QString avatarId, QString accountId,
        qint64 optionIndex, std::optional<QString> userEmail) const;

private:
    Stream<QList<SurveyVote>> votes(
        const QString& methodName, const QString& field, const QString& value) const;

    LogService& log_;
    TimeService& time_;
    CollectionReference surveys_;
    CollectionReference votes_;
};

} // namespace zentavo
