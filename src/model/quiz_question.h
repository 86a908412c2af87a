#pragma once

#include "foundation/document_map.h"
#include "foundation/enum_traits.h"
#include "foundation/timestamp.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zentavo {

enum class QuizQuestionType { INFORMATION, SELECT_ONE, SELECT_MULTIPLE, INPUT_TEXT };
enum class QuizDifficulty { EASY, MEDIUM, HARD };
// Who plays a question: everybody, the community's proposals awaiting staff, one family.
enum class QuizPublishOption { ACCOUNT, COMMUNITY, PUBLIC };

template <> struct EnumTraits<QuizQuestionType> {
    static constexpr std::string_view typeName = "QuizQuestionType";
    static constexpr std::array<std::string_view, 4> names { "INFORMATION", "SELECT_ONE", "SELECT_MULTIPLE",
        "INPUT_TEXT" };
};
template <> struct EnumTraits<QuizDifficulty> {
    static constexpr std::string_view typeName = "QuizDifficulty";
    static constexpr std::array<std::string_view, 3> names { "EASY", "MEDIUM", "HARD" };
};
template <> struct EnumTraits<QuizPublishOption> {
    static constexpr std::string_view typeName = "QuizPublishOption";
    static constexpr std::array<std::string_view, 3> names { "ACCOUNT", "COMMUNITY", "PUBLIC" };
};

namespace QuestionTypeExtension {
// The value named exactly so; INFORMATION for anything else.
QuizQuestionType from(const QString& text);
QString title(QuizQuestionType type);
} // namespace QuestionTypeExtension

namespace QuizDifficultyExtension {
// The value named exactly so; EASY for anything else.
QuizDifficulty from(const QString& text);
QString title(QuizDifficulty difficulty);
} // namespace QuizDifficultyExtension

// One question of the shared quiz bank.
class QuizQuestion {
public:
    struct Fields {
        std::optional<QString> id {};
        QStringList publishedTo {};
        QString questionText {};
        QuizQuestionType questionType = QuizQuestionType::INFORMATION;
        QStringList answersOptions {};
        QStringList correctAnswers {};
        QList<qint64> kidAge {};
        QuizDifficulty difficulty = QuizDifficulty::MEDIUM;
        std::optional<QString> mediaFile {};
        Timestamp createdAt {};
        // The sampling keys {"0": id, "1": id}.
        std::optional<QHash<QString, QString>> random {};

        bool operator==(const Fields&) const = default;
    };

    struct Changes {
        // Gives the new id, possibly none: a copy without an id is stored as a new question.
        std::function<std::optional<QString>()> id {};
        std::optional<QStringList> publishedTo {};
        std::optional<QString> questionText {};
        std::optional<QuizQuestionType> questionType {};
        std::optional<QStringList> answersOptions {};
        std::optional<QStringList> correctAnswers {};
        std::optional<QList<qint64>> kidAge {};
        std::optional<QuizDifficulty> difficulty {};
        std::optional<QString> mediaFile {};
        std::optional<Timestamp> createdAt {};
        std::optional<QHash<QString, QString>> random {};
    };

    QuizQuestion() = default;
    explicit QuizQuestion(Fields fields);

    // A new public question for ages 7 to 10 of medium difficulty.
    static QuizQuestion newInstance(const Timestamp& createdAt);

    const Fields& fields() const { return fields_; }
    const std::optional<QString>& id() const { return fields_.id; }
    const std::optional<QHash<QString, QString>>& random() const { return fields_.random; }
    bool isCommunityPendingReview() const;

    // Fails (TypeError) without one of the required fields or on a value of the wrong type.
    static QuizQuestion fromDocumentSnapshot(const QString& id, const DocumentMap& data);
    // Every field but the id.
    DocumentMap forRequest() const;
    QuizQuestion copyWith(const Changes& changes) const;

    bool operator==(const QuizQuestion&) const = default;

private:
    Fields fields_;
};

} // namespace zentavo
