#include "cloud/field_value.h"
#include "cloud/store_error.h"
#include "cloud/store_message_codec.h"
#include "cloud/value_codec.h"
#include "support/foundation/document_value_printing.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace zentavo;

Q_DECLARE_METATYPE(StoreMessage)

namespace {

bool identicalValues(const DocumentValue& a, const DocumentValue& b)
{
    return DocumentMap { { "v", a } }.identical(DocumentMap { { "v", b } });
}

QString messageDifference(const QuerySpec& a, const QuerySpec& b)
{
    if (a.collectionPath() != b.collectionPath()) {
        return QStringLiteral("collection");
    }
    if (a.filters().size() != b.filters().size()) {
        return QStringLiteral("filter count");
    }
    for (qsizetype i = 0; i < a.filters().size(); ++i) {
        const QueryFilter& x = a.filters().at(i);
        const QueryFilter& y = b.filters().at(i);
        if (!(x.field == y.field) || x.op != y.op || !identicalValues(x.value, y.value) || x.keys != y.keys) {
            return QStringLiteral("filter %1").arg(i);
        }
    }
    if (a.explicitOrders().size() != b.explicitOrders().size()) {
        return QStringLiteral("order count");
    }
    for (qsizetype i = 0; i < a.explicitOrders().size(); ++i) {
        if (!(a.explicitOrders().at(i).field == b.explicitOrders().at(i).field)
            || a.explicitOrders().at(i).descending != b.explicitOrders().at(i).descending) {
            return QStringLiteral("order %1").arg(i);
        }
    }
    if (a.limit() != b.limit()) {
        return QStringLiteral("limit");
    }
    if (a.buildError() != b.buildError()) {
        return QStringLiteral("build error");
    }
    return {};
}

QString messageDifference(const QList<DocumentSnapshot>& a, const QList<DocumentSnapshot>& b)
{
    if (a.size() != b.size()) {
        return QStringLiteral("document count");
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        // The snapshot's equality compares kinds and key order.
        if (!(a.at(i) == b.at(i)) || a.at(i).collectionPath() != b.at(i).collectionPath()) {
            return QStringLiteral("document %1").arg(i);
        }
    }
    return {};
}

QString messageDifference(const WriteOperation& a, const WriteOperation& b)
{
    if (a.kind != b.kind || a.collectionPath != b.collectionPath || a.id != b.id) {
        return QStringLiteral("kind or path");
    }
    if (!a.data.identical(b.data)) {
        return QStringLiteral("data");
    }
    if (a.fields.size() != b.fields.size()) {
        return QStringLiteral("field count");
    }
    for (qsizetype i = 0; i < a.fields.size(); ++i) {
        if (!(a.fields.at(i).first == b.fields.at(i).first)
            || !identicalValues(a.fields.at(i).second, b.fields.at(i).second)) {
            return QStringLiteral("field %1").arg(i);
        }
    }
    return {};
}

// The first field in which two messages differ, empty when none does.
QString messageDifference(const StoreMessage& a, const StoreMessage& b)
{
    if (a.type != b.type) {
        return QStringLiteral("type");
    }
    if (a.requestId != b.requestId || a.listenerId != b.listenerId) {
        return QStringLiteral("rid or lid");
    }
    if (a.protocolVersion != b.protocolVersion || a.token != b.token) {
        return QStringLiteral("version or token");
    }
    if (a.collectionPath != b.collectionPath || a.id != b.id) {
        return QStringLiteral("document path");
    }
    if (const QString query = messageDifference(a.query, b.query); !query.isEmpty()) {
        return QStringLiteral("query: ") + query;
    }
    if (a.writes.size() != b.writes.size()) {
        return QStringLiteral("write count");
    }
    for (qsizetype i = 0; i < a.writes.size(); ++i) {
        if (const QString write = messageDifference(a.writes.at(i), b.writes.at(i)); !write.isEmpty()) {
            return QStringLiteral("write %1: ").arg(i) + write;
        }
    }
    if (a.expected.size() != b.expected.size()) {
        return QStringLiteral("expected count");
    }
    for (qsizetype i = 0; i < a.expected.size(); ++i) {
        const ReadVersion& x = a.expected.at(i);
        const ReadVersion& y = b.expected.at(i);
        if (x.collectionPath != y.collectionPath || x.id != y.id || x.version != y.version) {
            return QStringLiteral("expected %1").arg(i);
        }
    }
    if (a.queryReads.size() != b.queryReads.size()) {
        return QStringLiteral("query read count");
    }
    for (qsizetype i = 0; i < a.queryReads.size(); ++i) {
        const QString query = messageDifference(a.queryReads.at(i).query, b.queryReads.at(i).query);
        const QString documents
            = messageDifference(a.queryReads.at(i).documents, b.queryReads.at(i).documents);
        if (!query.isEmpty() || !documents.isEmpty()) {
            return QStringLiteral("query read %1: %2%3").arg(i).arg(query, documents);
        }
    }
    if (a.writeId != b.writeId || a.resume != b.resume) {
        return QStringLiteral("wid or resume");
    }
    if (a.document.has_value() != b.document.has_value()
        || (a.document && !messageDifference(QList { *a.document }, QList { *b.document }).isEmpty())
        || a.documentVersion != b.documentVersion) {
        return QStringLiteral("document");
    }
    if (a.querySnapshot.has_value() != b.querySnapshot.has_value()
        || (a.querySnapshot
            && (a.querySnapshot->fromCache() != b.querySnapshot->fromCache()
                || !messageDifference(a.querySnapshot->documents(), b.querySnapshot->documents())
                        .isEmpty()))) {
        return QStringLiteral("query snapshot");
    }
    if (a.error != b.error) {
        return QStringLiteral("error");
    }
    return {};
}

StoreMessage messageOf(StoreMessage::Type type, std::optional<qint64> rid = std::nullopt)
{
    StoreMessage m;
    m.type = type;
    m.requestId = rid;
    return m;
}

// Values that only an exact encoding keeps apart.
DocumentMap exactlyKeptValues()
{
    return DocumentMap { { "three", 3 }, { "threeDouble", 3.0 }, { "null", nullptr },
        { "bytes", DocumentValue::fromBytes(QByteArray("a\0b", 3)) }, { "text", "a\0b" },
        { "nan", std::nan("") }, { "negativeZero", -0.0 }, { "max", std::numeric_limits<qint64>::max() },
        { "when", Timestamp(1700000000, 123456789) }, { "where", GeoPoint { 47.5, -122.25 } },
        { "nested", DocumentMap { { "z", 1 }, { "a", DocumentList { 1, 2.0, nullptr } } } },
        { "Grüße", QStringLiteral("日本 👋") } };
}

QuerySpec queryOfEveryCondition()
{
    return QuerySpec("families/f1/children")
        .withFilter(FieldPath::fromDotted("age"), QueryOperator::Equal, 3)
        .withFilter(FieldPath::fromDotted("score"), QueryOperator::NotEqual, 3.0)
        .withFilter(FieldPath::fromDotted("a.b"), QueryOperator::Less, 10)
        .withFilter(FieldPath::fromDotted("a.c"), QueryOperator::LessOrEqual, "m")
        .withFilter(FieldPath(QStringList { "dotted.key", "x" }), QueryOperator::Greater, Timestamp(5, 6))
        .withFilter(FieldPath::fromDotted("b"), QueryOperator::GreaterOrEqual, false)
        .withFilter(FieldPath::fromDotted("c"), QueryOperator::In, DocumentList { 1, "1", nullptr })
        .withFilter(FieldPath::fromDotted("d"), QueryOperator::NotIn, DocumentList { 2 })
        .withFilter(FieldPath::fromDotted("tags"), QueryOperator::ArrayContains, "x")
        .withFilter(FieldPath::fromDotted("tags"), QueryOperator::ArrayContainsAny, DocumentList { "y", 3 })
        .withFilter(
            FieldPath::documentId(), QueryOperator::In, DocumentList { "c1", "families/f1/children/c2" })
        .withOrder(FieldPath::fromDotted("age"), true)
        .withOrder(FieldPath::documentId(), false)
        .withLimit(25);
}

} // namespace

class TestStoreMessageCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyMessageReadsBackAsSent_data();
    void everyMessageReadsBackAsSent();
    void faultyFramesAreRefusedWithTheirRequestId_data();
    void faultyFramesAreRefusedWithTheirRequestId();
    void aFrameOverTheLimitIsRefusedUnread();
};

void TestStoreMessageCodec::everyMessageReadsBackAsSent_data()
{
    using Type = StoreMessage::Type;
    QTest::addColumn<StoreMessage>("sent");

    StoreMessage hello = messageOf(Type::Hello);
    hello.protocolVersion = StoreProtocol::version;
    hello.token = "header.payload.signature";
    QTest::newRow("hello") << hello;
    hello.token.clear();
    hello.requestId = 1;
    QTest::newRow("hello signed out") << hello;

    StoreMessage welcome = messageOf(Type::Welcome);
    welcome.protocolVersion = 1;
    QTest::newRow("welcome") << welcome;

    StoreMessage token = messageOf(Type::Token, 2);
    token.token = "renewed";
    QTest::newRow("token") << token;
    token.token.clear();
    QTest::newRow("token signing out") << token;

    StoreMessage get = messageOf(Type::Get, 3);
    get.collectionPath = "accounts/a1/devices";
    get.id = "d1";
    QTest::newRow("get") << get;

    StoreMessage query = messageOf(Type::Query, 4);
    query.query = queryOfEveryCondition();
    QTest::newRow("query with every condition") << query;
    query.query = QuerySpec("items");
    QTest::newRow("query of a whole collection") << query;
    query.query = QuerySpec("items").withFilter(FieldPath::fromDotted("n"), QueryOperator::Less, nullptr);
    QTest::newRow("query with a fault found while building") << query;
    query.query = QuerySpec("items")
                      .withError(StoreError::make("invalid-argument", "Bad path", "detail"))
                      .withFilter(FieldPath::fromDotted("n"), QueryOperator::In, DocumentList {});
    QTest::newRow("query with a fault given by its maker") << query;
    query.query = QuerySpec("items").withLimit(0);
    QTest::newRow("query with a refused limit") << query;

    StoreMessage commit = messageOf(Type::Commit, 5);
    commit.writes = {
        WriteOperation { WriteOperation::Kind::Set, "items", "a", exactlyKeptValues(), {} },
        WriteOperation { WriteOperation::Kind::Merge, "items", "b",
            DocumentMap { { "at", FieldValue::serverTimestamp() }, { "gone", FieldValue::deleteField() },
                { "n", FieldValue::increment(3) }, { "x", FieldValue::increment(2.5) },
                { "tags", FieldValue::arrayUnion({ "a", 1 }) }, { "old", FieldValue::arrayRemove({ 1.0 }) } },
            {} },
        WriteOperation { WriteOperation::Kind::Update, "items", "c", {},
            { { FieldPath::fromDotted("a.b"), FieldValue::increment(-1) },
                { FieldPath(QStringList { "key.with.dots" }), nullptr },
                { FieldPath::fromDotted("gone"), FieldValue::deleteField() },
                { FieldPath::fromDotted("at"), FieldValue::serverTimestamp() },
                { FieldPath::fromDotted("list"), FieldValue::arrayUnion({ DocumentMap { { "k", 1 } } }) },
                { FieldPath::fromDotted("list2"), FieldValue::arrayRemove({ "x" }) } } },
        WriteOperation { WriteOperation::Kind::Create, "items", "d", DocumentMap {}, {} },
        WriteOperation { WriteOperation::Kind::Delete, "items", "e", {}, {} },
    };
    commit.expected = { ReadVersion { "items", "a", 7 }, ReadVersion { "items", "missing", 0 } };
    commit.queryReads = { QueryRead { queryOfEveryCondition(),
        { DocumentSnapshot("families/f1/children", "c1", true, DocumentMap { { "age", 3 } }) } } };
    commit.writeId = "7b0c6c1e-4f9a-4d7e-9c1a-1f2e3d4c5b6a";
    QTest::newRow("commit with every write, sentinel and read") << commit;
    StoreMessage bareCommit = messageOf(Type::Commit, 6);
    QTest::newRow("commit of nothing") << bareCommit;

    StoreMessage listenDoc = messageOf(Type::ListenDocument, 7);
    listenDoc.listenerId = 70;
    listenDoc.collectionPath = "items";
    listenDoc.id = "a";
    QTest::newRow("listenDoc") << listenDoc;
    listenDoc.resume = 0;
    QTest::newRow("listenDoc resumed from the start") << listenDoc;
    listenDoc.resume = 123456789012;
    QTest::newRow("listenDoc resumed") << listenDoc;

    StoreMessage listenQuery = messageOf(Type::ListenQuery, 8);
    listenQuery.listenerId = 80;
    listenQuery.query = queryOfEveryCondition();
    listenQuery.resume = 42;
    QTest::newRow("listenQuery resumed") << listenQuery;

    StoreMessage unlisten = messageOf(Type::Unlisten, 9);
    unlisten.listenerId = 80;
    QTest::newRow("unlisten") << unlisten;
    QTest::newRow("ping") << messageOf(Type::Ping, 10);
    QTest::newRow("ping without a request id") << messageOf(Type::Ping);
    QTest::newRow("pong") << messageOf(Type::Pong, 10);

    QTest::newRow("result of a commit") << messageOf(Type::Result, 5);
    StoreMessage found = messageOf(Type::Result, 3);
    found.document = DocumentSnapshot("accounts/a1/devices", "d1", true, exactlyKeptValues());
    found.documentVersion = 12;
    QTest::newRow("result of a get") << found;
    found.document = DocumentSnapshot("accounts/a1/devices", "gone", false, {});
    found.documentVersion = 0;
    QTest::newRow("result of a get of a missing document") << found;
    StoreMessage rows = messageOf(Type::Result, 4);
    rows.querySnapshot
        = QuerySnapshot({ DocumentSnapshot("items", "a", true, exactlyKeptValues()),
                            DocumentSnapshot("items", "b", true, DocumentMap { { "n", 3.0 } }) },
            false);
    QTest::newRow("result of a query") << rows;
    rows.querySnapshot = QuerySnapshot({}, true);
    QTest::newRow("result of a query from the cache, empty") << rows;

    StoreMessage error = messageOf(Type::Error, 5);
    error.error = StoreError::permissionDenied("accounts/other");
    QTest::newRow("error") << error;
    error.requestId.reset();
    error.error = StoreError::make("invalid-argument", "The message is not in the store's value encoding");
    QTest::newRow("error without a request") << error;

    StoreMessage snapshot = messageOf(Type::Snapshot);
    snapshot.listenerId = 70;
    snapshot.resume = 99;
    snapshot.document = DocumentSnapshot("items", "a", true, DocumentMap { { "n", 3 } });
    QTest::newRow("snapshot of a document") << snapshot;
    snapshot.document.reset();
    snapshot.listenerId = 80;
    snapshot.querySnapshot = QuerySnapshot({ DocumentSnapshot("items", "a", true, {}) }, false);
    QTest::newRow("snapshot of a query") << snapshot;
    snapshot.querySnapshot = QuerySnapshot({}, false);
    QTest::newRow("snapshot of an empty query") << snapshot;

    StoreMessage listenError = messageOf(Type::ListenError);
    listenError.listenerId = 70;
    listenError.error = StoreError::permissionDenied();
    QTest::newRow("listenError") << listenError;
}

