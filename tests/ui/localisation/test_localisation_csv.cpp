/*
 * Checks LocalisationCsv in both directions: how one field is quoted, how rows are joined into
 * bytes, and how readImport() turns bytes back into rows or an error. The round-trip test ties the
 * halves together, since what encode() writes must come back equal and in the same order. Error
 * messages and header cells are compared in their page::key form.
 */
#include "support/foundation/scoped_localisations.h"
#include "ui/localisation/localisation_csv.h"

#include <QTest>

using namespace zentavo;

// The texts' CSV file: the export's quoting and layout, and the import's reading and checks.
class TestLocalisationCsv : public QObject {
    Q_OBJECT

    testing::ScopedLocalisations texts_;

private Q_SLOTS:
    // Quotes are expected around a field with a comma, a quote, a line feed, a carriage return, or
    // a space at either end. Everything else, the empty text included, is written bare.
    void field_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Hello"
                               << "Hello";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("leading space") << " a"
                                       << "\" a\"";
        QTest::newRow("trailing space") << "a "
                                        << "\"a \"";
        // Inner quotes are doubled and the whole is wrapped: say "hi" becomes "say ""hi""".
        QTest::newRow("inner quote") << "say \"hi\""
                                     << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << "one\ntwo"
                                   << "\"one\ntwo\"";
        QTest::newRow("carriage return") << "one\rtwo"
                                         << "\"one\rtwo\"";
        // A leading dash or equals sign gets no quotes and no prefix, as an added character would
        // come back as part of the text on import.
        QTest::newRow("a dash stays a text") << "- an option"
                                             << "- an option";
        QTest::newRow("an equals sign stays a text") << "=1+1"
                                                     << "=1+1";
        QTest::newRow("empty") << ""
                               << "";
    }
    void field()
    {
        QFETCH(QString, text);
        QTEST(LocalisationCsv::field(text), "written");
    }

    // Rows by CR LF with none after the last; UTF-8 without a byte-order mark.
    void encodeJoinsRows()
    {
        // The header is passed as an ordinary first row. Of the values, the one with a comma alone
        // gets quotes.
        const QByteArray bytes = LocalisationCsv::encode({ LocalisationCsv::header(),
            { "fr", "home", "title", "Accueil, été" }, { "en", "home", "title", "Home" } });
        QCOMPARE(bytes,
            QString("page_super_admin::label_locale_key,page_super_admin::localisation_page_key,"
                    "page_super_admin::localisation_text_key,page_super_admin::label_locale_value\r\n"
                    "fr,home,title,\"Accueil, été\"\r\nen,home,title,Home")
                .toUtf8());
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        // The language codes keep the order they are given in, and month and day are padded to two
        // digits.
        QCOMPARE(LocalisationCsv::fileName({ LangEnum::FR, LangEnum::EN }, QDate(2026, 1, 2)),
            QStringLiteral("localisations_fr_en_2026-01-02.csv"));
    }

    // What the export writes reads back as it was, header skipped; a file saved by a
    // spreadsheet (LF rows, a last line break, a byte-order mark) reads the same.
    void anExportReadsBack()
    {
        // The values are the ones a careless reader would damage: a line feed inside quotes that
        // must not end the row, spaces around a key and a value that must not be trimmed, and an
        // empty value that must still count as a field.
        const QList<LocalisationCsv::Row> rows { { LangEnum::FR, "home", "title", "Accueil, \"été\"\nbis" },
            { LangEnum::JA, "home", " sub ", " 始め " }, { LangEnum::EN, "survey", "q1", "- Yes\n- No" },
            { LangEnum::DE, "home", "empty", "" } };
        QList<QStringList> table { LocalisationCsv::header() };
        for (const LocalisationCsv::Row& row : rows)
            table.append({ code(row.language), row.pageKey, row.textKey, row.value });
        const Outcome<QList<LocalisationCsv::Row>> read
            = LocalisationCsv::readImport(LocalisationCsv::encode(table));
        QVERIFY(read.ok());
        QCOMPARE(read.value(), rows);

        // The mark is a literal of its own because a hex escape takes in every hex digit after it,
        // and the "e" of "en" would be read as part of \xBF. There is no header here and both rows
        // count, so a header is optional.
        const Outcome<QList<LocalisationCsv::Row>> spreadsheet = LocalisationCsv::readImport(
            QByteArray("\xEF\xBB\xBF") + "en,home,title,Home\nfr,home,title,Accueil\n");
        QVERIFY(spreadsheet.ok());
        QCOMPARE(spreadsheet.value().size(), 2);
        QCOMPARE(spreadsheet.value().last().value, QStringLiteral("Accueil"));
    }

    void aBadFileSaysWhichRow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The header words differ from those encode() is given above, yet the line is skipped as a
        // header: the error is about the third line's missing field, not about an unknown
        // language.
        QTest::newRow("three fields")
            << QByteArray("Language,Page,Text,Value\r\nen,home,title,Home\r\nfr,home,title")
            << "page_super_admin::import_row_fields";
        QTest::newRow("five fields") << QByteArray("en,home,title,Home,extra")
                                     << "page_super_admin::import_row_fields";
        QTest::newRow("unknown language") << QByteArray("en,home,title,Home\r\nxx,home,title,Hi")
                                          << "page_super_admin::import_row_language";
        // Codes are matched by case, so "EN" is as unknown as "xx".
        QTest::newRow("upper-case code")
            << QByteArray("en,home,title,Home\r\nEN,home,t,Hi") << "page_super_admin::import_row_language";
        // A key made of a single space counts as blank.
        QTest::newRow("blank key") << QByteArray("en, ,title,Home") << "page_super_admin::import_row_keys";
        QTest::newRow("open quote") << QByteArray("en,home,title,\"Home")
                                    << "page_super_admin::import_row_quote";
        // An empty line between rows is a row with too few fields, unlike the line break that ends
        // a file.
        QTest::newRow("an empty line") << QByteArray("en,home,title,Home\r\n\r\nfr,home,title,Accueil")
                                       << "page_super_admin::import_row_fields";
        // A header without rows is an error of its own, not a successful import of nothing.
        QTest::newRow("header only") << QByteArray("Language,Page,Text,Value\r\n")
                                     << "page_super_admin::import_empty";
    }
    void aBadFileSaysWhichRow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const Outcome<QList<LocalisationCsv::Row>> read = LocalisationCsv::readImport(bytes);
        // One bad row fails the whole read, even where good rows come before it.
        QVERIFY(!read.ok());
        QCOMPARE(read.error().message(), message);
    }
};

QTEST_MAIN(TestLocalisationCsv)
#include "test_localisation_csv.moc"
