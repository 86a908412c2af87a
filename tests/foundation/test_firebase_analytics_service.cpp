/*
 * Checks when FirebaseAnalyticsService passes an event on, when it writes a skip line to the log
 * instead, and what it adds to the parameters. Each test builds its own service from a recording
 * sink and a context with settable answers, picks a build type, logs one event and then looks at
 * the sink and the captured log lines. The build type, the log sink and the current service
 * instance are reached through static calls and outlast a single test, so init() and cleanup() set
 * and reset the first two, and services live no longer than their scope.
 */
#include "foundation/analytics_context.h"
#include "foundation/analytics_sink.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "support/foundation/document_value_printing.h"

#include <QTest>

using namespace zentavo;

namespace {

struct SentEvent {
    QString name;
    DocumentMap parameters;
};

// Keeps what the service sends, in order, instead of sending it anywhere.
class RecordingSink : public AnalyticsSink {
public:
    QList<SentEvent> events;
    void sendEvent(const QString& name, const DocumentMap& parameters) override
    {
        events.append({ name, parameters });
    }
};

// Answers with whatever a test has put into its fields. They start out empty, which stands for
// nothing being selected.
class FixedContext : public AnalyticsContext {
public:
    std::optional<QString> accountId;
    std::optional<QString> avatarId;
    std::optional<UserType> userType;
    std::optional<QString> selectedAccountId() const override { return accountId; }
    std::optional<QString> selectedAvatarId() const override { return avatarId; }
    std::optional<UserType> selectedUserType() const override { return userType; }
};

// Replaces the environment with a map that holds just the build type. The setting is static and
// stays until the next call, so cleanup() puts it back to local.
void useBuildType(const QString& type)
{
    AppSharedPreferences::setEnvForTesting(DocumentMap { { QStringLiteral("buildType"), type } });
}

} // namespace

class TestFirebaseAnalyticsService : public QObject {
    Q_OBJECT

private:
    QStringList lines_;
    // Shared with the service, so a test can still fill the context and read the recorded events
    // after handing them over.
    std::shared_ptr<RecordingSink> sink_;
    std::shared_ptr<FixedContext> context_;

