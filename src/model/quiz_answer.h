#pragma once

#include "foundation/timestamp.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// A child's answer to one quiz question while a quiz is played; kept in memory only.
class QuizAnswer {
public:
    QuizAnswer(std::optional<QString> id, QString questionId, QStringList answers,
        std::optional<bool> correct, Timestamp createdAt);

    // No answer yet and no verdict; a missing question id reads "".
    static QuizAnswer newInstance(const std::optional<QString>& questionId, const Timestamp& createdAt);

    // Only the verdict can change; none keeps the present one.
    QuizAnswer copyWith(std::optional<bool> correct) const;

    // Never set while playing.
    const std::optional<QString>& id() const { return id_; }
    const QString& questionId() const { return questionId_; }
    const QStringList& answers() const { return answers_; }
    // None until the answer is judged.
    const std::optional<bool>& correct() const { return correct_; }
    const Timestamp& createdAt() const { return createdAt_; }

    bool operator==(const QuizAnswer& other) const = default;

private:
    std::optional<QString> id_;
    QString questionId_;
    QStringList answers_;
    std::optional<bool> correct_;
    Timestamp createdAt_;
};

} // namespace zentavo
