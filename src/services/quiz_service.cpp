/*
 * Reads and writes quiz questions in one Firestore collection, as a live list, a random sample or
 * a lookup by ids. Sampling rests on the writes: save stores two random keys with a question, and
 * sampleAround orders by one of them to find neighbours of a random point. The live list skips a
 * question that does not read, while the one-time reads fail as a whole. The one-time reads and
 * the live list are registered with the listener tracker under the class and a method name.
 */
#include "services/quiz_service.h"

#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider.h"
#include "foundation/log_service.h"
#include "model/record_reading.h"
#include "services/added_document.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <exception>
#include <random>
#include <vector>

namespace zentavo {

namespace {

const QString quizServiceClassName = QStringLiteral("QuizService");

// May throw on a document that does not read; the one-time reads catch that around their loops,
// and RecordStream catches it for each document.
QuizQuestion readQuestion(const DocumentSnapshot& document)
{
    return QuizQuestion::fromDocumentSnapshot(document.id(), document.data());
}

DocumentList quizTextValues(const QStringList& audiences)
{
    DocumentList values;
    for (const QString& audience : audiences)
        values.append(audience);
    return values;
}

} // namespace

const QString QuizService::collectionName = QStringLiteral("quizzes_questions");

QuizService::QuizService(FirestoreProvider& provider, LogService& log)
    : log_(log)
    , questions_(provider.firestore(), collectionName)
{
}

// RecordStream::live gives nothing when the query could not be built, and a default stream then
// takes its place, so the caller has no optional to test. The final false lets a failed query
// reach the listener as an error.
Stream<QList<QuizQuestion>> QuizService::quizzesQuestionsStream(const QStringList& audiences) const
{
    const QString methodName = QStringLiteral("quizzesQuestionsStream");
    return RecordStream::live<QuizQuestion>(quizServiceClassName + QLatin1Char('.') + methodName,
        questions_
            .where(QStringLiteral("publishedTo"), QueryOperator::ArrayContainsAny, quizTextValues(audiences))
            .orderBy(QStringLiteral("createdAt"), true),
        readQuestion, RecordStream::Context { &log_, quizServiceClassName, methodName, false })
        .value_or(Stream<QList<QuizQuestion>>());
}

// The pivot is a freshly generated document id, the same kind of value that save stores as a key,
// so the two compare evenly; no document is written for it. The index is 0 or 1, matching the keys
// "0" and "1".
QCoro::Task<Outcome<QList<QuizQuestion>>> QuizService::getRandomQuestions(
    int count, QStringList audiences) const
{
    return sampleAround(
        count, std::move(audiences), questions_.doc().id(), QRandomGenerator::global()->bounded(2));
}

// Takes up to `count` neighbours on each side of the pivot, so one side can fill in when the other
// runs short near an end of the order. With count 2, pivot "e" and keys b, d, f, h, the queries
// give d, b and f, h, and two of those four are returned. A question without the chosen key
// matches neither query.
QCoro::Task<Outcome<QList<QuizQuestion>>> QuizService::sampleAround(
    int count, QStringList audiences, QString pivot, int keyIndex) const
{
    const QString field = QStringLiteral("random.") + QString::number(keyIndex);
    const Query pool = questions_.where(
        QStringLiteral("publishedTo"), QueryOperator::ArrayContainsAny, quizTextValues(audiences));
    const QString trackerName = quizServiceClassName + QStringLiteral(".getQuestions");
    // Both queries start before either is awaited.
    QCoro::Task<Outcome<QuerySnapshot>> below = FirestoreListenerTracker::trackFuture(trackerName,
        pool.where(field, QueryOperator::LessOrEqual, pivot).orderBy(field, true).limit(count).get());
    QCoro::Task<Outcome<QuerySnapshot>> above = FirestoreListenerTracker::trackFuture(trackerName,
        pool.where(field, QueryOperator::GreaterOrEqual, pivot).orderBy(field).limit(count).get());
    // Both results are collected before either is judged; when both queries failed, the error of
    // the lower one is returned.
    const Outcome<QuerySnapshot> lower = co_await std::move(below);
    const Outcome<QuerySnapshot> upper = co_await std::move(above);
    if (!lower)
        co_return lower.error();
    if (!upper)
        co_return upper.error();
    QList<QuizQuestion> found;
    QSet<QString> seen;
    try {
        for (const QuerySnapshot* snapshot : { &lower.value(), &upper.value() }) {
            for (const DocumentSnapshot& document : snapshot->documents()) {
                // A question whose key is the pivot itself comes back from both queries.
                if (seen.contains(document.id()))
                    continue;
                seen.insert(document.id());
                found.append(readQuestion(document));
            }
        }
    } catch (const std::exception& e) {
        co_return Error(QStringLiteral("data-loss"), RecordReading::failureText(e));
    }
    // Shuffling must come before the cut: the lower side was appended first and would otherwise
    // fill the result by itself.
    std::shuffle(found.begin(), found.end(), std::mt19937(QRandomGenerator::global()->generate()));
    co_return found.mid(0, count);
}

QCoro::Task<Outcome<QList<QuizQuestion>>> QuizService::questionsByIds(QStringList ids) const
{
    // The first occurrence of each id stays, which fixes its place in the result. Empty ids go
    // too, since a null QString equals an empty one. If nothing is left, no query is sent and the
    // result is an empty list.
    ids.removeDuplicates();
    ids.removeAll(QString());
    const QString trackerName = quizServiceClassName + QStringLiteral(".questionsByIds");
    // The store takes at most this many ids in one query; every slice is asked at once.
    constexpr qsizetype sliceSize = 30;
    std::vector<QCoro::Task<Outcome<QuerySnapshot>>> reads;
    // For 65 ids the slices start at 0, 30 and 60 and hold 30, 30 and 5 ids.
    for (qsizetype start = 0; start < ids.size(); start += sliceSize) {
        reads.push_back(FirestoreListenerTracker::trackFuture(trackerName,
            questions_
                .whereDocumentId(QueryOperator::In, DocumentValue(quizTextValues(ids.mid(start, sliceSize))))
                .get()));
    }
    // Keyed by id because the documents do not come back in the order asked for; the list is put
    // in order at the end.
    QHash<QString, QuizQuestion> found;
    std::optional<Error> failure;
    for (QCoro::Task<Outcome<QuerySnapshot>>& read : reads) {
        const Outcome<QuerySnapshot> snapshot = co_await std::move(read);
        if (!snapshot.ok()) {
            // The loop goes on after a failure so that every started read is still awaited; with
            // several failures the last one is logged and returned.
            failure = snapshot.error();
            continue;
        }
        try {
            for (const DocumentSnapshot& document : snapshot.value().documents())
                found.insert(document.id(), readQuestion(document));
        } catch (const std::exception& e) {
            failure = Error(QStringLiteral("data-loss"), RecordReading::failureText(e));
        }
    }
    if (failure) {
        log_.error(failure->message(),
            ServiceWrites::logInfo(quizServiceClassName, QStringLiteral("questionsByIds")));
        co_return *failure;
    }
    QList<QuizQuestion> ordered;
    for (const QString& id : ids) {
        const auto question = found.constFind(id);
        if (question != found.constEnd())
            ordered.append(*question);
    }
    co_return ordered;
}

// This is a plain function returning a task, not a coroutine, so `question` is read before the
// call returns and need not outlive it.
QCoro::Task<Outcome<void>> QuizService::save(const QuizQuestion& question) const
{
    QuizQuestion saved = question;
    // Existing keys are kept, so editing a question does not move it in the sampling orders. The
    // two new keys are drawn separately, giving the question unrelated places in the two orders.
    if (!saved.random()) {
        saved = saved.copyWith(QuizQuestion::Changes {
            .random = QHash<QString, QString> { { QStringLiteral("0"), questions_.doc().id() },
                { QStringLiteral("1"), questions_.doc().id() } } });
    }
    if (!saved.id())
        return ServiceWrites::logged(AddedDocument::outcome(questions_.add(saved.forRequest())), log_,
            quizServiceClassName, QStringLiteral("save"));
    // set replaces the whole stored document, so `saved` has to carry every field that should
    // remain.
    return ServiceWrites::logged(questions_.doc(*saved.id()).set(saved.forRequest()), log_,
        quizServiceClassName, QStringLiteral("save"));
}

QCoro::Task<Outcome<void>> QuizService::remove(const QuizQuestion& question) const
{
    // A question without an id has no document to delete, so this succeeds at once without asking
    // the store.
    if (!question.id())
        return ServiceWrites::ready(Outcome<void>::success());
    return ServiceWrites::logged(
        questions_.doc(*question.id()).remove(), log_, quizServiceClassName, QStringLiteral("delete"));
}

} // namespace zentavo
