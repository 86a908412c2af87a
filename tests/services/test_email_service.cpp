#include "foundation/log_service.h"
#include "services/email_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"

#include <QTest>
#include <QUrlQuery>

using namespace zentavo;

namespace {
const QUrl kResolver(QStringLiteral("http://resolver.test"));
const QUrl kResolve(QStringLiteral("http://resolver.test/resolve"));
} // namespace

class TestEmailService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void validateEmail_data()
    {
        QTest::addColumn<std::optional<QString>>("address");
        // 0: no route (unreachable); otherwise the status of the reply.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("askedName");

        const QByteArray withAnswer = R"({"Status":0,"Answer":[{"name":"example.com.","type":15}]})";
        QTest::newRow("none") << std::optional<QString>() << 200 << withAnswer << true << QString();
        QTest::newRow("empty") << std::optional<QString>("") << 200 << withAnswer << true << QString();
        QTest::newRow("disposable in capitals")
            << std::optional<QString>("kid@MAILINATOR.COM") << 200 << withAnswer << false << QString();
        QTest::newRow("apple relay") << std::optional<QString>("x@privaterelay.appleid.com") << 200
                                     << withAnswer << false << QString();
        QTest::newRow("not a host name")
            << std::optional<QString>("a@exa mple.com") << 200 << withAnswer << false << QString();
        QTest::newRow("ampersand") << std::optional<QString>("a@example.com&type=A") << 200 << withAnswer
                                   << false << QString();
        QTest::newRow("answer present")
            << std::optional<QString>("a@Example.com") << 200 << withAnswer << true << "example.com";
        QTest::newRow("no answer") << std::optional<QString>("a@example.com") << 200
                                   << QByteArray(R"({"Status":0})") << false << "example.com";
        QTest::newRow("empty answer") << std::optional<QString>("a@example.com") << 200
                                      << QByteArray(R"({"Status":0,"Answer":[]})") << false << "example.com";
        QTest::newRow("non-existent domain") << std::optional<QString>("a@nowhere.example") << 200
                                             << QByteArray(R"({"Status":3})") << false << "nowhere.example";
        QTest::newRow("status 500") << std::optional<QString>("a@example.com") << 500 << QByteArray() << true
                                    << "example.com";
        QTest::newRow("unreadable") << std::optional<QString>("a@example.com") << 200 << QByteArray("<html>")
                                    << true << "example.com";
        QTest::newRow("unreachable") << std::optional<QString>("a@example.com") << 0 << QByteArray() << true
                                     << "example.com";
        QTest::newRow("international name") << std::optional<QString>("a@bücher.example") << 200 << withAnswer
                                            << true << "xn--bcher-kva.example";
    }
    void validateEmail()
    {
        QFETCH(std::optional<QString>, address);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        QFETCH(QString, askedName);
        FakeClock clock;
        testing::CapturedLog log;
        FakeHttpClient http;
        if (status != 0)
            http.reply("GET", kResolve, status, body);
        EmailService service(http, kResolver, LogService::instance());
        QCOMPARE(finish(service.validateEmail(address)), valid);
        if (askedName.isEmpty()) {
            QVERIFY(http.requests().isEmpty());
            return;
        }
        QCOMPARE(http.requests().size(), 1);
        const QUrlQuery query(http.lastRequest().url);
        QCOMPARE(http.lastRequest().url.path(), QStringLiteral("/resolve"));
        QCOMPARE(query.queryItemValue("name"), askedName);
        QCOMPARE(query.queryItemValue("type"), QStringLiteral("MX"));
    }

    void eachCheckAsksAgain()
    {
        FakeClock clock;
        FakeHttpClient http;
        http.reply("GET", kResolve, 200, R"({"Answer":[{"type":15}]})");
        EmailService service(http, kResolver, LogService::instance());
        QVERIFY(finish(service.validateEmail(QStringLiteral("a@example.com"))));
        QVERIFY(finish(service.validateEmail(QStringLiteral("a@example.com"))));
        QCOMPARE(http.requests().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestEmailService)
#include "test_email_service.moc"