void TestStoreMessageCodec::everyMessageReadsBackAsSent()
{
    QFETCH(StoreMessage, sent);
    const QByteArray frame = StoreMessageCodec::encode(sent);
    std::optional<qint64> requestId = -1;
    const Outcome<StoreMessage> read = StoreMessageCodec::decode(frame, &requestId);
    QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.error().toString()));
    QCOMPARE(requestId, sent.requestId);
    const QString difference = messageDifference(sent, read.value());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The form is stable: what was read is written the same again.
    QCOMPARE(StoreMessageCodec::encode(read.value()), frame);
}

void TestStoreMessageCodec::faultyFramesAreRefusedWithTheirRequestId_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<std::optional<qint64>>("requestId");
    QTest::addColumn<QString>("says");

    auto frameOf = [](const DocumentMap& map) { return ValueCodec::encodeDocument(map); };
    const std::optional<qint64> none;
    const QByteArray good = StoreMessageCodec::encode([] {
        StoreMessage get;
        get.type = StoreMessage::Type::Get;
        get.requestId = 3;
        get.collectionPath = "items";
        get.id = "a";
        return get;
    }());

    QTest::newRow("empty frame") << QByteArray() << none << "value encoding";
    QTest::newRow("text, not the value encoding") << QByteArray(R"({"t":"get"})") << none << "value encoding";
    QTest::newRow("truncated") << good.left(good.size() - 1) << none << "value encoding";
    QTest::newRow("trailing bytes") << good + '\0' << none << "value encoding";
    QTest::newRow("no type") << frameOf({ { "rid", 1 } }) << std::optional<qint64>(1) << "lacks \"t\"";
    QTest::newRow("type not text") << frameOf({ { "t", 1 }, { "rid", 2 } }) << std::optional<qint64>(2)
                                   << "\"t\" is not";
    QTest::newRow("unknown type") << frameOf({ { "t", "drop" }, { "rid", 3 } }) << std::optional<qint64>(3)
                                  << "unknown";
    QTest::newRow("rid not an integer") << frameOf({ { "t", "ping" }, { "rid", 1.0 } }) << none << "\"rid\"";
    QTest::newRow("get without rid") << frameOf({ { "t", "get" }, { "collection", "c" }, { "id", "a" } })
                                     << none << "needs a \"rid\"";
    QTest::newRow("get without id") << frameOf({ { "t", "get" }, { "rid", 4 }, { "collection", "c" } })
                                    << std::optional<qint64>(4) << "lacks \"id\"";
    QTest::newRow("get with an id not text")
        << frameOf({ { "t", "get" }, { "rid", 4 }, { "collection", "c" }, { "id", 5 } })
        << std::optional<qint64>(4) << "\"id\" is not";
    QTest::newRow("hello without version") << frameOf({ { "t", "hello" } }) << none << "\"version\"";
    QTest::newRow("token too long") << frameOf(
        { { "t", "token" }, { "rid", 5 }, { "token", QString(StoreProtocol::maxTokenBytes + 1, 'x') } })
                                    << std::optional<qint64>(5) << "longer";

    auto queryFrame = [&frameOf](const DocumentMap& query) {
        return frameOf({ { "t", "query" }, { "rid", 6 }, { "query", query } });
    };
    const std::optional<qint64> six = 6;
    QTest::newRow("query not a map") << frameOf({ { "t", "query" }, { "rid", 6 }, { "query", "items" } })
                                     << six << "\"query\" is not";
    QTest::newRow("query without collection") << queryFrame({}) << six << "lacks \"collection\"";
    QTest::newRow("unknown operator") << queryFrame({ { "collection", "c" },
        { "filters",
            DocumentList {
                DocumentMap { { "field", DocumentList { "a" } }, { "op", "~" }, { "value", 1 } } } } })
                                      << six << "operator";
    QTest::newRow("filter without value") << queryFrame({ { "collection", "c" },
        { "filters", DocumentList { DocumentMap { { "field", DocumentList { "a" } }, { "op", "==" } } } } })
                                          << six << "lacks \"value\"";
    QTest::newRow("filter not a map")
        << queryFrame({ { "collection", "c" }, { "filters", DocumentList { 1 } } }) << six << "not a map";
    QTest::newRow("field path of no segment") << queryFrame({ { "collection", "c" },
        { "orders", DocumentList { DocumentMap { { "field", DocumentList {} } } } } })
                                              << six << "segment";
    QTest::newRow("field path with an empty segment") << queryFrame({ { "collection", "c" },
        { "orders", DocumentList { DocumentMap { { "field", DocumentList { "a", "" } } } } } })
                                                      << six << "empty";
    QTest::newRow("field path with a number") << queryFrame({ { "collection", "c" },
        { "orders", DocumentList { DocumentMap { { "field", DocumentList { 1 } } } } } })
                                              << six << "not text";
    QTest::newRow("field named by other text") << queryFrame(
        { { "collection", "c" }, { "orders", DocumentList { DocumentMap { { "field", "a.b" } } } } })
                                               << six << "names no field";
    DocumentList segments;
    for (int i = 0; i <= StoreProtocol::maxFieldPathSegments; ++i) {
        segments.append("s");
    }
    QTest::newRow("field path too deep") << queryFrame(
        { { "collection", "c" }, { "orders", DocumentList { DocumentMap { { "field", segments } } } } })
                                         << six << "segments";
    DocumentList orders;
    for (int i = 0; i <= StoreProtocol::maxQueryTerms; ++i) {
        orders.append(DocumentMap { { "field", DocumentList { QStringLiteral("f%1").arg(i) } } });
    }
    QTest::newRow("too many orders") << queryFrame({ { "collection", "c" }, { "orders", orders } }) << six
                                     << "more than";
    QTest::newRow("query's fault of another code") << queryFrame({ { "collection", "c" },
        { "error", DocumentMap { { "code", "permission-denied" }, { "message", "chosen by the client" } } } })
                                                   << six << "not invalid-argument";
    QTest::newRow("limit beyond an int")
        << queryFrame({ { "collection", "c" }, { "limit", qint64(1) << 40 } }) << six << "limit";

    auto commitFrame = [&frameOf](const DocumentMap& write) {
        return frameOf({ { "t", "commit" }, { "rid", 7 }, { "writes", DocumentList { write } } });
    };
    const std::optional<qint64> seven = 7;
    QTest::newRow("commit without writes")
        << frameOf({ { "t", "commit" }, { "rid", 7 } }) << seven << "\"writes\"";
    QTest::newRow("unknown write kind")
        << commitFrame({ { "kind", "upsert" }, { "collection", "c" }, { "id", "a" } }) << seven << "kind";
    QTest::newRow("set without data")
        << commitFrame({ { "kind", "set" }, { "collection", "c" }, { "id", "a" } }) << seven << "\"data\"";
    QTest::newRow("update of the document id")
        << commitFrame({ { "kind", "update" }, { "collection", "c" }, { "id", "a" },
               { "fields", DocumentList { DocumentMap { { "field", "__name__" }, { "value", 1 } } } } })
        << seven << "names no field";
    QTest::newRow("expected version not an integer") << frameOf(
        { { "t", "commit" }, { "rid", 7 }, { "writes", DocumentList {} },
            { "expected",
                DocumentList { DocumentMap { { "collection", "c" }, { "id", "a" }, { "version", "1" } } } } })
                                                     << seven << "\"version\"";
    QTest::newRow("write id too long") << frameOf({ { "t", "commit" }, { "rid", 7 },
        { "writes", DocumentList {} }, { "wid", QString(StoreProtocol::maxWriteIdBytes + 1, 'w') } })
                                       << seven << "longer";

    QTest::newRow("listenDoc without lid")
        << frameOf({ { "t", "listenDoc" }, { "rid", 8 }, { "collection", "c" }, { "id", "a" } })
        << std::optional<qint64>(8) << "needs a \"lid\"";
    QTest::newRow("negative resume point") << frameOf({ { "t", "listenDoc" }, { "rid", 8 }, { "lid", 1 },
        { "collection", "c" }, { "id", "a" }, { "resume", -1 } })
                                           << std::optional<qint64>(8) << "resume";
    QTest::newRow("snapshot of nothing")
        << frameOf({ { "t", "snapshot" }, { "lid", 1 } }) << none << "no document";
    QTest::newRow("error without code") << frameOf({ { "t", "error" }, { "rid", 9 }, { "message", "m" } })
                                        << std::optional<qint64>(9) << "\"code\"";
}

