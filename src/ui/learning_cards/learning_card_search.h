#pragma once

#include "model/learning_card.h"

#include <QList>
#include <QString>
#include <QVector>

namespace zentavo {

// The full-text search of the learning-cards screen over the texts of every step of the
// given cards. Each step's text is made plain once (markdown rendered to HTML, a line break
// appended, tags removed, entities decoded) and kept with its case-folded form; a query is
// looked for case-insensitively in that form, and the snippet around the first occurrence is
// cut from the plain text in the step's own letter case, at whole characters.
class LearningCardSearch {
public:
    static constexpr int snippetContext = 40;

    struct Match {
        QString snippet;
        int step = 0;
        bool operator==(const Match&) const = default;
    };
    struct Result {
        LearningCard card;
        QList<Match> matches;
    };

    LearningCardSearch() = default;
    // Prepares the texts of the steps of `cards` in the language in force.
    explicit LearningCardSearch(const QList<LearningCard>& cards);

    // The cards with at least one step holding the query (already trimmed; empty finds
    // nothing), in card order, each with one snippet per matching step, in step order.
    QList<Result> search(const QString& query) const;

    // A step's searchable text: its markdown as HTML, a line break, no tags, entities decoded.
    static QString plainText(const QString& markdown);
    // "..." + up to 40 characters before the first occurrence of `query` + "**" + the
    // occurrence + "**" + up to 40 characters after it + "...", or nothing.
    static std::optional<QString> snippet(const QString& plain, const QString& query);

private:
    // A text and its case-folded form, with where each folded unit came from.
    struct Folded {
        QString plain;
        QString folded;
        QVector<int> origin;
    };
    struct Step {
        Folded text;
        int index = 0;
    };
    struct Card {
        LearningCard card;
        QList<Step> steps;
    };

    static Folded fold(const QString& plain);
    static std::optional<QString> snippetIn(const Folded& text, const QString& foldedQuery);

    QList<Card> cards_;
};

} // namespace zentavo
