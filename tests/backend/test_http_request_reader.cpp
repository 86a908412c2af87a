/*
 * Feeds raw bytes to HttpRequestReader::read() and checks its whole answer: state, refusal status,
 * body and the number of bytes consumed. One test runs a table of length headers through the same
 * POST head; the other reads two requests that arrive back to back, with the consumed count as the
 * border between them. No socket or server takes part.
 */
#include "backend/http_request_reader.h"

#include <QtTest>

using namespace zentavo;

// QTest keeps table columns by metatype, so addColumn and QFETCH need State declared as one; the
// macro has to stand at global scope.
Q_DECLARE_METATYPE(HttpRequestReader::State)

namespace {

const QUrl base(QStringLiteral("http://127.0.0.1:8780"));

} // namespace

// The loopback server's request reader on what a connection sends, above all where a body
// ends: a proxy in front of the server must find the same end, or a request can hide in
// another's body.
class TestHttpRequestReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bodyEndsWhereItsLengthSays_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<HttpRequestReader::State>("state");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QByteArray>("body");
        using State = HttpRequestReader::State;
        // These are 41 bytes, blank line included, the length several rows claim. Were "+41" or
        // "41, 41" taken as 0, they would be left over as a request of their own.
        const QByteArray smuggled = "GET /storage/secret HTTP/1.1\r\nHost: x\r\n\r\n";
        QTest::newRow("length") << QByteArray("Content-Length: 5\r\n") << QByteArray("hello")
                                << State::Complete << 0 << QByteArray("hello");
        QTest::newRow("no length, no body")
            << QByteArray() << QByteArray() << State::Complete << 0 << QByteArray();
        QTest::newRow("body still coming") << QByteArray("Content-Length: 9\r\n") << QByteArray("hello")
                                           << State::Incomplete << 0 << QByteArray();
        // Header names ignore case and 005 equals 5, so the repeat is no conflict.
        QTest::newRow("the same length twice")
            << QByteArray("Content-Length: 5\r\ncontent-length: 005\r\n") << QByteArray("hello")
            << State::Complete << 0 << QByteArray("hello");
        // These were once read as a length of 0 (or as the last one given), so what a proxy
        // took for the body was read as the next request.
        QTest::newRow("not a number")
            << QByteArray("Content-Length: abc\r\n") << smuggled << State::Refused << 400 << QByteArray();
        QTest::newRow("signed") << QByteArray("Content-Length: +41\r\n") << smuggled << State::Refused << 400
                                << QByteArray();
        QTest::newRow("negative") << QByteArray("Content-Length: -1\r\n") << smuggled << State::Refused << 400
                                  << QByteArray();
        QTest::newRow("a list") << QByteArray("Content-Length: 41, 41\r\n") << smuggled << State::Refused
                                << 400 << QByteArray();
        QTest::newRow("empty") << QByteArray("Content-Length:\r\n") << smuggled << State::Refused << 400
                               << QByteArray();
        QTest::newRow("two that differ") << QByteArray("Content-Length: 0\r\nContent-Length: 41\r\n")
                                         << smuggled << State::Refused << 400 << QByteArray();
        // One byte over 64 MiB (67108864). No body follows, so the refusal comes from the header
        // alone.
        QTest::newRow("over the limit") << QByteArray("Content-Length: 67108865\r\n") << QByteArray()
                                        << State::Refused << 413 << QByteArray();
        // Well-formed but too large for a 64-bit integer: it answers 413 as over the limit, not
        // 400 as malformed.
        QTest::newRow("more digits than 64 bits hold")
            << QByteArray("Content-Length: 99999999999999999999999\r\n") << QByteArray() << State::Refused
            << 413 << QByteArray();
        QTest::newRow("chunked") << QByteArray("Transfer-Encoding: chunked\r\n") << QByteArray("0\r\n\r\n")
                                 << State::Refused << 501 << QByteArray();
    }
    void bodyEndsWhereItsLengthSays()
    {
        QFETCH(QByteArray, headers);
        QFETCH(QByteArray, after);
        QFETCH(HttpRequestReader::State, state);
        QFETCH(int, refusal);
        QFETCH(QByteArray, body);
        // Each row's headers bring their own line ends, so the last CRLF is the blank line that
        // closes the head.
        const QByteArray head
            = "POST /functions/getAppTime HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
        const HttpRequestReader::Read read = HttpRequestReader::read(head + after, base);
        QCOMPARE(read.state, state);
        QCOMPARE(read.refusal, refusal);
        QCOMPARE(read.request.body, body);
        // A refused or incomplete request consumes nothing, so an unfinished one can be read again
        // from its first byte once more has come.
        QCOMPARE(read.consumed, state == HttpRequestReader::State::Complete ? head.size() + body.size() : 0);
    }

    void pipelinedRequestsAreReadOneByOne()
    {
        const QByteArray first = "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nab";
        const QByteArray second = "GET /b HTTP/1.1\r\nConnection: close\r\n\r\n";
        const HttpRequestReader::Read one = HttpRequestReader::read(first + second, base);
        QCOMPARE(one.state, HttpRequestReader::State::Complete);
        QCOMPARE(one.consumed, first.size());
        QVERIFY(one.keepAlive);
        // Dropping the consumed bytes from the buffer leaves exactly the second request.
        const HttpRequestReader::Read two = HttpRequestReader::read(second, base);
        QCOMPARE(two.state, HttpRequestReader::State::Complete);
        QCOMPARE(two.request.url.path(), QStringLiteral("/b"));
        QVERIFY(!two.keepAlive);
    }
};

QTEST_GUILESS_MAIN(TestHttpRequestReader)
#include "test_http_request_reader.moc"
