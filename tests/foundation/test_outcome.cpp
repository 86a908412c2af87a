/*
 * Checks the result type that holds either a value or an Error, and the text form of that error.
 * An outcome is built by implicit conversion from a value or an Error, or by success() when there
 * is no value to carry. Asking for the side it does not hold throws StateError, so callers have to
 * test ok() or the bool conversion first.
 */
#include "foundation/error.h"
#include "foundation/outcome.h"
#include "foundation/state_error.h"

#include <QTest>

#include <memory>

using namespace zentavo;

class TestOutcome : public QObject {
    Q_OBJECT

private slots:
    void errorTextForm_data();
    void errorTextForm();
    void successHoldsValue();
    void failureRefusesValueAndSuccessRefusesError();
    void voidOutcome();
    void moveOnlyValueCanBeTaken();
};

void TestOutcome::errorTextForm_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("text");
    // A null detail drops the parentheses altogether instead of leaving an empty pair.
    QTest::newRow("without detail") << QString() << "not-found: No such document";
    QTest::newRow("with detail") << "children/abc"
                                 << "not-found: No such document (children/abc)";
}

void TestOutcome::errorTextForm()
{
    QFETCH(QString, detail);
    QFETCH(QString, text);
    QCOMPARE(Error("not-found", "No such document", detail).toString(), text);
}

void TestOutcome::successHoldsValue()
{
    Outcome<QString> outcome = QStringLiteral("saved");
    QVERIFY(outcome.ok());
    QVERIFY(bool(outcome));
    QCOMPARE(outcome.value(), "saved");
    // value() on a non-const outcome gives a reference to the stored text, so the change shows up
    // in takeValue().
    outcome.value() += "!";
    QCOMPARE(outcome.takeValue(), "saved!");
}

void TestOutcome::failureRefusesValueAndSuccessRefusesError()
{
    const Outcome<int> failed = Error("unavailable", "Backend unreachable");
    QVERIFY(!failed.ok());
    QVERIFY(!failed);
    QCOMPARE(failed.error().code(), "unavailable");
    QVERIFY_THROWS_EXCEPTION(StateError, (void)failed.value());

    // Zero is chosen because success must not depend on the value being true in a condition.
    const Outcome<int> succeeded = 0;
    QVERIFY(succeeded.ok());
    QVERIFY_THROWS_EXCEPTION(StateError, (void)succeeded.error());
    QVERIFY(failed != succeeded);
    // Two failures built separately are equal when their contents match.
    QVERIFY(failed == Outcome<int>(Error("unavailable", "Backend unreachable")));
}

void TestOutcome::voidOutcome()
{
    const Outcome<void> done = Outcome<void>::success();
    QVERIFY(done.ok());
    QVERIFY_THROWS_EXCEPTION(StateError, (void)done.error());
    const Outcome<void> failed = Error("permission-denied", "Not allowed");
    QVERIFY(!failed);
    QCOMPARE(failed.error().message(), "Not allowed");
}

void TestOutcome::moveOnlyValueCanBeTaken()
{
    // A unique_ptr cannot be copied, so this compiles only if the outcome moves its value both in
    // and out.
    Outcome<std::unique_ptr<int>> outcome = std::make_unique<int>(5);
    const std::unique_ptr<int> taken = outcome.takeValue();
    QCOMPARE(*taken, 5);
}

QTEST_GUILESS_MAIN(TestOutcome)
#include "test_outcome.moc"
