/*
 * Checks that a text becomes a list of word stems that is lower-cased, sorted and free of repeats.
 * Rows in stems_data() pair a text with its expected list, and stems() runs once per row against
 * the shared StemmerService instance. QCOMPARE compares the lists element by element, so a wrong
 * order or a repeated stem fails as well.
 */
#include "services/stemmer_service.h"

#include <QTest>

using namespace zentavo;

class TestStemmerService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("stems");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("only blanks and breaks") << QStringLiteral("  \n\r\n ") << QStringList();
        QTest::newRow("one-letter words") << QStringLiteral("a I x") << QStringList();
        QTest::newRow("two-letter words stay, lower-cased")
            << QStringLiteral("Go TO bed") << QStringList { "bed", "go", "to" };
        QTest::newRow("one word in any case, once")
            << QStringLiteral("Running runs RUN run") << QStringList { "run" };
        QTest::newRow("ascending whatever the word order")
            << QStringLiteral("zebra apple music") << QStringList { "appl", "music", "zebra" };
        // A mark is deleted without a blank in its place, so read.books turns into readbooks and
        // stems to readbook.
        QTest::newRow("the six marks go, joining nothing") << QStringLiteral(
            "(Homework), [chores]. read.books") << QStringList { "chore", "homework", "readbook" };
        QTest::newRow("other punctuation stays in the word")
            << QStringLiteral("ten-minute walk!") << QStringList { "ten-minut", "walk!" };
        // A tab is no separator here, so the last two words stay one entry.
        QTest::newRow("line breaks and runs of blanks split") << QStringLiteral(
            "clean\nroom\r\nnow   tidy\tdesk") << QStringList { "clean", "now", "room", "tidy\tdesk" };
        QTest::newRow("a mark alone leaves nothing") << QStringLiteral(". , ( )") << QStringList();
    }

    void stems()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, stems);
        QCOMPARE(StemmerService::instance().stem(text), stems);
    }
};

QTEST_GUILESS_MAIN(TestStemmerService)
#include "test_stemmer_service.moc"
