/*
 * Checks how EnsureNotExistsStep is built from a map, how it describes itself and how its wait can
 * end. A fake clock stands in for real time: run starts the step as a coroutine that fills
 * outcome_ when it finishes, and advance moves the clock and lets Qt deliver the events. An empty
 * outcome_ therefore means that the step is still waiting, and reading it between advances pins
 * the moment at which the step ends.
 */
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "ui/automation/ensure_not_exists_step.h"
#include "ui/automation/step_tester.h"
#include "ui/automation/test_cancel_token.h"
#include "widgets/state/automation_registry.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

using namespace zentavo;

namespace {

DocumentMap valuesOf(const char* json)
{
    return JsonCodec::parse(QByteArray(json)).toMap();
}

// A tester whose wait ends at once with an error of its own.
class FailingTester : public StepTester {
public:
    // Returns without suspending, so a step that waits on this tester can finish inside run, with
    // no advance of the clock.
    QCoro::Task<Outcome<AutomationRegistry::Entry>> waitFor(QString, qint64, TestCancelToken&) const override
    {
        co_return Error(QStringLiteral("unknown"), QStringLiteral("The registry could not be read"));
    }
};

} // namespace

// "ensure_not_exists": its values, its descriptions and its wait.
class TestEnsureNotExistsStep : public QObject {
    Q_OBJECT

    std::optional<Outcome<void>> outcome_;
    // Kept as a member so that the task outlives the call to run while the test moves the clock.
    QCoro::Task<void> running_;

    // The coroutine keeps references to the step, the tester and the token, so the caller must
    // keep all three alive until outcome_ is filled. Clearing outcome_ first stops a second run in
    // the same test from reading the result of the first.
    void run(EnsureNotExistsStep& step, StepTester& tester, TestCancelToken& cancel)
    {
        outcome_.reset();
        running_ = [](EnsureNotExistsStep& step, StepTester& tester, TestCancelToken& cancel,
                       std::optional<Outcome<void>>& out) -> QCoro::Task<void> {
            QCoro::Task<Outcome<void>> executing = step.execute(tester, cancel);
            out = co_await std::move(executing);
        }(step, tester, cancel, outcome_);
    }
    // The events are processed after the clock has moved, so that work which falls due at the new
    // time is done before the test looks at outcome_.
    void advance(FakeClock& clock, qint64 ms)
    {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    // The registry is one instance for the whole process, while a registered button dies with its
    // test's window; its entry must not reach the next test.
    void cleanup() { AutomationRegistry::instance().clear(); }

    void fromValues_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("description");
        // A missing timeout is written back as an explicit null, not left out of the map.
        QTest::newRow("no timeout") << R"({"testableId": "tid_x"})" << true
                                    << R"({"testableId": "tid_x", "timeout": null})"
                                    << "ensure the `tid_x` widget not exists.";
        QTest::newRow("timeout 3")
            << R"({"testableId": "tid_x", "timeout": 3})" << true
            << R"({"testableId": "tid_x", "timeout": 3})"
            << "ensure the `tid_x` widget not exists and fail if it can be found in `3` seconds.";
        // The text "5" is accepted and becomes the number 5, both in the JSON and in the
        // description.
        QTest::newRow("timeout as text")
            << R"({"testableId": "tid_x", "timeout": "5"})" << true
            << R"({"testableId": "tid_x", "timeout": 5})"
            << "ensure the `tid_x` widget not exists and fail if it can be found in `5` "
               "seconds.";
        // In the rows that make no step the JSON and the description stay blank, because
        // fromValues returns before it compares them.
        QTest::newRow("no id") << R"({"timeout": 3})" << false << ""
                               << "";
        QTest::newRow("id not a text") << R"({"testableId": 7})" << false << ""
                                       << "";
        QTest::newRow("timeout not a number")
            << R"({"testableId": "tid_x", "timeout": "soon"})" << false << ""
            << "";
    }
    void fromValues()
    {
        QFETCH(QString, values);
        QFETCH(bool, made);
        QFETCH(QString, json);
        QFETCH(QString, description);
        std::unique_ptr<EnsureNotExistsStep> step;
        // A refusal may come as a FormatError or as a null pointer; both leave step null and count
        // as not made.
        try {
            step = EnsureNotExistsStep::fromDynamic(valuesOf(values.toUtf8().constData()));
        } catch (const FormatError&) {
        }
        QCOMPARE(step != nullptr, made);
        if (!step)
            return;
        QCOMPARE(DocumentValue(step->toJson()), JsonCodec::parse(json.toUtf8()));
        QCOMPARE(step->behaviorDrivenDescription(), description);
        // No values at all give a null step instead of an exception.
        QVERIFY(!EnsureNotExistsStep::fromDynamic(std::nullopt));
    }

