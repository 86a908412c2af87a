#include "services/google_map_tile_service.h"

#include <QTest>

using namespace zentavo;

Q_DECLARE_METATYPE(GoogleTileErrorAction)

class TestGoogleMapTileService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void repliesAreClassified_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<QByteArray>>("body");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<GoogleTileErrorAction>("action");
        QTest::addColumn<QString>("message");
        using A = GoogleTileErrorAction;
        const auto none = std::optional<QByteArray>();
        QTest::newRow("401 without a body") << 401 << none << "expired" << A::sessionExpired << "HTTP 401";
        QTest::newRow("403 empty body")
            << 403 << std::optional<QByteArray>("") << "forbidden" << A::nonRetryable << "";
        QTest::newRow("429 not JSON") << 429 << std::optional<QByteArray>("slow down") << "rateLimitExceeded"
                                      << A::rateLimited << "slow down";
        QTest::newRow("500") << 500 << none << "unknown" << A::nonRetryable << "HTTP 500";
        QTest::newRow("quota in the body wins over the status")
            << 400
            << std::optional<QByteArray>(
                   R"({"error":{"message":"Quota used up","errors":[{"reason":"quotaExceeded"}]}})")
            << "quotaExceeded" << A::rateLimited << "Quota used up";
        QTest::newRow("empty errors list: the status decides")
            << 401 << std::optional<QByteArray>(R"({"error":{"message":"Session gone","errors":[]}})")
            << "expired" << A::sessionExpired << "Session gone";
        QTest::newRow("other reason")
            << 400 << std::optional<QByteArray>(R"({"error":{"errors":[{"reason":"badRequest"}]}})")
            << "badRequest" << A::nonRetryable << R"({"error":{"errors":[{"reason":"badRequest"}]}})";
    }
    void repliesAreClassified()
    {
        QFETCH(int, status);
        QFETCH(std::optional<QByteArray>, body);
        QFETCH(QString, reason);
        QFETCH(GoogleTileErrorAction, action);
        QFETCH(QString, message);
        const GoogleTileApiException failure = GoogleMapTileService::classifyResponse(status, body);
        QCOMPARE(failure.reason(), reason);
        QCOMPARE(failure.action(), action);
        QCOMPARE(failure.detail(), message);
        QCOMPARE(failure.message(),
            "GoogleTileApiException: " + reason + " (GoogleTileErrorAction." + name(action)
                + "): " + message);
    }

    void sessionJsonNeedsAllFiveKeys()
    {
        const GoogleTileSession session { "tok", Timestamp::fromMillisecondsSinceEpoch(1'767'000'000'000),
            512, 256, "jpeg" };
        const DocumentMap json = session.toJson();
        QCOMPARE(GoogleTileSession::fromJson(json), std::optional<GoogleTileSession>(session));
        for (const QString& key : json.keys()) {
            DocumentMap missing = json;
            missing.remove(key);
            QVERIFY2(!GoogleTileSession::fromJson(missing), qPrintable(key));
        }
        DocumentMap textExpiry = json;
        textExpiry.insert("expiry", "soon");
        QVERIFY(!GoogleTileSession::fromJson(textExpiry));
    }
};

QTEST_GUILESS_MAIN(TestGoogleMapTileService)
#include "test_google_map_tile_service.moc"
