/*
 * Checks how a push message becomes a shown notification, or a result text that says why it did
 * not. onNotification() picks title and body, takes the key from payloadToNotificationKey(), hands
 * both with the data to the service's createNotification(), and turns the answer or an exception
 * into text. The plain service stands for the desktop, where showing fails, while ShowingService
 * records what reaches it so the tests can look at the arguments. Table-driven tests pair a
 * _data() function with the test of the same name.
 */
#include "services/awesome_notifications_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/format_error.h"
#include "foundation/log_service.h"
#include "services/push_message.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"

#include <QTest>

using namespace zentavo;

namespace {

// Shows what it is given, or fails the way the test asks.
class ShowingService : public AwesomeNotificationsService {
public:
    using AwesomeNotificationsService::AwesomeNotificationsService;

    // The arguments of one createNotification() call, kept by value so they can be read after the
    // task has ended.
    struct Shown {
        QString title;
        QString body;
        QHash<QString, QString> payload;
        std::optional<QString> key;
    };
    // Filled in call order. An empty list means no call got as far as showing.
    QList<Shown> shown;
    // Returned once the call is recorded; true leads onNotification() to "Success".
    bool answer = true;
    bool throws = false;

    QCoro::Task<bool> createNotification(
        QString title, QString body, QHash<QString, QString> payload, std::optional<QString> key) override
    {
        // The body is a coroutine, so the exception is kept in the task and comes out where the
        // task is awaited, not at the call. It is raised before the append, so a failed call
        // leaves no record.
        if (throws)
            throw FormatError(QStringLiteral("facility broke"));
        shown.append({ title, body, payload, key });
        co_return answer;
    }
};

using Part = PushMessage::Notification;

} // namespace

// Lets QTest carry these optionals as column values. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace, yet before the first addColumn() that uses the type.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<Part>)

class TestAwesomeNotificationsService : public QObject {
    Q_OBJECT

private:
    // Passed to the services that the tests build as locals; as a member it outlives them.
    AppSharedPreferences prefs_;

private Q_SLOTS:
    void desktopNeverShowsANotification()
    {
        AwesomeNotificationsService service(prefs_, LogService::instance());
        testing::CapturedLog log;
        QVERIFY(
            !finish(service.createNotification(QStringLiteral("t"), QStringLiteral("b"), {}, std::nullopt)));
        // The refused call must not set the service up as a side effect.
        QVERIFY(!service.isInitialised());
        QCOMPARE(log.count(AwesomeNotificationsService::notInitialisedMessage), 1);
        QCOMPARE(log.count(QStringLiteral("createNotification")), 1);
    }

    void pushHandlerOnTheDesktopReportsFailure()
    {
        AwesomeNotificationsService service(prefs_, LogService::instance());
        testing::CapturedLog log;
        bool synced = false;
        // Title and body are both present, so the text check passes and the failure must come from
        // the service.
        const PushMessage message { Part { QStringLiteral("Hello"), QStringLiteral("World") }, {} };
        // The coroutine reaches synced through the lambda's capture. The lambda is a temporary,
        // which lives until the end of this statement, and finish() completes the task within it.
        const QString result = finish(onNotification(message, service, [&synced]() -> QCoro::Task<void> {
            synced = true;
            co_return;
        }));
        QVERIFY(synced);
        // An answer of false gives this fixed text; an exception gives "Error: " and its message
        // instead.
        QCOMPARE(result, QStringLiteral("Something went wrong"));
    }

    void notificationKey_data()
    {
        QTest::addColumn<DocumentMap>("data");
        QTest::addColumn<std::optional<QString>>("key");
        // Device and user alone make no key: without a context the result is empty.
        QTest::newRow("no context") << DocumentMap { { QStringLiteral("childDeviceId"), QStringLiteral("d") },
            { QStringLiteral("childUserId"), QStringLiteral("u") } }
                                    << std::optional<QString>();
        // The device is joined in only when the user is there too, so this stays "pin" and not
        // "pin_d".
        QTest::newRow("context and device")
            << DocumentMap { { QStringLiteral("notificationContext"), QStringLiteral("pin") },
                   { QStringLiteral("childDeviceId"), QStringLiteral("d") } }
            << std::optional<QString>(QStringLiteral("pin"));
        // The order is context, device, user, joined with underscores.
        QTest::newRow("context, device and user")
            << DocumentMap { { QStringLiteral("notificationContext"), QStringLiteral("pin") },
                   { QStringLiteral("childDeviceId"), QStringLiteral("d") },
                   { QStringLiteral("childUserId"), QStringLiteral("u") } }
            << std::optional<QString>(QStringLiteral("pin_d_u"));
    }