    void theKindAndItsDescriptions()
    {
        const TestStepKind kind = EnsureNotExistsStep::kind();
        QCOMPARE(kind.id, QStringLiteral("ensure_not_exists"));
        QCOMPARE(kind.title, QStringLiteral("Ensure Not Exists"));
        QCOMPARE(kind.help, QStringLiteral("Ensures the requested widget not exists with the set id."));
        QCOMPARE(kind.requiredKeys, QStringList { "testableId" });
        // These are the templates with their placeholders, the one without a timeout first;
        // fromValues checks the same sentences filled in.
        QCOMPARE(EnsureNotExistsStep::behaviorDrivenDescriptions(),
            (QStringList { "ensure the `{{testableId}}` widget not exists.",
                "ensure the `{{testableId}}` widget not exists and fail if it can be found in `{{timeout}}` "
                "seconds." }));
    }

    // Passes only after the whole wait when the element never shows.
    void passesAtTheEndOfTheWait()
    {
        FakeClock clock(1'000'000);
        StepTester tester;
        TestCancelToken cancel;
        EnsureNotExistsStep step(QStringLiteral("tid_x"), 3);
        run(step, tester, cancel);
        // The timeout of 3 is in seconds: at 2,999 ms the step must still be waiting, and the next
        // millisecond completes the 3,000.
        advance(clock, 2'999);
        QVERIFY(!outcome_);
        advance(clock, 1);
        QVERIFY(outcome_ && outcome_->ok());
    }

    // Fails as soon as the element shows, with the found text.
    void failsAsSoonAsTheElementShows()
    {
        FakeClock clock(1'000'000);
        testing::WidgetTestWindow window;
        StepTester tester;
        TestCancelToken cancel;
        EnsureNotExistsStep step(QStringLiteral("tid_x"), 3);
        run(step, tester, cancel);
        advance(clock, 1'000);
        auto* button = new QPushButton(QStringLiteral("X"), window.page());
        AutomationRegistry::instance().add(
            AutomationRegistry::Entry { .id = QStringLiteral("tid_x"), .widget = button });
        advance(clock, 50);
        // The button is registered but not shown yet. An entry in the registry is not enough to
        // count as found, so the step goes on waiting.
        QVERIFY(!outcome_);
        button->show();
        // A full poll interval after show makes sure that at least one poll sees the visible
        // button.
        advance(clock, StepTester::pollMs);
        QVERIFY(outcome_ && !outcome_->ok());
        QCOMPARE(
            outcome_->error().message(), QStringLiteral("testableId: [tid_x] -- widget has been found."));
    }

    // Any other end of the wait counts as found; a cancelled run fails as cancelled.
    void anotherWaitErrorCountsAsFoundAndCancelIsCancel()
    {
        FakeClock clock(1'000'000);
        FailingTester failing;
        TestCancelToken cancel;
        EnsureNotExistsStep step(QStringLiteral("tid_x"), std::nullopt);
        // The outcome is read straight after run, since FailingTester never waits. Its own error
        // text is replaced by the message for a found widget.
        run(step, failing, cancel);
        QVERIFY(outcome_ && !outcome_->ok());
        QCOMPARE(
            outcome_->error().message(), QStringLiteral("testableId: [tid_x] -- widget has been found."));

        StepTester tester;
        // The same step and token are used again, this time with a real wait; the token has not
        // been cancelled yet.
        run(step, tester, cancel);
        advance(clock, 5'000);
        // Without a timeout of its own the step is still waiting after 5 seconds, so the cancel
        // below is what ends it.
        QVERIFY(!outcome_);
        cancel.cancel();
        // The wait is given one poll interval in which to notice the cancelled token.
        advance(clock, StepTester::pollMs);
        QVERIFY(outcome_ && !outcome_->ok());
        QCOMPARE(outcome_->error().message(), QStringLiteral("[CANCELLED]: step was cancelled by the test"));
    }
};

QTEST_MAIN(TestEnsureNotExistsStep)
#include "test_ensure_not_exists_step.moc"
