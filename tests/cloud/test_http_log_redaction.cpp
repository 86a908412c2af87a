#include "cloud/http_log_redaction.h"
#include "cloud/http_request.h"

#include <QTest>

using namespace zentavo;

class TestHttpLogRedaction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hidesSecretsAndKeepsTheRest_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("headerName");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("query key") << "https://maps.example/geocode?latlng=1,2&key=SECRET1"
                                   << QByteArray("Accept") << QByteArray()
                                   << QStringList { "latlng=1,2", "Accept" };
        QTest::newRow("query token, other case")
            << "https://x.example/o/a?alt=media&Token=SECRET1" << QByteArray("Accept") << QByteArray()
            << QStringList { "alt=media" };
        QTest::newRow("authorization header, lower case")
            << "https://x.example/f" << QByteArray("authorization") << QByteArray()
            << QStringList { "authorization" };
        QTest::newRow("api_key in a JSON body")
            << "https://t.example/translate" << QByteArray("Accept")
            << QByteArray(R"({"q":"hello","api_key":"SECRET1","target":"de"})")
            << QStringList { "hello", "\"de\"" };
        QTest::newRow("nested token and password")
            << "https://x.example/f" << QByteArray("Accept")
            << QByteArray(R"({"data":{"email":"a@b.c","password":"SECRET1","list":[{"token":"SECRET1"}]}})")
            << QStringList { "a@b.c" };
        QTest::newRow("not JSON: size only") << "https://x.example/f" << QByteArray("Accept")
                                             << QByteArray("key=SECRET1") << QStringList { "<11 bytes>" };
        QTest::newRow("user info in the address") << "https://me:SECRET1@x.example/f" << QByteArray("Accept")
                                                  << QByteArray() << QStringList { "x.example/f" };
    }
    void hidesSecretsAndKeepsTheRest()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, headerName);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, kept);
        HttpRequest request;
        request.method = "POST";
        request.url = QUrl(url);
        request.headers
            = { { headerName, headerName == "Accept" ? QByteArray("*/*") : QByteArray("Bearer SECRET1") } };
        request.body = body;
        const QString line = HttpLogRedaction::describe(request);
        QVERIFY2(!line.contains(QStringLiteral("SECRET1")), qPrintable(line));
        for (const QString& part : kept) {
            QVERIFY2(line.contains(part), qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestHttpLogRedaction)
#include "test_http_log_redaction.moc"