    QStringList skipLines() const
    {
        return lines_.filter(QStringLiteral("FirebaseAnalyticsService.logEvent skipped"));
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no events, log lines or
    // selections carry over.
    void init()
    {
        lines_.clear();
        LogService::instance().setSink([this](const QString& line) { lines_.append(line); });
        sink_ = std::make_shared<RecordingSink>();
        context_ = std::make_shared<FixedContext>();
    }

    void cleanup()
    {
        // The log sink captures this object, so it is taken out after each test; the logger could
        // otherwise call it after its end.
        LogService::instance().setSink({});
        useBuildType(QStringLiteral("local"));
    }

    void instanceIsTheLatestLiveService()
    {
        // Holds because no other test leaves a service alive; each one is a local variable of its
        // test.
        QVERIFY(FirebaseAnalyticsService::instance() == nullptr);
        {
            FirebaseAnalyticsService first;
            QCOMPARE(FirebaseAnalyticsService::instance(), &first);
            FirebaseAnalyticsService second;
            // The service built later takes over while the first one still exists.
            QCOMPARE(FirebaseAnalyticsService::instance(), &second);
        }
        QVERIFY(FirebaseAnalyticsService::instance() == nullptr);
    }

    void skippedOutsideProductionOrInSandbox_data()
    {
        QTest::addColumn<QString>("buildType");
        QTest::addColumn<bool>("sandbox");
        QTest::addColumn<bool>("withParameters");
        // The text expected after "with parameters: " in the log line. An event without parameters
        // prints as null there, not as an empty map.
        QTest::addColumn<QString>("written");
        QTest::newRow("local build, no parameters") << "local" << false << false << "null";
        QTest::newRow("stage build, parameters") << "stage" << false << true << "{rate: 4}";
        // Sandbox mode is enough by itself to stop an event, even in a production build.
        QTest::newRow("prod in sandbox") << "prod" << true << true << "{rate: 4}";
    }

    void skippedOutsideProductionOrInSandbox()
    {
        QFETCH(QString, buildType);
        QFETCH(bool, sandbox);
        QFETCH(bool, withParameters);
        QFETCH(QString, written);
        useBuildType(buildType);
        FirebaseAnalyticsService service(context_, sink_);
        if (sandbox)
            service.enterSandboxMode();

        service.logEvent(GaEvents::LEARNING_CARD_RATE,
            withParameters ? std::optional(DocumentMap { { QStringLiteral("rate"), 4 } }) : std::nullopt);

        QVERIFY(sink_->events.isEmpty());
        // A skipped event leaves exactly one line, so that it can be told from an event dropped in
        // silence.
        QCOMPARE(skipLines().size(), 1);
        QVERIFY2(skipLines().first().contains(
                     QStringLiteral(
                         "skipped in sandbox mode or non-prod mode: LEARNING_CARD_RATE with parameters: ")
                     + written),
            qPrintable(skipLines().first()));
    }

    void productionSendsExactNameWithCommonParameters_data()
    {
        QTest::addColumn<bool>("desktopHost");
        QTest::addColumn<bool>("avatarSelected");
        QTest::addColumn<DocumentMap>("expected");
        const DocumentValue caller(QStringLiteral("btn_ok"));
        // The platform value does not name the real system: the Linux host used for this row is
        // reported as windows, the Android one in the next row as unknown.
        QTest::newRow("desktop, avatar selected")
            << true << true
            << DocumentMap { { QStringLiteral("platform"), QStringLiteral("windows") },
                   { QStringLiteral("id"), caller },
                   { QStringLiteral("account_id"), QStringLiteral("acc-1") },
                   { QStringLiteral("avatar_id"), QStringLiteral("av-7") },
                   { QStringLiteral("user_type"), QStringLiteral("TRUSTED_CHILD") } };
        // Without a selected avatar and user type their keys are left out. A null under avatar_id
        // would fail, because map equality tells a stored null from a missing key.
        QTest::newRow("mobile, no avatar")
            << false << false
            << DocumentMap { { QStringLiteral("platform"), QStringLiteral("unknown") },
                   { QStringLiteral("id"), caller },
                   { QStringLiteral("account_id"), QStringLiteral("acc-1") } };
    }

    void productionSendsExactNameWithCommonParameters()
    {
        QFETCH(bool, desktopHost);
        QFETCH(bool, avatarSelected);
        QFETCH(DocumentMap, expected);
        useBuildType(QStringLiteral("prod"));
        // The override ends with this object, so it must be a named variable; a temporary would be
        // gone before the event is logged.
        SecurePlatform::ScopedOverride platform(
            desktopHost ? SecurePlatform::Kind::Linux : SecurePlatform::Kind::Android);
        context_->accountId = QStringLiteral("acc-1");
        if (avatarSelected) {
            context_->avatarId = QStringLiteral("av-7");
            context_->userType = UserType::TRUSTED_CHILD;
        }
        FirebaseAnalyticsService service(context_, sink_);

        // The caller's own "platform" is overwritten.
        service.logEvent(GaEvents::ONBORDING_LOGOUT,
            DocumentMap { { QStringLiteral("platform"), QStringLiteral("mine") },
                { QStringLiteral("id"), QStringLiteral("btn_ok") } });

        QCOMPARE(sink_->events.size(), 1);
        // The event name is the spelling of the constant, letter for letter, so changing that
        // spelling would change what is sent.
        QCOMPARE(sink_->events.first().name, QStringLiteral("ONBORDING_LOGOUT"));
        // Map equality ignores key order, so the order in which the common parameters are added is
        // free.
        QCOMPARE(sink_->events.first().parameters, expected);
        QVERIFY(skipLines().isEmpty());
    }

    // The skip line is tied to the build type and sandbox mode. In production a missing sink
    // leaves no such line, and the call must simply return.
    void productionWithoutSinkOrContextDropsQuietly()
    {
        useBuildType(QStringLiteral("prod"));
        FirebaseAnalyticsService service;
        service.logEvent(GaEvents::UI_ELEMENT_CLICK);
        QVERIFY(skipLines().isEmpty());
        // With no context the platform is the one common parameter left. Its value depends on the
        // host running the test, as no override is set here, so just the key is compared.
        QCOMPARE(service.withCommonParameters({}).keys(), QStringList { QStringLiteral("platform") });
    }
};

QTEST_GUILESS_MAIN(TestFirebaseAnalyticsService)
#include "test_firebase_analytics_service.moc"
