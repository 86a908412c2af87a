#include "foundation/document_cast.h"
#include "model/action.h"
#include "model/avatar.h"
#include "support/foundation/scoped_localisations.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;

namespace {
const Timestamp kCreated(1'700'000'000, 0);

Action::Fields base()
{
    return Action::Fields { .userId = "u1", .action = "Change mode request", .createdAt = kCreated };
}

Action withPayload(const DocumentValue& payload)
{
    Action::Fields fields = base();
    fields.payload = payload;
    return Action(fields);
}

DocumentMap diff(const DocumentMap& now, const DocumentValue& was)
{
    return DocumentMap { { "diffNow", now }, { "diffWas", was } };
}

DocumentMap storedDocument()
{
    return DocumentMap { { "action", "Start" }, { "createdAt", kCreated }, { "userId", "u1" },
        { "deviceId", "d1" }, { "targetUserId", "u1" }, { "relatedUsers", DocumentList { "x" } },
        { "payload", DocumentList { 1, 2 } } };
}
} // namespace

class TestAction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void relatedLists_data()
    {
        // "" stands for an absent id.
        QTest::addColumn<QString>("targetUser");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("targetDevice");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QStringList>("devices");
        QTest::newRow("both devices") << ""
                                      << "d1"
                                      << "d2" << QStringList { "u1" } << QStringList { "d1", "d2" };
        QTest::newRow("target device only") << ""
                                            << ""
                                            << "d2" << QStringList { "u1" } << QStringList { "d2" };
        QTest::newRow("no device") << ""
                                   << ""
                                   << "" << QStringList { "u1" } << QStringList {};
        QTest::newRow("target user") << "u2"
                                     << ""
                                     << "" << QStringList { "u1", "u2" } << QStringList {};
        QTest::newRow("target user is the user") << "u1"
                                                 << ""
                                                 << "" << QStringList { "u1", "u1" } << QStringList {};
    }

    void relatedLists()
    {
        QFETCH(QString, targetUser);
        QFETCH(QString, device);
        QFETCH(QString, targetDevice);
        QFETCH(QStringList, users);
        QFETCH(QStringList, devices);
        auto given = [](const QString& id) { return id.isEmpty() ? std::nullopt : std::optional(id); };
        Action::Fields fields = base();
        fields.targetUserId = given(targetUser);
        fields.deviceId = given(device);
        fields.targetDeviceId = given(targetDevice);
        const Action action(fields);
        QCOMPARE(action.relatedUsers(), users);
        QCOMPARE(action.relatedDevices(), devices);
        QCOMPARE(action.forRequest().value("relatedDevices"), toDocumentValue(devices));
    }

    void expiresNinetyDaysAfterCreation()
    {
        Action::Fields fields = base();
        fields.createdAt = Timestamp::fromDateTime(QDateTime(QDate(2023, 1, 1), QTime(0, 0), QTimeZone::utc()));
        QCOMPARE(
            Action(fields).ttl().toDateTime(), QDateTime(QDate(2023, 4, 1), QTime(0, 0), QTimeZone::utc()));
        fields.ttl = kCreated;
        QCOMPARE(Action(fields).ttl(), kCreated);
    }

    void readerDerivesListsAndExpiry()
    {
        const Action action = Action::fromDocumentSnapshot("a1", storedDocument());
        QCOMPARE(action.id(), std::optional<QString>("a1"));
        QCOMPARE(action.relatedUsers(), (QStringList { "u1", "u1" }));
        QCOMPARE(action.relatedDevices(), QStringList { "d1" });
        QCOMPARE(action.ttl().seconds(), kCreated.seconds() + Action::ttlSeconds);
        QCOMPARE(action.payload(), DocumentValue(DocumentList { 1, 2 }));
        QCOMPARE(action.toJson().keys().first(), QString("id"));
        QVERIFY(!action.forRequest().contains("id"));
        QVERIFY(action.forRequest().value("doneAt").isNull());
    }

