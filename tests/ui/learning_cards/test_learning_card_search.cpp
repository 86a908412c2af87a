/*
 * Checks the card search from the bottom up: turning a step's markdown into plain text, cutting a
 * snippet around a match, and collecting the matches of several cards. The first two are static
 * calls driven by data tables. The last one registers texts under one page and builds cards whose
 * keys lead to them, so the search runs over known content without any widgets.
 */
#include "support/foundation/scoped_localisations.h"
#include "ui/learning_cards/learning_card_search.h"

#include <QTest>

using namespace zentavo;
using testing::ScopedLocalisations;

namespace {

// Shared by card() and the registered texts; the two must agree, or the cards' keys lead to none
// of these texts.
const QString page = QStringLiteral("search_cards");

// The title key is made from the id, so card "a" needs a text under "a_title". The steps keep the
// order of stepKeys, and a position in that order is what a match reports as its step.
LearningCard card(const QString& id, const QStringList& stepKeys)
{
    QList<LearningCard::Step> steps;
    for (const QString& key : stepKeys)
        steps.append(LearningCard::Step(LocKey(page, key), std::nullopt));
    return LearningCard(LearningCard::Fields {
        .id = id,
        .title = LocKey(page, id + QStringLiteral("_title")),
        .color = 0xFF008CEA,
        .steps = steps,
    });
}

QString repeated(const char* piece, int count)
{
    return QString::fromUtf8(piece).repeated(count);
}

} // namespace

