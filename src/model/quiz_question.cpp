/*
 * Reads quiz questions from documents, writes them back, makes edited copies and gives the titles
 * of types and difficulties. Both enumerations are stored by name, and an unknown name falls back
 * to a default instead of failing. Other problems are not absorbed: an exception raised while
 * reading a value leaves fromDocumentSnapshot(), which has no placeholder as Profile does. The id
 * travels outside the document, so it comes in as an argument and forRequest() leaves it out.
 */
#include "model/quiz_question.h"

#include "foundation/document_cast.h"
#include "foundation/loc_key.h"
#include "model/record_reading.h"

namespace zentavo {

using RecordReading::optionalOf;
using RecordReading::required;

namespace {

// The quiz enumerations compare names exactly.
template <class E> E byExactName(const QString& text, E fallback)
{
    // Case counts: "easy" does not match EASY and gives the fallback.
    return findEnum<E>([&text](E value) { return valueName(value) == text; }).value_or(fallback);
}

} // namespace

namespace QuestionTypeExtension {

QuizQuestionType from(const QString& text)
{
    return byExactName(text, QuizQuestionType::INFORMATION);
}

QString title(QuizQuestionType type)
{
    // Looked up by the type's position in its enumeration, so the order here must follow the order
    // there; a type added or moved needs the same change in this list, or titles shift or the
    // index runs past the end.
    static const QStringList keys { QStringLiteral("type_info"), QStringLiteral("type_select_one"),
        QStringLiteral("type_select_multiple"), QStringLiteral("type_input_text") };
    return LocKey(QStringLiteral("quizzes"), keys.at(enumIndex(type))).text();
}

} // namespace QuestionTypeExtension

namespace QuizDifficultyExtension {

QuizDifficulty from(const QString& text)
{
    return byExactName(text, QuizDifficulty::EASY);
}

QString title(QuizDifficulty difficulty)
{
    // The key is derived from the name: EASY gives "difficulty_easy". A new difficulty therefore
    // needs a text under its own key, but no change here.
    return LocKey(QStringLiteral("quizzes"), QStringLiteral("difficulty_") + valueName(difficulty).toLower())
        .text();
}

} // namespace QuizDifficultyExtension

QuizQuestion::QuizQuestion(Fields fields)
    : fields_(std::move(fields))
{
}

QuizQuestion QuizQuestion::newInstance(const Timestamp& createdAt)
{
    // A new question starts out public and for ages 7 to 10; fields not named here keep the
    // defaults of Fields.
    return QuizQuestion(Fields { .publishedTo = { valueName(QuizPublishOption::PUBLIC) },
        .kidAge = { 7, 8, 9, 10 },
        .createdAt = createdAt });
}

bool QuizQuestion::isCommunityPendingReview() const
{
    return fields_.publishedTo.contains(valueName(QuizPublishOption::COMMUNITY));
}

QuizQuestion QuizQuestion::fromDocumentSnapshot(const QString& id, const DocumentMap& data)
{
    // Stays none when the document has no such map, while an empty map gives an empty hash;
    // forRequest() keeps the two apart.
    std::optional<QHash<QString, QString>> random;
    if (const std::optional<DocumentMap> keys = optionalOf<DocumentMap>(data, QStringLiteral("random"))) {
        random.emplace();
        // Every entry must convert to text; the label carries the full path, so entry "a" goes by
        // "random.a".
        for (const auto& [key, value] : *keys)
            random->insert(key, fromDocumentValue<QString>(&value, QStringLiteral("random.") + key));
    }
    return QuizQuestion(Fields {
        .id = id,
        .publishedTo = required<QList<QString>>(data, QStringLiteral("publishedTo")),
        .questionText = required<QString>(data, QStringLiteral("questionText")),
        .questionType = QuestionTypeExtension::from(required<QString>(data, QStringLiteral("questionType"))),
        .answersOptions = required<QList<QString>>(data, QStringLiteral("answersOptions")),
        .correctAnswers = required<QList<QString>>(data, QStringLiteral("correctAnswers")),
        .kidAge = required<QList<qint64>>(data, QStringLiteral("kidAge")),
        .difficulty = QuizDifficultyExtension::from(required<QString>(data, QStringLiteral("difficulty"))),
        .mediaFile = optionalOf<QString>(data, QStringLiteral("mediaFile")),
        .createdAt = required<Timestamp>(data, QStringLiteral("createdAt")),
        .random = random,
    });
}

DocumentMap QuizQuestion::forRequest() const
{
    const Fields& f = fields_;
    // Without a hash this stays a default-built value, and the "random" key is still written, so
    // the map has the same ten keys for every question.
    DocumentValue random;
    if (f.random) {
        DocumentMap keys;
        for (auto it = f.random->cbegin(); it != f.random->cend(); ++it)
            keys.insert(it.key(), it.value());
        random = DocumentValue(keys);
    }
    return DocumentMap {
        { QStringLiteral("publishedTo"), toDocumentValue(f.publishedTo) },
        { QStringLiteral("questionText"), f.questionText },
        { QStringLiteral("questionType"), valueName(f.questionType) },
        { QStringLiteral("answersOptions"), toDocumentValue(f.answersOptions) },
        { QStringLiteral("correctAnswers"), toDocumentValue(f.correctAnswers) },
        { QStringLiteral("kidAge"), toDocumentValue(f.kidAge) },
        { QStringLiteral("difficulty"), valueName(f.difficulty) },
        { QStringLiteral("mediaFile"), toDocumentValue(f.mediaFile) },
        { QStringLiteral("createdAt"), f.createdAt },
        { QStringLiteral("random"), random },
    };
}

QuizQuestion QuizQuestion::copyWith(const Changes& changes) const
{
    Fields f = fields_;
    if (changes.id)
        f.id = changes.id();
    // A replacement that is left out keeps the present value; one that is given counts even when
    // empty, so an empty list clears the old one.
    f.publishedTo = changes.publishedTo.value_or(f.publishedTo);
    f.questionText = changes.questionText.value_or(f.questionText);
    f.questionType = changes.questionType.value_or(f.questionType);
    f.answersOptions = changes.answersOptions.value_or(f.answersOptions);
    f.correctAnswers = changes.correctAnswers.value_or(f.correctAnswers);
    f.kidAge = changes.kidAge.value_or(f.kidAge);
    f.difficulty = changes.difficulty.value_or(f.difficulty);
    // None means keep here as well, so a copy can exchange a media file or the random hash but
    // cannot return either to none.
    if (changes.mediaFile)
        f.mediaFile = changes.mediaFile;
    f.createdAt = changes.createdAt.value_or(f.createdAt);
    if (changes.random)
        f.random = changes.random;
    return QuizQuestion(std::move(f));
}

} // namespace zentavo
