/*
 * Checks equality and the text form of Result, which carries a success flag, a message, an
 * optional body and an optional error body. Equality is tested by changing one field at a time
 * against a fixed reference, so a field left out of the comparison makes its own row fail. The
 * text form is compared whole, for int, double and string bodies.
 */
#include "foundation/result.h"

#include <QTest>

using zentavo::Result;

class TestResult : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void equalityComparesAllFourFields_data()
    {
        QTest::addColumn<bool>("isSucceed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("body"); // -1: none
        QTest::addColumn<QString>("errorBody"); // null QString: none
        QTest::addColumn<bool>("equal");
        QTest::newRow("same four fields") << true << "ok" << 5 << QString() << true;
        QTest::newRow("other isSucceed") << false << "ok" << 5 << QString() << false;
        QTest::newRow("other message") << true << "fine" << 5 << QString() << false;
        QTest::newRow("other body") << true << "ok" << 6 << QString() << false;
        QTest::newRow("no body") << true << "ok" << -1 << QString() << false;
        QTest::newRow("an error body") << true << "ok" << 5 << "out_mode_time" << false;
        // The literal "" arrives as an empty QString that is not null, so it becomes an error body
        // holding empty text, and that must differ from having none.
        QTest::newRow("empty error body is not none") << true << "ok" << 5 << "" << false;
    }
    void equalityComparesAllFourFields()
    {
        QFETCH(bool, isSucceed);
        QFETCH(QString, message);
        QFETCH(int, body);
        QFETCH(QString, errorBody);
        QFETCH(bool, equal);
        const Result<int> reference(true, QStringLiteral("ok"), 5);
        const Result<int> other(isSucceed, message, body < 0 ? std::nullopt : std::optional<int>(body),
            errorBody.isNull() ? std::nullopt : std::optional<QString>(errorBody));
        QCOMPARE(reference == other, equal);
        // Asked in both directions so that equality can't depend on which operand comes first.
        QCOMPARE(other == reference, equal);
    }

    void textFormNamesEveryField()
    {
        // An empty message leaves nothing between its label and the comma, whereas an absent error
        // body is written as null.
        QCOMPARE(Result<int>(true, QString(), 5).toString(),
            QStringLiteral("Result{isSucceed: true, message: , body: 5, errorBody: null}"));
        QCOMPARE(Result<int>(
                     false, QStringLiteral("No time left"), std::nullopt, QStringLiteral("out_avatar_time"))
                     .toString(),
            QStringLiteral(
                "Result{isSucceed: false, message: No time left, body: null, errorBody: out_avatar_time}"));
        // A whole double keeps its decimal, 3.0, while the int body above prints as a bare 5.
        QCOMPARE(Result<double>(true, QStringLiteral("m"), 3.0).toString(),
            QStringLiteral("Result{isSucceed: true, message: m, body: 3.0, errorBody: null}"));
        QCOMPARE(Result<QString>(true, QString(), QStringLiteral("x y")).toString(),
            QStringLiteral("Result{isSucceed: true, message: , body: x y, errorBody: null}"));
    }
};

QTEST_GUILESS_MAIN(TestResult)
#include "test_result.moc"
