#pragma once

#include "cloud/collection_reference.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/quiz_question.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

namespace zentavo {

class FirestoreProvider;
class LogService;

// The shared quiz bank ("quizzes_questions"): live lists by audience, random samples, writes.
// Only staff write the bank; the store's access rules refuse anyone else and the refusal comes
// back as the write's outcome.
class QuizService {
public:
    static const QString collectionName;

    QuizService(FirestoreProvider& provider, LogService& log);

    // The questions published to any of the audiences, newest first. An unreadable question is
    // left out and logged.
    Stream<QList<QuizQuestion>> quizzesQuestionsStream(const QStringList& audiences) const;
    // At most `count` questions closest to a random point on one of the two sampling orders,
    // each once, in random order. A failed query or an unreadable question fails the sample.
    [[nodiscard]] QCoro::Task<Outcome<QList<QuizQuestion>>> getRandomQuestions(
        int count, QStringList audiences) const;
    // The sample around a given point of the order "random.<keyIndex>".
    [[nodiscard]] QCoro::Task<Outcome<QList<QuizQuestion>>> sampleAround(
        int count, QStringList audiences, QString pivot, int keyIndex) const;
    // The questions of those ids that are stored, in the order of the ids (each once), read once
    // (tracked as "QuizService.questionsByIds"). A failed read or an unreadable question fails it.
    [[nodiscard]] QCoro::Task<Outcome<QList<QuizQuestion>>> questionsByIds(QStringList ids) const;
    // Gives a question without sampling keys two fresh ones, then writes it at its id or under
    // a new one.
    [[nodiscard]] QCoro::Task<Outcome<void>> save(const QuizQuestion& question) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QuizQuestion& question) const;

private:
    LogService& log_;
    CollectionReference questions_;
};

} // namespace zentavo