    void readerFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<DocumentValue>("value");
        QTest::newRow("no action") << "action" << DocumentValue();
        QTest::newRow("created at as milliseconds") << "createdAt" << DocumentValue(1'700'000'000'000);
        QTest::newRow("user id null") << "userId" << DocumentValue(nullptr);
        QTest::newRow("reason a number") << "reason" << DocumentValue(3);
        QTest::newRow("done at as text") << "doneAt" << DocumentValue("2024-01-01");
    }

    void readerFailures()
    {
        QFETCH(QString, key);
        QFETCH(DocumentValue, value);
        DocumentMap document = storedDocument();
        if (value.isNull() && key == "action")
            document.remove(key);
        else
            document.insert(key, value);
        QVERIFY_THROWS_EXCEPTION(std::exception, Action::fromDocumentSnapshot("a1", document));
    }

    void copyKeepsIdExpiryAndCreation()
    {
        Action::Fields fields = base();
        fields.id = "a1";
        fields.deviceId = "d1";
        fields.ttl = Timestamp(1'800'000'000, 0);
        const Action original(fields);
        const Action failed = original.copyWith(
            { .failedAt = Timestamp(1'700'000'100, 0), .failureReason = "The action was canceled" });
        QCOMPARE(failed.id(), original.id());
        QCOMPARE(failed.ttl(), original.ttl());
        QCOMPARE(failed.createdAt(), original.createdAt());
        QCOMPARE(failed.failureReason(), std::optional<QString>("The action was canceled"));
        QCOMPARE(
            original.copyWith({ .targetDeviceId = "d2" }).relatedDevices(), (QStringList { "d1", "d2" }));
    }

    void equality()
    {
        QCOMPARE(withPayload(DocumentMap { { "a", 1 } }), withPayload(DocumentMap { { "a", 1 } }));
        QCOMPARE(
            qHash(withPayload(DocumentMap { { "a", 1 } })), qHash(withPayload(DocumentMap { { "a", 1 } })));
        QVERIFY(!(withPayload(DocumentMap { { "a", 1 } }) == withPayload(DocumentMap { { "a", 2 } })));
    }

    void textFormLeavesOutPayloadAndLists()
    {
        Action::Fields fields = base();
        fields.payload = DocumentMap { { "secret", "x" } };
        const QString text = Action(fields).toString();
        QVERIFY(text.startsWith("ActionEntity{id: null, userId: u1, targetUserId: null"));
        QVERIFY(!text.contains("secret"));
        QVERIFY(!text.contains("related"));
    }

    void systemAvatarIsAnAdmin()
    {
        const Avatar system = Action::systemAvatar();
        QCOMPARE(system.id(), QString("SYSTEM_USER"));
        QCOMPARE(system.name(), QString("SYSTEM"));
        QVERIFY(system.isAdmin());
    }

    void payloadDiff_data()
    {
        QTest::addColumn<DocumentValue>("payload");
        QTest::addColumn<QString>("expected");
        QTest::newRow("limit changed, name new")
            << DocumentValue(diff(DocumentMap { { "z_name", "Max" }, { "a_limitSeconds", 5400 } },
                   DocumentMap { { "a_limitSeconds", 3600 } }))
            << "<a_limitSeconds> : ~~01:00~~ -> **01:30**  \n<z_name> : **Max**";
        QTest::newRow("old value null counts as new")
            << DocumentValue(diff(DocumentMap { { "name", "Max" } }, DocumentMap { { "name", nullptr } }))
            << "<name> : **Max**";
        QTest::newRow("markdown in a value shows as written")
            << DocumentValue(diff(DocumentMap { { "name", "**bold** [x](http://e.vil)" } }, DocumentMap {}))
            << "<name> : **\\*\\*bold\\*\\* \\[x\\]\\(http://e\\.vil\\)**";
        QTest::newRow("keys only before are not shown")
            << DocumentValue(diff(DocumentMap {}, DocumentMap { { "name", "Max" } })) << "";
        QTest::newRow("no diffWas") << DocumentValue(
            DocumentMap { { "diffNow", DocumentMap { { "n", 1 } } } })
                                    << "";
        QTest::newRow("a list") << DocumentValue(DocumentList { 1 }) << "";
        QTest::newRow("limit that is no whole number")
            << DocumentValue(diff(DocumentMap { { "a_limitSeconds", "soon" } }, DocumentMap {})) << "";
    }

    void payloadDiff()
    {
        QFETCH(DocumentValue, payload);
        QFETCH(QString, expected);
        const testing::ScopedLocalisations texts({ { "prop_log", "a_limitSeconds", "<a_limitSeconds>" },
            { "prop_log", "z_name", "<z_name>" }, { "prop_log", "name", "<name>" } });
        QCOMPARE(withPayload(payload).getPayloadDiffAsString(), expected);
    }

    void friendlyNamesAndValues()
    {
        const testing::ScopedLocalisations texts({ { "prop_log", "timeSlots_startTime", "Start of slot {}" },
            { "prop_log", "timeSlots_days", "Days of slot {}" }, { "prop_log", "avatar_color_3", "Green" } });
        QCOMPARE(Action::getFriendlyPropName("timeSlots_2_startTime"), QString("Start of slot 2"));
        QCOMPARE(Action::getFriendlyPropName("x_timeSlots_10_days_1"), QString("Days of slot 10"));
        QCOMPARE(Action::getFriendlyPropValue("bgColor", 3), QString("Green"));
        QCOMPARE(Action::getFriendlyPropValue("timeSlots_0_bgColor", 3), QString("3"));
        QCOMPARE(Action::getFriendlyPropValue("name", DocumentValue(nullptr)), QString());
    }
};

QTEST_GUILESS_MAIN(TestAction)
#include "test_action.moc"
