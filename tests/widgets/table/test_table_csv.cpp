/*
 * Follows table rows on their way to a CSV file: single fields are escaped, records are joined
 * into bytes, a live table exports the rows its search leaves, and the bytes go to a file chooser.
 * Fake clock and fake chooser replace real time and real dialogs, so the file name is predictable
 * and a failed or cancelled save can be set up at will. The save runs as a task, which a small
 * helper brings to its result.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/error.h"
#include "foundation/stream_controller.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/fake_file_chooser.h"
#include "support/foundation/finish_task.h"
#include "widgets/platform/save_csv_bytes.h"
#include "widgets/table/advanced_table_state.h"
#include "widgets/table/table_csv.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace zentavo;

namespace {

// The outcome of a save, once the chooser has answered.
std::optional<Outcome<bool>> saveNow(FileChooser& chooser, QByteArray bytes, QString name)
{
    return finish(saveCsvBytes(chooser, std::move(bytes), std::move(name)));
}

} // namespace

class TestTableCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Anna"
                               << "Anna";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        // Each inner quote is doubled first and the whole is then wrapped, so the closing quote of
        // the word and the wrapper give three in a row.
        QTest::newRow("double quote doubled") << "say \"hi\""
                                              << "\"say \"\"hi\"\"\"";
        // A blank at either end is reason enough to quote, since some readers trim unquoted
        // fields.
        QTest::newRow("leading blank") << " a"
                                       << "\" a\"";
        QTest::newRow("trailing blank") << "a "
                                        << "\"a \"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("carriage return inside") << "a\rb"
                                                << "\"a\rb\"";
        QTest::newRow("empty") << ""
                               << "";
        // A null string and an empty one both give an empty field without quotes, so the file does
        // not tell them apart.
        QTest::newRow("missing") << QString() << "";
        QTest::newRow("non-ASCII") << "Zoë 😀"
                                   << "Zoë 😀";
        // Spreadsheets may run a field with such a first character as a formula; the leading
        // apostrophe makes it plain text.
        QTest::newRow("formula with =") << "=SUM(A1)"
                                        << "'=SUM(A1)";
        QTest::newRow("formula with +") << "+1+2"
                                        << "'+1+2";
        QTest::newRow("formula with -") << "-A1"
                                        << "'-A1";
        QTest::newRow("formula with @") << "@cmd"
                                        << "'@cmd";
        QTest::newRow("leading tab") << "\tx"
                                     << "'\tx";
        // Both rules apply here: the apostrophe for the first character and the quotes for the
        // line break. The tab in the row above needs just the apostrophe.
        QTest::newRow("leading carriage return") << "\rx"
                                                 << "\"'\rx\"";
        // The apostrophe belongs inside the quotes, so it has to be added before the wrapping;
        // outside, the field would no longer start with a quote and the comma would split it.
        QTest::newRow("formula then quoted") << "=A1,B1"
                                             << "\"'=A1,B1\"";
        // A signed number keeps its sign without an apostrophe and stays a number for the reader,
        // whereas +1+2 above is not one number and is guarded.
        QTest::newRow("negative whole number") << "-5"
                                               << "-5";
        QTest::newRow("negative real") << "-3.5"
                                       << "-3.5";
        QTest::newRow("plus number") << "+7"
                                     << "+7";
        // The ledger writes an amount of exactly 0 as a lone hyphen, which no spreadsheet reads
        // as a formula.
        QTest::newRow("lone hyphen") << "-"
                                     << "-";
        QTest::newRow("two hyphens") << "--"
                                     << "'--";
        // The exception for the hyphen covers that one character alone: with a blank after it, the
        // field gets the apostrophe and, for the blank at its end, the quotes.
        QTest::newRow("hyphen and blank") << "- "
                                          << "\"'- \"";
    }
    void fields()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(TableCsv::encodeField(field), written);
    }

    void recordsOfUnequalLengthWithoutFinalBreakOrBom()
    {
        const QByteArray bytes
            = TableCsv::encode({ { "Name", "Amount, tokens" }, { "Zoë" }, { "a", "", "c" } });
        // Records keep their own length and are not padded to the header's two fields. CRLF stands
        // between records but not after the last, and ë is written as the two UTF-8 bytes C3 AB.
        QCOMPARE(bytes, QByteArray("Name,\"Amount, tokens\"\r\nZo\xc3\xab\r\na,,c"));
        QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
    }

    void exportsTheShownRowsUnderTheCorrectedTimeName()
    {
        QTemporaryDir dir;
        AppSharedPreferences prefs;
        prefs.initialize(dir.path());
        FakeClock clock(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9), QTimeZone::utc()).toMSecsSinceEpoch());
        TimeService time(prefs);
        StreamController<QList<QString>> source;
        AdvancedTableParams<QString> params;
        params.columns = { CellWidget<QString> { .columnName = QStringLiteral("Name"),
            .getValue = [](const QString& s) { return CellValue(s); } } };
        // The filters are ignored, so the rows missing from the export can have been dropped by
        // the text search alone.
        params.dataStream = [&](const QList<TableFilter>&) -> std::optional<Stream<QList<QString>>> {
            return source.stream();
        };
        params.csvExport
            = std::make_pair(QStringList { "Name" }, [](const QString& s) { return QStringList { s }; });
        AdvancedTableState<QString> table(params, time);
        table.start();
        source.add({ "beta", "alpha", "alpine" });
        table.onTextSearch(QStringLiteral("al"));
        // The search needs time and events to take effect: the clock moves 300 ms and the queue is
        // drained several times. At 14:05:09.300 the file name still shows second 09.
        clock.advance(300);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(table.csvBytes(), QByteArray("Name\r\nalpha\r\nalpine"));

        FakeFileChooser chooser;
        const std::optional<Outcome<bool>> saved = saveNow(chooser, table.csvBytes(), table.csvFileName());
        // Three layers are checked in turn: that the task gave a result, that the result is not an
        // error, and that a file was saved.
        QVERIFY(saved && *saved && saved->value());
        QCOMPARE(chooser.saves.size(), 1);
        QCOMPARE(chooser.saves.first().suggestedName, QStringLiteral("2026-03-07 14-05-09.csv"));
        QCOMPARE(chooser.saves.first().title, QStringLiteral("Save CSV file"));
    }

    void aFailedWriteIsReportedNotThrown()
    {
        FakeFileChooser chooser;
        chooser.saveFailure = Error(QStringLiteral("io"), QStringLiteral("Disk full"));
        const std::optional<Outcome<bool>> saved = saveNow(chooser, "a", "x.csv");
        QVERIFY(saved && !*saved);
        QCOMPARE(saved->error().message(), QStringLiteral("Disk full"));
        // The failure has to be cleared first, so that the second save tests the cancelling alone.
        // Cancelling is a success that holds false, not an error.
        chooser.saveFailure.reset();
        chooser.saveCancelled = true;
        const std::optional<Outcome<bool>> cancelled = saveNow(chooser, "a", "x.csv");
        QVERIFY(cancelled && *cancelled && !cancelled->value());
    }
};

QTEST_GUILESS_MAIN(TestTableCsv)
#include "test_table_csv.moc"