// The learning-cards search: the plain text a step is searched in, the snippet cut around the
// first occurrence, and which cards and steps a query finds.
class TestLearningCardSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected texts leave out the closing line break, because the test trims it before
    // comparing.
    void plainTextIsTheRenderedTextWithEntitiesDecoded_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("plain");
        QTest::newRow("emphasis goes") << "**Bonuses** are *key*"
                                       << "Bonuses are key";
        QTest::newRow("an ampersand stays") << "Q&A for parents"
                                            << "Q&A for parents";
        QTest::newRow("angle brackets and quotes stay") << "a < b > c \"d\""
                                                        << "a < b > c \"d\"";
        QTest::newRow("a written entity becomes its character") << "&copy; 2026"
                                                                << "© 2026";
        QTest::newRow("code is text, not a tag") << "type `<tag>` here"
                                                 << "type <tag> here";
        QTest::newRow("raw html is dropped") << "x <b>y</b> z"
                                             << "x y z";
        QTest::newRow("a link keeps its text") << "see [the help](https://example.com)"
                                               << "see the help";
    }
    void plainTextIsTheRenderedTextWithEntitiesDecoded()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, plain);
        const QString text = LearningCardSearch::plainText(markdown);
        // Checked before trimming, since this line break also turns up at the end of the snippets
        // cut from a step.
        QVERIFY2(text.endsWith(QLatin1Char('\n')), qPrintable(text));
        QCOMPARE(text.trimmed(), plain);
    }

    // A snippet keeps up to 40 characters on each side of the match and has dots at both ends,
    // even where nothing was cut off.
    void snippetsAroundTheFirstOccurrence_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("snippet");
        QTest::newRow("capitals find small letters, the text's case is kept")
            << "Children earn tokens by reading."
            << "TOKENS"
            << "...Children earn **tokens** by reading....";
        QTest::newRow("within the first 40 characters") << "Read a book today"
                                                        << "book"
                                                        << "...Read a **book** today...";
        QTest::newRow("40 characters on each side")
            << (repeated("a", 50) + QStringLiteral("match") + repeated("b", 50)) << "match"
            << (QStringLiteral("...") + repeated("a", 40) + QStringLiteral("**match**") + repeated("b", 40)
                   + QStringLiteral("..."));
        QTest::newRow("two occurrences give one snippet, at the first") << "goal one, goal two"
                                                                        << "goal"
                                                                        << "...**goal** one, goal two...";
        QTest::newRow("an ampersand matches") << "Our Q&A page"
                                              << "q&a"
                                              << "...Our **Q&A** page...";
        // Lower-casing this capital can yield two characters for one, so positions found in a
        // lower-cased copy may not fit the original. With four of them before the match, the marks
        // would land up to four characters off.
        QTest::newRow("a dotted capital I before the match") << "İİİİ istanbul tips"
                                                             << "tips"
                                                             << "...İİİİ istanbul **tips**...";
        // The match starts at 2 + 2 + 39 = 43, so going back 40 lands on 3, the second half of the
        // emoji. The cut moves back to 2 to keep the pair whole, and only "xx" is lost.
        QTest::newRow("a pair of surrogates at the cut stays whole")
            << (QStringLiteral("xx😀") + repeated("a", 39) + QStringLiteral("match")) << "match"
            << (QStringLiteral("...😀") + repeated("a", 39) + QStringLiteral("**match**..."));
        // The match ends at 5, so the cut falls at 45, between the halves of the emoji at 44 and
        // 45. It moves on to 46, and only "yy" is lost.
        QTest::newRow("a pair of surrogates after the match stays whole")
            << (QStringLiteral("match") + repeated("b", 39) + QStringLiteral("😀yy")) << "match"
            << (QStringLiteral("...**match**") + repeated("b", 39) + QStringLiteral("😀..."));
    }
    void snippetsAroundTheFirstOccurrence()
    {
        QFETCH(QString, plain);
        QFETCH(QString, query);
        QFETCH(QString, snippet);
        QCOMPARE(LearningCardSearch::snippet(plain, query), std::optional<QString>(snippet));
    }

    void nothingWithoutAnOccurrence()
    {
        // The whole query has to occur; sharing the first four letters with "book" isn't enough.
        QCOMPARE(LearningCardSearch::snippet(QStringLiteral("Read a book"), QStringLiteral("books")),
            std::nullopt);
        // An empty string is found at position 0 by an ordinary text search, so it needs its own
        // answer here: no snippet.
        QCOMPARE(LearningCardSearch::snippet(QStringLiteral("Read a book"), QString()), std::nullopt);
    }

    void findsStepsInCardAndStepOrder()
    {
        // The cards hold keys and not texts, so this object has to stay alive for as long as the
        // test searches.
        ScopedLocalisations texts({
            { page, QStringLiteral("a_title"), QStringLiteral("Tokens for chores") },
            { page, QStringLiteral("a1"), QStringLiteral("Nothing here") },
            { page, QStringLiteral("a2"), QStringLiteral("Children earn **tokens**") },
            { page, QStringLiteral("a3"), QStringLiteral("More TOKENS, and tokens again") },
            { page, QStringLiteral("b_title"), QStringLiteral("Goals") },
            { page, QStringLiteral("b1"), QStringLiteral("Save up for a goal") },
            { page, QStringLiteral("c_title"), QStringLiteral("Tokens") },
            { page, QStringLiteral("c1"), QStringLiteral("Spend them on time") },
        });
        const LearningCardSearch search({ card(QStringLiteral("a"), { "a1", "a2", "a3" }),
            card(QStringLiteral("b"), { "b1" }), card(QStringLiteral("c"), { "c1" }) });

        const QList<LearningCardSearch::Result> found = search.search(QStringLiteral("tokens"));
        // Titles are not searched: card c is not found.
        QCOMPARE(found.size(), 1);
        // Step a1 has no match and is left out, so the matches below carry the zero-based steps 1
        // and 2. Step a3 has the word twice and still gives a single match, at the capitals that
        // come first.
        QCOMPARE(found.at(0).card.id(), QStringLiteral("a"));
        // A paragraph's own line break, then the one appended.
        QCOMPARE(found.at(0).matches,
            (QList<LearningCardSearch::Match> {
                { QStringLiteral("...Children earn **tokens**\n\n..."), 1 },
                { QStringLiteral("...More **TOKENS**, and tokens again\n\n..."), 2 },
            }));
        // Only step b1 holds "goal". The plural stands in the title of card b alone, so the next
        // query finds nothing.
        QCOMPARE(search.search(QStringLiteral("goal")).size(), 1);
        QVERIFY(search.search(QStringLiteral("Goals")).isEmpty());
        QVERIFY(search.search(QString()).isEmpty());
    }
};

// Runs with a core application only, so a test added here can't create widgets.
QTEST_GUILESS_MAIN(TestLearningCardSearch)
#include "test_learning_card_search.moc"
