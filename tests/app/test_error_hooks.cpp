/*
 * Checks how ErrorHooks sorts errors into those it reports and those it drops. Errors enter by
 * three roads: passed straight to handle, thrown inside UncaughtErrorRegistry::guard, or written
 * through Qt's critical messages. The tests that count reports install the hooks with a callback
 * that collects them, while the guard test leaves the callback out and reads the log instead. The
 * hooks outlast the test function that installs them, so each one is followed by an uninstall.
 */
#include "app/error_hooks.h"
#include "foundation/error.h"
#include "foundation/log_service.h"
#include "foundation/state_error.h"
#include "foundation/uncaught_error_registry.h"

#include <QTest>

#include <stdexcept>

using namespace zentavo;

namespace {

// Builds the error a data row names. A kind without a branch of its own, such as "plain
// exception", falls through to the runtime_error, so a misspelt ordinary kind would be expected
// dropped but arrive as an error without a code.
std::exception_ptr errorOf(const QString& kind)
{
    // Here the code stands in the message's bracketed prefix; the Error kinds below carry it as a
    // separate value, so the rows cover both ways of finding it.
    if (kind == QLatin1String("store permission"))
        return std::make_exception_ptr(StateError(
            QStringLiteral("[cloud_firestore/permission-denied] Missing or insufficient permissions.")));
    if (kind == QLatin1String("store not found"))
        return std::make_exception_ptr(Error(QStringLiteral("not-found"), QStringLiteral("No document")));
    if (kind == QLatin1String("sign-in unauthorized"))
        return std::make_exception_ptr(
            Error(QStringLiteral("unauthorized"), QStringLiteral("Token expired")));
    if (kind == QLatin1String("connection failure"))
        return std::make_exception_ptr(
            Error(QStringLiteral("unavailable"), QStringLiteral("Connection refused")));
    if (kind == QLatin1String("store internal"))
        return std::make_exception_ptr(Error(QStringLiteral("internal"), QStringLiteral("Broken")));
    return std::make_exception_ptr(std::runtime_error("Index out of range"));
}

} // namespace

