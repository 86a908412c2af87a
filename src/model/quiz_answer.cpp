/*
 * Creates unanswered quiz answers and copies them with a verdict, leaving the original as it was.
 */
#include "model/quiz_answer.h"

namespace zentavo {

QuizAnswer::QuizAnswer(std::optional<QString> id, QString questionId, QStringList answers,
    std::optional<bool> correct, Timestamp createdAt)
    : id_(std::move(id))
    , questionId_(std::move(questionId))
    , answers_(std::move(answers))
    , correct_(correct)
    , createdAt_(createdAt)
{
}

QuizAnswer QuizAnswer::newInstance(const std::optional<QString>& questionId, const Timestamp& createdAt)
{
    return QuizAnswer(std::nullopt, questionId.value_or(QString()), {}, std::nullopt, createdAt);
}

QuizAnswer QuizAnswer::copyWith(std::optional<bool> correct) const
{
    QuizAnswer copy = *this;
    // Tests presence, not the verdict itself: false replaces true, while none cannot take a
    // verdict back.
    if (correct)
        copy.correct_ = correct;
    return copy;
}

} // namespace zentavo
