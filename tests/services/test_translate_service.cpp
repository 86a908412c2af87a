/*
 * Checks TranslateService through a fake HTTP client: what it posts, how it reads a reply and when
 * it stops waiting. Each test builds its own client and service, translates one text and compares
 * the optional that comes back. Unusable replies, an unreachable server and a timeout all have to
 * come out as an empty optional, so the caller needs no error handling of its own.
 */
#include "services/translate_service.h"

#include "foundation/json_codec.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/document_value_printing.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QTest>

using namespace zentavo;

namespace {

// The service is given this base address and appends translate itself, so the fake's replies are
// registered under endpoint.
const QUrl server(QStringLiteral("https://translate.example/api"));
const QUrl endpoint(QStringLiteral("https://translate.example/api/translate"));

} // namespace

Q_DECLARE_METATYPE(std::optional<QString>)

class TestTranslateService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestCarriesTheTrimmedTextAndTheKey()
    {
        FakeHttpClient http;
        http.reply("POST", endpoint, 200, R"({"translatedText":"Hello"})");
        const TranslateService service(http, server, QStringLiteral("key-1"));

        QCOMPARE(finish(service.translate(QStringLiteral("  Hallo \n"), QStringLiteral("de"))),
            std::optional<QString>(QStringLiteral("Hello")));

        const HttpRequest& request = http.lastRequest();
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        // Comparing parsed values makes key order and spacing irrelevant. The call passes only the
        // text and the source language; target, format and alternatives are filled in by the
        // service.
        QCOMPARE(JsonCodec::parse(request.body),
            DocumentValue(DocumentMap { { QStringLiteral("q"), QStringLiteral("Hallo") },
                { QStringLiteral("source"), QStringLiteral("de") },
                { QStringLiteral("target"), QStringLiteral("en") },
                { QStringLiteral("format"), QStringLiteral("text") }, { QStringLiteral("alternatives"), 0 },
                { QStringLiteral("api_key"), QStringLiteral("key-1") } }));
    }

    void replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("200 empty") << 200 << QByteArray() << std::optional<QString>();
        QTest::newRow("200 without the field") << 200 << QByteArray("{}") << std::optional<QString>();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << std::optional<QString>();
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << std::optional<QString>();
        QTest::newRow("field not text")
            << 200 << QByteArray(R"({"translatedText":3})") << std::optional<QString>();
        // The body decides and not the status: a 400 that carries the text field still yields x.
        QTest::newRow("error status with a text")
            << 400 << QByteArray(R"({"translatedText":"x"})") << std::optional<QString>(QStringLiteral("x"));
    }

    void replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, expected);
        FakeHttpClient http;
        http.reply("POST", endpoint, status, body);
        const TranslateService service(http, server, QString());
        QCOMPARE(finish(service.translate(QStringLiteral("Hallo"))), expected);
    }

    void unreachableServerGivesNone()
    {
        // No reply is registered here, which plays the unreachable server.
        FakeHttpClient http;
        const TranslateService service(http, server, QString());
        QCOMPARE(finish(service.translate(QStringLiteral("Hallo"))), std::optional<QString>());
    }

    void silentServerIsGivenUpAfterThirtySeconds()
    {
        FakeClock clock;
        FakeHttpClient http;
        // The reply is due after 3'600'000 ms, one hour, so the timeout comes first.
        http.reply("POST", endpoint, 200, R"({"translatedText":"late"})", {}, 3'600'000);
        const TranslateService service(http, server, QString());

        // The outer optional tells whether the call has ended, the inner one holds its answer. A
        // single optional could not tell a call still waiting from one that gave up.
        std::optional<std::optional<QString>> result;
        auto continuation
            = service.translate(QStringLiteral("Hallo")).then([&result](std::optional<QString> text) {
                  result = text;
              });
        // One millisecond before the timeout the call must still be open; the next step reaches
        // the limit exactly.
        clock.advance(TranslateService::timeoutMs - 1);
        QVERIFY(!result.has_value());
        clock.advance(1);
        QVERIFY(result.has_value());
        QCOMPARE(*result, std::optional<QString>());
        QCOMPARE(http.lastRequest().timeoutMs, TranslateService::timeoutMs);
    }
};

QTEST_GUILESS_MAIN(TestTranslateService)
#include "test_translate_service.moc"