void TestStoreMessageCodec::faultyFramesAreRefusedWithTheirRequestId()
{
    QFETCH(QByteArray, frame);
    QFETCH(std::optional<qint64>, requestId);
    QFETCH(QString, says);
    std::optional<qint64> readId = -1;
    const Outcome<StoreMessage> read = StoreMessageCodec::decode(frame, &readId);
    QVERIFY(!read.ok());
    QCOMPARE(read.error().code(), QString::fromLatin1(StoreErrorCode::invalidArgument));
    QVERIFY2(read.error().message().contains(says), qPrintable(read.error().message()));
    QCOMPARE(readId, requestId);
}

void TestStoreMessageCodec::aFrameOverTheLimitIsRefusedUnread()
{
    StoreMessage commit;
    commit.type = StoreMessage::Type::Commit;
    commit.requestId = 1;
    commit.writes = { WriteOperation { WriteOperation::Kind::Set, "items", "a",
        DocumentMap { { "blob", DocumentValue::fromBytes(QByteArray(StoreProtocol::maxMessageBytes, 'x')) } },
        {} } };
    const QByteArray frame = StoreMessageCodec::encode(commit);
    QVERIFY(frame.size() > StoreProtocol::maxMessageBytes);
    std::optional<qint64> readId = -1;
    const Outcome<StoreMessage> read = StoreMessageCodec::decode(frame, &readId);
    QVERIFY(!read.ok());
    QCOMPARE(read.error().code(), QString::fromLatin1(StoreErrorCode::resourceExhausted));
    QCOMPARE(readId, std::nullopt);
    // One byte under the limit is read.
    commit.writes.first().data = DocumentMap { { "blob",
        DocumentValue::fromBytes(QByteArray(
            StoreProtocol::maxMessageBytes - (frame.size() - StoreProtocol::maxMessageBytes) - 1, 'x')) } };
    const QByteArray fits = StoreMessageCodec::encode(commit);
    QCOMPARE(fits.size(), StoreProtocol::maxMessageBytes - 1);
    QVERIFY(StoreMessageCodec::decode(fits).ok());
}

QTEST_GUILESS_MAIN(TestStoreMessageCodec)
#include "test_store_message_codec.moc"
