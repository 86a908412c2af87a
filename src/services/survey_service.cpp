#include "services/survey_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider.h"
#include "cloud/transaction.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "services/added_document.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

#include <algorithm>

namespace zentavo {

namespace {

const QString surveyServiceClassName = QStringLiteral("SurveyService");

qint64 createdMs(const Survey& survey)
{
    return survey.createdAt() ? survey.createdAt()->toMillisecondsSinceEpoch() : 0;
}

} // namespace

const QString SurveyService::surveysCollection = QStringLiteral("surveys");
const QString SurveyService::votesCollection = QStringLiteral("survey_votes");

SurveyService::SurveyService(FirestoreProvider& provider, LogService& log, TimeService& time)
    : log_(log)
    , time_(time)
    , surveys_(provider.firestore(), surveysCollection)
    , votes_(provider.firestore(), votesCollection)
{
}

Stream<QList<Survey>> SurveyService::getAllSurveys() const
{
    const QString methodName = QStringLiteral("getAllSurveys");
    const RecordStream::Context context { &log_, surveyServiceClassName, methodName, false };
    const std::optional<Stream<QList<Survey>>> all = RecordStream::live<Survey>(
        surveyServiceClassName + QLatin1Char('.') + methodName, std::optional<Query>(surveys_),
        [](const DocumentSnapshot& document) {
            return Survey::fromDocumentSnapshot(document.id(), document.data());
        },
        context);
    if (!all)
        return {};
    return RecordStream::map<QList<Survey>, QList<Survey>>(
        *all,
        [](QList<Survey> surveys) {
            std::stable_sort(surveys.begin(), surveys.end(),
                [](const Survey& a, const Survey& b) { return createdMs(a) > createdMs(b); });
            return surveys;
        },
        context);
}

Stream<QList<SurveyVote>> SurveyService::votes(
    const QString& methodName, const QString& field, const QString& value) const
{
    return RecordStream::live<SurveyVote>(
        surveyServiceClassName + QLatin1Char('.') + methodName,
        votes_.where(field, QueryOperator::Equal, value),
        [](const DocumentSnapshot& document) {
            return SurveyVote::fromDocumentSnapshot(document.id(), document.data());
        },
        RecordStream::Context { &log_, surveyServiceClassName, methodName, false })
        .value_or(Stream<QList<SurveyVote>>());
}

Stream<QList<SurveyVote>> SurveyService::getAvatarVotes(const QString& avatarId) const
{
    return votes(QStringLiteral("getAvatarVotes"), QStringLiteral("avatarId"), avatarId);
}

Stream<QList<SurveyVote>> SurveyService::getVotesForSurveyStream(const QString& surveyId) const
{
    return votes(QStringLiteral("getVotesForSurveyStream"), QStringLiteral("surveyId"), surveyId);
}

QCoro::Task<Outcome<void>> SurveyService::add(const Survey& survey) const
{
    return ServiceWrites::logged(AddedDocument::outcome(surveys_.add(survey.forRequest(time_.now()))), log_,
        surveyServiceClassName, QStringLiteral("add"));
}

QCoro::Task<Outcome<void>> SurveyService::update(const QString& id, const DocumentMap& fields) const
{
    if (id.isEmpty())
        return ServiceWrites::ready(Outcome<void>::success());
    return ServiceWrites::logged(
        surveys_.doc(id).update(fields), log_, surveyServiceClassName, QStringLiteral("update"));
}

QCoro::Task<Outcome<void>> SurveyService::setEnabled(const QString& id, bool enabled) const
{
    return update(id, DocumentMap { { QStringLiteral("enabled"), enabled } });
}

QCoro::Task<Outcome<void>> SurveyService::remove(QString id) const
{
    if (id.isEmpty())
        co_return Outcome<void>::success();
    QCoro::Task<Outcome<void>> removedPending = ServiceWrites::logged(
        surveys_.doc(id).remove(), log_, surveyServiceClassName, QStringLiteral("delete"));
    const Outcome<void> removed = co_await std::move(removedPending);
    const QString votesMethod = QStringLiteral("delete survey votes");
    QCoro::Task<Outcome<QuerySnapshot>> readPending
        = FirestoreListenerTracker::trackFuture(surveyServiceClassName + QStringLiteral(".delete"),
            votes_.where(QStringLiteral("surveyId"), QueryOperator::Equal, id).get());
    const Outcome<QuerySnapshot> read = co_await std::move(readPending);
    if (!read) {
        log_.error(read.error().message(), ServiceWrites::logInfo(surveyServiceClassName, votesMethod));
        co_return read.error();
    }
    Outcome<void> outcome = removed;
    for (const DocumentSnapshot& document : read.value().documents()) {
        QCoro::Task<Outcome<void>> gonePending = ServiceWrites::logged(
            votes_.doc(document.id()).remove(), log_, surveyServiceClassName, votesMethod);
        const Outcome<void> gone = co_await std::move(gonePending);
        if (!gone && outcome.ok())
            outcome = gone;
    }
    co_return outcome;
}

QCoro::Task<Outcome<bool>> SurveyService::vote(QString surveyId, QString avatarId, QString accountId,
    qint64 optionIndex, std::optional<QString> userEmail) const
{
    if (surveyId.isEmpty() || avatarId.isEmpty() || accountId.isEmpty())
        co_return false;
    const DocumentReference voteRef = votes_.doc(SurveyVote::idFor(surveyId, avatarId));
    const SurveyVote vote(SurveyVote::Fields { .id = voteRef.id(),
        .surveyId = surveyId,
        .avatarId = avatarId,
        .accountId = accountId,
        .optionIndex = optionIndex,
        .userEmail = userEmail });
    const Timestamp now = time_.now();
    // Named before the await: GCC 12 destroys a temporary closure of an awaited call twice.
    const auto voteOnce = [&](Transaction& transaction) -> QCoro::Task<Outcome<bool>> {
        const Outcome<DocumentSnapshot> held = co_await transaction.get(voteRef);
        if (!held)
            co_return held.error();
        // The first answer stands.
        if (held.value().exists())
            co_return false;
        transaction.set(voteRef, vote.forRequest(now));
        co_return true;
    };
    QCoro::Task<Outcome<bool>> running = votes_.database()->runTransaction<bool>(voteOnce);
    const Outcome<bool> written = co_await std::move(running);
    if (!written)
        log_.error(written.error().message(),
            ServiceWrites::logInfo(surveyServiceClassName, QStringLiteral("vote")));
    co_return written;
}

} // namespace zentavo