class TestErrorHooks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function and every data row, also after a failed one. The
    // callbacks hold references to local variables of the test, so they must not stay installed
    // for the next row.
    void cleanup() { ErrorHooks::uninstall(); }

    // Two hooks, two builds and six kinds give 24 rows.
    void ordinaryErrorsAreDroppedOthersReportedOutsideLocalBuilds_data()
    {
        QTest::addColumn<int>("hook");
        QTest::addColumn<bool>("reportingEnabled");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("reported");
        const QList<QPair<ErrorHooks::Hook, QString>> hooks { { ErrorHooks::Hook::Framework, "framework" },
            { ErrorHooks::Hook::Platform, "platform" } };
        for (const auto& [hook, hookName] : hooks) {
            for (bool enabled : { true, false }) {
                const QString build = enabled ? QStringLiteral("stage") : QStringLiteral("local");
                // Each kind of error and whether it belongs to ordinary operation.
                const QList<QPair<QString, bool>> kinds { { "store permission", true },
                    { "store not found", true }, { "sign-in unauthorized", true },
                    { "connection failure", true }, { "store internal", false },
                    { "plain exception", false } };
                for (const auto& [kind, ordinary] : kinds) {
                    // A report is expected when reporting is enabled and the kind is not ordinary:
                    // "store internal" gives true in the stage rows and false in the local ones,
                    // "store not found" gives false in both.
                    QTest::addRow(
                        "%s, %s build, %s", qPrintable(hookName), qPrintable(build), qPrintable(kind))
                        << static_cast<int>(hook) << enabled << kind << (enabled && !ordinary);
                }
            }
        }
    }
    void ordinaryErrorsAreDroppedOthersReportedOutsideLocalBuilds()
    {
        QFETCH(int, hook);
        QFETCH(bool, reportingEnabled);
        QFETCH(QString, kind);
        QFETCH(bool, reported);
        QStringList reports;
        ErrorHooks::install(LogService::instance(), reportingEnabled,
            [&reports](ErrorHooks::Hook, const QString& text) { reports << text; });
        // The hook travels through the table as an int, a type Qt Test can store without a
        // metatype declaration, and is cast back here.
        ErrorHooks::handle(static_cast<ErrorHooks::Hook>(hook), ErrorHooks::describe(errorOf(kind)));
        QCOMPARE(reports.size(), reported ? 1 : 0);
    }

    void theCodeIsReadFromErrorValuesAndMessagePrefixes_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::newRow("store prefix") << "[cloud_firestore/not-found] Gone"
                                      << "not-found";
        QTest::newRow("auth prefix") << "[firebase_auth/unauthorized] No"
                                     << "unauthorized";
        QTest::newRow("no prefix") << "permission-denied somewhere in the text"
                                   << "";
        QTest::newRow("prefix not at the start") << "x [cloud_firestore/not-found]"
                                                 << "";
    }
    void theCodeIsReadFromErrorValuesAndMessagePrefixes()
    {
        QFETCH(QString, message);
        QFETCH(QString, code);
        const ErrorHooks::Details details = ErrorHooks::describe(message);
        // A missing code becomes a null QString, which compares equal to the "" of the last two
        // rows.
        QCOMPARE(details.code.value_or(QString()), code);
        // The prefix is read but not cut off: the text stays the whole message.
        QCOMPARE(details.text, message);
    }

    void anErrorThrownOutOfAnEventReachesTheLog()
    {
        QStringList logged;
        LogService::instance().setSink([&logged](const QString& line) { logged << line; });
        ErrorHooks::install(LogService::instance(), true);
        UncaughtErrorRegistry::guard(
            QStringLiteral("timer"), [] { throw std::runtime_error("Boom in a timer"); });
        UncaughtErrorRegistry::guard(QStringLiteral("timer"),
            [] { throw Error(QStringLiteral("permission-denied"), QStringLiteral("Not yours")); });
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the sink writing to a destroyed list.
        LogService::instance().setSink(LogService::standardErrorSink());
        // Two errors were thrown, but permission-denied is ordinary, so one report remains. The
        // size is checked ahead of first(), which needs a non-empty list.
        QCOMPARE(logged.filter(ErrorHooks::reportPrefix).size(), 1);
        QVERIFY(logged.filter(ErrorHooks::reportPrefix).first().contains(QStringLiteral("Boom in a timer")));
    }

    void criticalQtMessagesAreReportedLesserOnesNot()
    {
        QStringList reports;
        ErrorHooks::install(
            LogService::instance(), true, [&reports](ErrorHooks::Hook hook, const QString& text) {
                // A mismatch here marks the test failed but returns from the callback alone, so
                // that text is not collected.
                QCOMPARE(hook, ErrorHooks::Hook::Framework);
                reports << text;
            });
        qWarning("a warning");
        qCritical("a critical failure");
        // Severity is not enough: a critical message with an ordinary code is dropped as well.
        qCritical("[cloud_firestore/permission-denied] denied");
        QCOMPARE(reports, QStringList { QStringLiteral("a critical failure") });
    }

    void uninstallingStopsReporting()
    {
        int reports = 0;
        ErrorHooks::install(
            LogService::instance(), true, [&reports](ErrorHooks::Hook, const QString&) { ++reports; });
        ErrorHooks::uninstall();
        qCritical("after uninstall");
        // Tries the direct road too, since the message above tests just the Qt one.
        ErrorHooks::handle(ErrorHooks::Hook::Platform, ErrorHooks::describe(QStringLiteral("late")));
        QCOMPARE(reports, 0);
    }
};

QTEST_GUILESS_MAIN(TestErrorHooks)
#include "test_error_hooks.moc"
