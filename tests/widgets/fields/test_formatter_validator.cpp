/*
 * Checks how a formatter installed on a QLineEdit through FormatterValidator::apply shapes the
 * text the edit ends up with. A data table sends single key clicks through one of two formatters
 * and compares the result, while a second test inserts a whole string at once and then clears it.
 */
#include "foundation/text_input_formatter.h"
#include "widgets/fields/formatter_validator.h"

#include <QLineEdit>
#include <QtTest>

using namespace zentavo;

class TestFormatterValidator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typingKeepsOnlyWhatTheFormatterAllows_data()
    {
        QTest::addColumn<QString>("formatter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two decimals") << "decimal"
                                      << "12.345"
                                      << "12.34";
        QTest::newRow("letter ignored") << "any"
                                        << "12a"
                                        << "12";
        QTest::newRow("minus") << "any"
                               << "-"
                               << "-";
        // A refused letter is dropped alone and does not block what follows: 1, x, 2, y, 3 leaves
        // 123.
        QTest::newRow("letters between digits") << "any"
                                                << "1x2y3"
                                                << "123";
    }

    void typingKeepsOnlyWhatTheFormatterAllows()
    {
        QFETCH(QString, formatter);
        QFETCH(QString, typed);
        QLineEdit edit;
        FormatterValidator::apply(&edit,
            formatter == QLatin1String("decimal")
                ? FilteringTextInputFormatterExtension::digitWithTwoPlaceDecimal()
                : FilteringTextInputFormatterExtension::digitsAny());
        edit.show();
        QTest::keyClicks(&edit, typed);
        QTEST(edit.text(), "shown");
    }

    void pasteIsTrimmedAndClearingWorks()
    {
        QLineEdit edit;
        FormatterValidator::apply(&edit, FilteringTextInputFormatterExtension::digitWithTwoPlaceDecimal());
        edit.show();
        // The text arrives as a single edit, so the surplus decimal has to be cut off instead of
        // the whole text being refused.
        edit.insert(QStringLiteral("7.129"));
        QCOMPARE(edit.text(), QStringLiteral("7.12"));
        // Deleting the selection produces an empty text, which the formatter must accept or the
        // field could not be cleared.
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QString());
    }
};

QTEST_MAIN(TestFormatterValidator)
#include "test_formatter_validator.moc"