    void notificationKey()
    {
        QFETCH(DocumentMap, data);
        QFETCH(std::optional<QString>, key);
        // The message has no notification part, so the key must come from the data alone.
        QCOMPARE(payloadToNotificationKey(PushMessage { std::nullopt, data }), key);
    }

    void titleAndBody_data()
    {
        QTest::addColumn<std::optional<Part>>("part");
        QTest::addColumn<DocumentMap>("data");
        QTest::addColumn<QString>("result");
        // Empty means that nothing may be shown.
        QTest::addColumn<QString>("shownTitle");
        const DocumentMap dataTexts { { QStringLiteral("title"), QStringLiteral("Data title") },
            { QStringLiteral("body"), QStringLiteral("Data body") } };
        QTest::newRow("part wins") << std::optional(Part { QStringLiteral("T"), QStringLiteral("B") })
                                   << dataTexts << "Success"
                                   << "T";
        // Title and body fall back one by one: the title comes from the data while the part still
        // gives "B".
        QTest::newRow("title from the data")
            << std::optional(Part { std::nullopt, QStringLiteral("B") }) << dataTexts << "Success"
            << "Data title";
        QTest::newRow("no part") << std::optional<Part>() << dataTexts << "Success"
                                 << "Data title";
        // Three spaces count as blank, but the message quotes the title untrimmed: one space after
        // "invalid", then the three, then "/B".
        QTest::newRow("blank title") << std::optional(Part { QStringLiteral("   "), QStringLiteral("B") })
                                     << DocumentMap() << "Title or body is/are invalid    /B"
                                     << "";
        // Texts that are missing, unlike blank ones, are written as "null".
        QTest::newRow("nothing at all")
            << std::optional<Part>() << DocumentMap() << "Title or body is/are invalid null/null"
            << "";
    }

    void titleAndBody()
    {
        QFETCH(std::optional<Part>, part);
        QFETCH(DocumentMap, data);
        QFETCH(QString, result);
        QFETCH(QString, shownTitle);
        ShowingService service(prefs_, LogService::instance());

        QCOMPARE(finish(onNotification(PushMessage { part, data }, service)), result);
        QCOMPARE(service.shown.size(), shownTitle.isEmpty() ? 0 : 1);
        // first() must not be called on an empty list, which is what the refused rows leave.
        if (!shownTitle.isEmpty())
            QCOMPARE(service.shown.first().title, shownTitle);
    }

    void payloadIsTheDataAsTexts()
    {
        ShowingService service(prefs_, LogService::instance());
        const DocumentMap data { { QStringLiteral("notificationContext"), QStringLiteral("pin") },
            { QStringLiteral("count"), 5 }, { QStringLiteral("urgent"), true } };

        QCOMPARE(finish(onNotification(
                     PushMessage { Part { QStringLiteral("T"), QStringLiteral("B") }, data }, service)),
            QStringLiteral("Success"));
        const auto& shown = service.shown.first();
        // The data has a context but no device or user, so the key is the bare context.
        QCOMPARE(shown.key, std::optional<QString>(QStringLiteral("pin")));
        // Numbers and booleans arrive as text, because the payload maps strings to strings.
        QCOMPARE(shown.payload.value(QStringLiteral("count")), QStringLiteral("5"));
        QCOMPARE(shown.payload.value(QStringLiteral("urgent")), QStringLiteral("true"));
    }

    void failureWhileShowingBecomesTheErrorResult()
    {
        ShowingService service(prefs_, LogService::instance());
        service.throws = true;
        // onNotification() catches the exception, so its caller gets a text and not a throw.
        QCOMPARE(finish(onNotification(
                     PushMessage { Part { QStringLiteral("T"), QStringLiteral("B") }, {} }, service)),
            QStringLiteral("Error: facility broke"));
    }
};

QTEST_GUILESS_MAIN(TestAwesomeNotificationsService)
#include "test_awesome_notifications_service.moc"
