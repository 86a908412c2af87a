/*
 * Turns a StoreMessage into one binary frame and back. Encoding builds a DocumentMap under short
 * keys and hands it to ValueCodec; decoding bounds the frame, lets ValueCodec rebuild the map and
 * reads it through Fields, which checks presence, kind and size on the way. Writing and reading
 * helpers come in pairs, such as writeValue() and writeFrom(), and the two halves have to agree on
 * keys, kinds and what may be left out. Reading helpers report a bad message by throwing from
 * whatever depth they are at, so they must run inside the try block of decode(), which turns the
 * exception into an error outcome.
 */
#include "cloud/store_message_codec.h"

#include "cloud/store_error.h"
#include "cloud/value_codec.h"
#include "foundation/argument_error.h"
#include "foundation/format_error.h"

#include <limits>
#include <utility>

namespace zentavo {

// The file's helpers sit in a namespace of their own: in a unity build the files of a
// batch share one unit.
namespace {
namespace store_message_wire {

// The keys of the messages and of the values inside them.
const QString kType = QStringLiteral("t");
const QString kRequest = QStringLiteral("rid");
const QString kListener = QStringLiteral("lid");
// Used at two levels: the protocol version of a hello or welcome, and the document version in an
// entry of "expected".
const QString kVersion = QStringLiteral("version");
const QString kToken = QStringLiteral("token");
const QString kCollection = QStringLiteral("collection");
const QString kId = QStringLiteral("id");
const QString kQuery = QStringLiteral("query");
const QString kWrites = QStringLiteral("writes");
const QString kExpected = QStringLiteral("expected");
const QString kReads = QStringLiteral("reads");
const QString kWriteId = QStringLiteral("wid");
const QString kResume = QStringLiteral("resume");
const QString kDocument = QStringLiteral("document");
const QString kDocumentVersion = QStringLiteral("documentVersion");
// In a result or snapshot the presence of this key marks a query's answer, as "document" marks a
// single document's. A query that found nothing must therefore still write an empty list.
const QString kDocuments = QStringLiteral("documents");
const QString kFromCache = QStringLiteral("fromCache");
const QString kCode = QStringLiteral("code");
const QString kMessage = QStringLiteral("message");
const QString kDetail = QStringLiteral("detail");
const QString kExists = QStringLiteral("exists");
const QString kData = QStringLiteral("data");
const QString kFilters = QStringLiteral("filters");
const QString kOrders = QStringLiteral("orders");
const QString kLimit = QStringLiteral("limit");
// Holds a query's build error as a nested map. Messages of type error and listenError put code,
// message and detail at their top level instead.
const QString kError = QStringLiteral("error");
const QString kField = QStringLiteral("field");
const QString kOp = QStringLiteral("op");
const QString kValue = QStringLiteral("value");
const QString kDescending = QStringLiteral("descending");
const QString kKind = QStringLiteral("kind");
const QString kFields = QStringLiteral("fields");
// The document id in a query's filters and orders: a text where other fields are lists.
const QString kDocumentIdField = QStringLiteral("__name__");

// queryValue() writes an operator from this table and queryFrom() finds it again. An operator
// without a row would go out as an empty text, which the reader refuses as unknown.
const QList<std::pair<QueryOperator, QString>>& operatorNames()
{
    static const QList<std::pair<QueryOperator, QString>> names {
        { QueryOperator::Equal, QStringLiteral("==") },
        { QueryOperator::NotEqual, QStringLiteral("!=") },
        { QueryOperator::Less, QStringLiteral("<") },
        { QueryOperator::LessOrEqual, QStringLiteral("<=") },
        { QueryOperator::Greater, QStringLiteral(">") },
        { QueryOperator::GreaterOrEqual, QStringLiteral(">=") },
        { QueryOperator::In, QStringLiteral("in") },
        { QueryOperator::NotIn, QStringLiteral("not-in") },
        { QueryOperator::ArrayContains, QStringLiteral("array-contains") },
        { QueryOperator::ArrayContainsAny, QStringLiteral("array-contains-any") },
    };
    return names;
}

const QList<std::pair<WriteOperation::Kind, QString>>& writeKindNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<std::pair<WriteOperation::Kind, QString>> names {
        { WriteOperation::Kind::Set, QStringLiteral("set") },
        { WriteOperation::Kind::Merge, QStringLiteral("merge") },
        { WriteOperation::Kind::Update, QStringLiteral("update") },
        { WriteOperation::Kind::Create, QStringLiteral("create") },
        { WriteOperation::Kind::Delete, QStringLiteral("delete") },
    };
    return names;
}

// A value that is not in the table gives an empty text, not a failure, so the tables have to cover
// their enums.
template <class Enum> QString nameOf(const QList<std::pair<Enum, QString>>& names, Enum value)
{
    for (const auto& [each, name] : names) {
        if (each == value) {
            return name;
        }
    }
    return {};
}

// ---- Writing ----

DocumentValue fieldValue(const FieldPath& field)
{
    // The kind of the value keeps the two cases apart for fieldFrom(): a plain text is the
    // document id, while a path of the one segment "__name__" would be written as a list holding
    // that text.
    if (field.isDocumentId()) {
        return DocumentValue(kDocumentIdField);
    }
    // Segments travel as separate texts and are not joined with dots, so a segment containing a
    // dot survives: "a.b" followed by "c" is a list of two, not three.
    DocumentList segments;
    segments.reserve(field.segments().size());
    for (const QString& segment : field.segments()) {
        segments.append(DocumentValue(segment));
    }
    return DocumentValue(std::move(segments));
}

// Adds to the caller's map, so the same keys serve at the top level of a message and inside a
// query. Code and message are written even when empty because errorFrom() requires both; a detail
// left out reads back as empty.
void putError(DocumentMap& map, const Error& error)
{
    map.insert(kCode, DocumentValue(error.code()));
    map.insert(kMessage, DocumentValue(error.message()));
    if (!error.detail().isEmpty()) {
        map.insert(kDetail, DocumentValue(error.detail()));
    }
}

// Leaves out filters, orders, limit and error when the query has none; queryFrom() takes a missing
// key to mean just that.
DocumentValue queryValue(const QuerySpec& query)
{
    DocumentMap map;
    map.insert(kCollection, DocumentValue(query.collectionPath()));
    if (!query.filters().isEmpty()) {
        DocumentList filters;
        for (const QueryFilter& filter : query.filters()) {
            filters.append(DocumentMap { { kField, fieldValue(filter.field) },
                { kOp, nameOf(operatorNames(), filter.op) }, { kValue, filter.value } });
        }
        map.insert(kFilters, DocumentValue(std::move(filters)));
    }
    if (!query.explicitOrders().isEmpty()) {
        DocumentList orders;
        for (const QueryOrder& order : query.explicitOrders()) {
            orders.append(
                DocumentMap { { kField, fieldValue(order.field) }, { kDescending, order.descending } });
        }
        map.insert(kOrders, DocumentValue(std::move(orders)));
    }
    // The test is for presence, not for the number, so a limit of 0 is sent too.
    if (query.limit()) {
        map.insert(kLimit, DocumentValue(*query.limit()));
    }
    // A query whose building failed is still sent, together with its fault, so that the query
    // rebuilt at the other end carries the same error.
    if (query.buildError()) {
        DocumentMap error;
        putError(error, *query.buildError());
        map.insert(kError, DocumentValue(std::move(error)));
    }
    return DocumentValue(std::move(map));
}

DocumentValue documentValue(const DocumentSnapshot& document)
{
    DocumentMap map;
    map.insert(kCollection, DocumentValue(document.collectionPath()));
    map.insert(kId, DocumentValue(document.id()));
    // Written for missing documents too. An existing document without fields and a missing one
    // both go out without "data", and only this flag tells them apart.
    map.insert(kExists, DocumentValue(document.exists()));
    if (!document.data().isEmpty()) {
        map.insert(kData, DocumentValue(document.data()));
    }
    return DocumentValue(std::move(map));
}

DocumentValue documentsValue(const QList<DocumentSnapshot>& documents)
{
    DocumentList list;
    list.reserve(documents.size());
    for (const DocumentSnapshot& document : documents) {
        list.append(documentValue(document));
    }
    return DocumentValue(std::move(list));
}

DocumentValue writeValue(const WriteOperation& write)
{
    DocumentMap map;
    map.insert(kKind, DocumentValue(nameOf(writeKindNames(), write.kind)));
    map.insert(kCollection, DocumentValue(write.collectionPath));
    map.insert(kId, DocumentValue(write.id));
    switch (write.kind) {
    case WriteOperation::Kind::Set:
    case WriteOperation::Kind::Merge:
    case WriteOperation::Kind::Create:
        // Written even when the data is empty, unlike the data of a document snapshot, because
        // writeFrom() requires the key for these three kinds.
        map.insert(kData, DocumentValue(write.data));
        break;
    case WriteOperation::Kind::Update: {
        // A list of field and value pairs, not a map: a path can have several segments while a map
        // key is a single text. The list also keeps the order of the updates.
        DocumentList fields;
        for (const FieldUpdate& update : write.fields) {
            fields.append(DocumentMap { { kField, fieldValue(update.first) }, { kValue, update.second } });
        }
        map.insert(kFields, DocumentValue(std::move(fields)));
        break;
    }
    case WriteOperation::Kind::Delete:
        break;
    }
    return DocumentValue(std::move(map));
}

// ---- Reading ----

// A message refused; caught where decoding starts and turned into invalid-argument.
struct Refusal {
    // Becomes the message of the error that decode() returns.
    QString text;
};

// Callers count on this not returning: required(), for one, dereferences its pointer right after
// the null check that calls it.
[[noreturn]] void refuse(const QString& text)
{
    throw Refusal { text };
}

// The fields of one map of a message, read by kind: a missing required field or a field of
// another kind is refused, naming the field.
class Fields {
public:
    // The second argument opens the text of a refusal, as in: The query lacks "collection". The
    // map is copied into the object because callers pass temporaries, and the pointers and
    // references handed out later point into that copy.
    Fields(const DocumentValue& value, QString where)
        : where_(std::move(where))
    {
        if (!value.isMap()) {
            refuse(QStringLiteral("%1 is not a map").arg(where_));
        }
        map_ = value.toMap();
    }

    // Gives null only for a missing key. A field that is present with another kind is refused, not
    // treated as missing, and nothing is converted: an integer where a text is expected ends the
    // decoding.
    const DocumentValue* optional(const QString& key, DocumentValueKind kind) const
    {
        const DocumentValue* value = map_.find(key);
        if (value != nullptr && value->kind() != kind) {
            refuse(QStringLiteral("%1 \"%2\" is not %3").arg(where_, key, DocumentValue::kindName(kind)));
        }
        return value;
    }

    const DocumentValue& required(const QString& key, DocumentValueKind kind) const
    {
        const DocumentValue* value = optional(key, kind);
        if (value == nullptr) {
            refuse(QStringLiteral("%1 lacks \"%2\"").arg(where_, key));
        }
        return *value;
    }

    // A text without a limit of its own is bounded by the frame limit. A text of exactly maxLength
    // passes.
    QString text(const QString& key, qsizetype maxLength = StoreProtocol::maxMessageBytes) const
    {
        const QString& text = required(key, DocumentValueKind::Text).toText();
        checkLength(key, text, maxLength);
        return text;
    }

    QString optionalText(const QString& key, qsizetype maxLength = StoreProtocol::maxMessageBytes) const
    {
        const DocumentValue* value = optional(key, DocumentValueKind::Text);
        if (value == nullptr) {
            return {};
        }
        checkLength(key, value->toText(), maxLength);
        return value->toText();
    }

    // A field of any kind.
    const DocumentValue& any(const QString& key) const
    {
        // Leaves out only the kind check. It serves the values of filters and updates, which may
        // be of any kind, and field paths, whose two possible kinds fieldFrom() sorts out.
        const DocumentValue* value = map_.find(key);
        if (value == nullptr) {
            refuse(QStringLiteral("%1 lacks \"%2\"").arg(where_, key));
        }
        return *value;
    }

    qint64 integer(const QString& key) const { return required(key, DocumentValueKind::Integer).toInteger(); }

    std::optional<qint64> optionalInteger(const QString& key) const
    {
        const DocumentValue* value = optional(key, DocumentValueKind::Integer);
        return value == nullptr ? std::nullopt : std::optional<qint64>(value->toInteger());
    }

    // A missing flag reads as false, so a writer may leave a false one out, as encode() does with
    // "fromCache".
    bool optionalBool(const QString& key) const
    {
        const DocumentValue* value = optional(key, DocumentValueKind::Bool);
        return value != nullptr && value->toBool();
    }

    // The result is a reference into this object, so the Fields must outlive a loop over it: keep
    // it in a named variable, not a temporary.
    const DocumentList& list(const QString& key, qsizetype maxSize) const
    {
        const DocumentList& list = required(key, DocumentValueKind::List).toList();
        checkSize(key, list, maxSize);
        return list;
    }

    // Returns a copy, unlike list(), since there is nothing to refer to when the key is missing.
    DocumentList optionalList(const QString& key, qsizetype maxSize) const
    {
        const DocumentValue* value = optional(key, DocumentValueKind::List);
        if (value == nullptr) {
            return {};
        }
        checkSize(key, value->toList(), maxSize);
        return value->toList();
    }

    // A missing map and an empty one look the same to the caller.
    DocumentMap optionalMap(const QString& key) const
    {
        const DocumentValue* value = optional(key, DocumentValueKind::Map);
        return value == nullptr ? DocumentMap() : value->toMap();
    }

    bool has(const QString& key) const { return map_.contains(key); }
    const QString& where() const { return where_; }

private:
    void checkLength(const QString& key, const QString& text, qsizetype maxLength) const
    {
        if (text.size() > maxLength) {
            refuse(QStringLiteral("%1 \"%2\" is longer than %3").arg(where_, key).arg(maxLength));
        }
    }

    void checkSize(const QString& key, const DocumentList& list, qsizetype maxSize) const
    {
        // The bound itself is allowed: with a maximum of 100 filters, 100 pass and 101 are
        // refused.
        if (list.size() > maxSize) {
            refuse(QStringLiteral("%1 \"%2\" holds more than %3 entries").arg(where_, key).arg(maxSize));
        }
    }

    DocumentMap map_;
    QString where_;
};

// No list of a message can hold more entries than the frame has bytes; this bound only
// says so for the lists without a smaller one of their own.
constexpr qsizetype kAnyCount = StoreProtocol::maxMessageBytes;

Error errorFrom(const Fields& fields)
{
    return Error(fields.text(kCode), fields.text(kMessage), fields.optionalText(kDetail));
}

// The document id is allowed in filters and orders but not in updates, so an update whose field is
// the text "__name__" is refused.
FieldPath fieldFrom(const DocumentValue& value, bool documentIdAllowed, const QString& where)
{
    if (value.isText()) {
        if (!documentIdAllowed || value.toText() != kDocumentIdField) {
            refuse(QStringLiteral("%1 names no field").arg(where));
        }
        return FieldPath::documentId();
    }
    if (!value.isList()) {
        refuse(QStringLiteral("%1 is not a field path").arg(where));
    }
    const DocumentList& list = value.toList();
    // Checked before the segments are copied, so an overlong path is turned away by its count
    // alone.
    if (list.size() > StoreProtocol::maxFieldPathSegments) {
        refuse(QStringLiteral("%1 has more than %2 segments")
                   .arg(where)
                   .arg(StoreProtocol::maxFieldPathSegments));
    }
    QStringList segments;
    segments.reserve(list.size());
    for (const DocumentValue& segment : list) {
        if (!segment.isText()) {
            refuse(QStringLiteral("%1 has a segment that is not text").arg(where));
        }
        segments.append(segment.toText());
    }
    // FieldPath has rules of its own for the segments. decode() would also catch its
    // ArgumentError, but only here is the place known, so the refusal can begin with, say, "An
    // update's field".
    try {
        return FieldPath(segments);
    } catch (const ArgumentError& error) {
        refuse(QStringLiteral("%1: %2").arg(where, error.message()));
    }
}

// Rebuilds the query step by step: the build error first, then the filters and the orders as they
// were sent, then the limit. Filters and orders are counted separately, so each list may hold up
// to maxQueryTerms.
QuerySpec queryFrom(const DocumentValue& value)
{
    const Fields fields(value, QStringLiteral("The query"));
    QuerySpec query(fields.text(kCollection));
    // A fault found while the client built the query stays the first: the rebuilt query would
    // find the same one again, or none when it came from elsewhere.
    const DocumentMap error = fields.optionalMap(kError);
    // An empty "error" map counts as no error, like a missing one. A map with entries must hold
    // both a code and a message.
    if (!error.isEmpty()) {
        // A fault of building is invalid-argument; any other code would let a client choose what
        // the server answers with.
        const Error fault = errorFrom(Fields(DocumentValue(error), QStringLiteral("The query's error")));
        if (fault.code() != QLatin1String(StoreErrorCode::invalidArgument)) {
            refuse(QStringLiteral("The query's error is not invalid-argument"));
        }
        query = query.withError(fault);
    }
    for (const DocumentValue& each : fields.optionalList(kFilters, StoreProtocol::maxQueryTerms)) {
        const Fields filter(each, QStringLiteral("A filter"));
        const QString opName = filter.text(kOp);
        std::optional<QueryOperator> op;
        for (const auto& [candidate, name] : operatorNames()) {
            if (name == opName) {
                op = candidate;
            }
        }
        // text() lets the operator be as long as the frame limit, so the refusal quotes only its
        // first 40 characters.
        if (!op) {
            refuse(QStringLiteral("A filter's operator \"%1\" is unknown").arg(opName.left(40)));
        }
        query = query.withFilter(
            fieldFrom(filter.any(kField), true, QStringLiteral("A filter's field")), *op, filter.any(kValue));
    }
    for (const DocumentValue& each : fields.optionalList(kOrders, StoreProtocol::maxQueryTerms)) {
        const Fields order(each, QStringLiteral("An order"));
        query = query.withOrder(fieldFrom(order.any(kField), true, QStringLiteral("An order's field")),
            order.optionalBool(kDescending));
    }
    if (const std::optional<qint64> limit = fields.optionalInteger(kLimit)) {
        // withLimit() is given an int, while the wire carries 64 bits. Without this check the cast
        // would turn a limit of 3000000000 into -1294967296. Zero and negative limits within the
        // range are passed on as they are.
        if (*limit < std::numeric_limits<int>::min() || *limit > std::numeric_limits<int>::max()) {
            refuse(QStringLiteral("The query's limit is out of range"));
        }
        query = query.withLimit(static_cast<int>(*limit));
    }
    return query;
}

DocumentSnapshot documentFrom(const DocumentValue& value)
{
    const Fields fields(value, QStringLiteral("A document"));
    return DocumentSnapshot(
        fields.text(kCollection), fields.text(kId), fields.optionalBool(kExists), fields.optionalMap(kData));
}

QList<DocumentSnapshot> documentsFrom(const DocumentList& list)
{
    QList<DocumentSnapshot> documents;
    documents.reserve(list.size());
    for (const DocumentValue& each : list) {
        documents.append(documentFrom(each));
    }
    return documents;
}

WriteOperation writeFrom(const DocumentValue& value)
{
    const Fields fields(value, QStringLiteral("A write"));
    const QString kindName = fields.text(kKind);
    std::optional<WriteOperation::Kind> kind;
    for (const auto& [candidate, name] : writeKindNames()) {
        if (name == kindName) {
            kind = candidate;
        }
    }
    if (!kind) {
        refuse(QStringLiteral("A write's kind \"%1\" is unknown").arg(kindName.left(40)));
    }
    WriteOperation write;
    write.kind = *kind;
    write.collectionPath = fields.text(kCollection);
    write.id = fields.text(kId);
    // Only the part that belongs to the kind is read: a delete that also carries "data" is
    // accepted and the data ignored.
    switch (write.kind) {
    case WriteOperation::Kind::Set:
    case WriteOperation::Kind::Merge:
    case WriteOperation::Kind::Create:
        write.data = fields.required(kData, DocumentValueKind::Map).toMap();
        break;
    case WriteOperation::Kind::Update:
        // The key is required, but an empty list passes.
        for (const DocumentValue& each : fields.list(kFields, kAnyCount)) {
            const Fields update(each, QStringLiteral("An update"));
            write.fields.append(
                FieldUpdate { fieldFrom(update.any(kField), false, QStringLiteral("An update's field")),
                    update.any(kValue) });
        }
        break;
    case WriteOperation::Kind::Delete:
        break;
    }
    return write;
}

// All three fields are required. The version has no default here, unlike the "documentVersion" of
// a result.
ReadVersion readVersionFrom(const DocumentValue& value)
{
    const Fields fields(value, QStringLiteral("An expected version"));
    return ReadVersion { fields.text(kCollection), fields.text(kId), fields.integer(kVersion) };
}

// The query is held to the same limits as one sent in a query message. The documents are required,
// so a read that found nothing has to come with an empty list.
QueryRead queryReadFrom(const DocumentValue& value)
{
    const Fields fields(value, QStringLiteral("A query read"));
    return QueryRead { queryFrom(fields.required(kQuery, DocumentValueKind::Map)),
        documentsFrom(fields.list(kDocuments, kAnyCount)) };
}

// Takes the Fields of the whole message, because "documents" and "fromCache" sit at its top level
// and not in a nested map.
QuerySnapshot querySnapshotFrom(const Fields& fields)
{
    return QuerySnapshot(documentsFrom(fields.list(kDocuments, kAnyCount)), fields.optionalBool(kFromCache));
}

// An absent resume point stays absent and does not become 0, which is itself an accepted value.
std::optional<qint64> resumeFrom(const Fields& fields)
{
    const std::optional<qint64> resume = fields.optionalInteger(kResume);
    if (resume && *resume < 0) {
        refuse(QStringLiteral("A resume point is not negative"));
    }
    return resume;
}

// The request id is read and handed out before the rest is looked at, so the caller can tell which
// request failed even when the message is refused. With "rid" 7 and an unknown type, decode()
// returns an error and leaves 7 in requestId. A "rid" that is not an integer is refused before it
// is handed out.
StoreMessage messageFrom(const DocumentMap& map, std::optional<qint64>* requestId)
{
    const Fields fields(DocumentValue(map), QStringLiteral("The message"));
    StoreMessage message;
    message.requestId = fields.optionalInteger(kRequest);
    if (requestId != nullptr) {
        *requestId = message.requestId;
    }
    // The limit of 64 keeps the name short enough to be quoted whole in the refusal below.
    const QString typeName = fields.text(kType, 64);
    const std::optional<StoreMessage::Type> type = StoreMessage::typeNamed(typeName);
    if (!type) {
        refuse(QStringLiteral("The message type \"%1\" is unknown").arg(typeName));
    }
    // Set before the two lambdas can run, since their refusals name the message by this type.
    message.type = *type;
    message.listenerId = fields.optionalInteger(kListener);
    auto needRequest = [&message]() {
        if (!message.requestId) {
            refuse(QStringLiteral("A \"%1\" message needs a \"%2\"")
                       .arg(StoreMessage::typeName(message.type), kRequest));
        }
    };
    auto needListener = [&message]() {
        if (!message.listenerId) {
            refuse(QStringLiteral("A \"%1\" message needs a \"%2\"")
                       .arg(StoreMessage::typeName(message.type), kListener));
        }
    };
    using Type = StoreMessage::Type;
    // Ids are read for every type but demanded only where a case calls for them. Keys a type does
    // not use are ignored, and the matching members keep their defaults.
    switch (message.type) {
    case Type::Hello:
        message.protocolVersion = fields.integer(kVersion);
        message.token = fields.optionalText(kToken, StoreProtocol::maxTokenBytes);
        break;
    case Type::Welcome:
        message.protocolVersion = fields.integer(kVersion);
        break;
    case Type::Token:
        needRequest();
        message.token = fields.optionalText(kToken, StoreProtocol::maxTokenBytes);
        break;
    case Type::Get:
        needRequest();
        message.collectionPath = fields.text(kCollection);
        message.id = fields.text(kId);
        break;
    case Type::Query:
        needRequest();
        message.query = queryFrom(fields.required(kQuery, DocumentValueKind::Map));
        break;
    case Type::Commit:
        needRequest();
        // "writes" must be present, though it may be empty. "expected" and "reads" may be missing,
        // because encode() leaves them out when they are empty.
        for (const DocumentValue& each : fields.list(kWrites, kAnyCount)) {
            message.writes.append(writeFrom(each));
        }
        for (const DocumentValue& each : fields.optionalList(kExpected, kAnyCount)) {
            message.expected.append(readVersionFrom(each));
        }
        for (const DocumentValue& each : fields.optionalList(kReads, kAnyCount)) {
            message.queryReads.append(queryReadFrom(each));
        }
        message.writeId = fields.optionalText(kWriteId, StoreProtocol::maxWriteIdBytes);
        break;
    case Type::ListenDocument:
        needRequest();
        needListener();
        message.collectionPath = fields.text(kCollection);
        message.id = fields.text(kId);
        message.resume = resumeFrom(fields);
        break;
    case Type::ListenQuery:
        needRequest();
        needListener();
        message.query = queryFrom(fields.required(kQuery, DocumentValueKind::Map));
        message.resume = resumeFrom(fields);
        break;
    case Type::Unlisten:
        needRequest();
        needListener();
        break;
    case Type::Ping:
    case Type::Pong:
        break;
    // The two parts are tested independently and neither is required, so a result that carries
    // only its "rid" is accepted.
    case Type::Result:
        needRequest();
        if (fields.has(kDocument)) {
            message.document = documentFrom(fields.required(kDocument, DocumentValueKind::Map));
            message.documentVersion = fields.optionalInteger(kDocumentVersion).value_or(0);
        }
        if (fields.has(kDocuments)) {
            message.querySnapshot = querySnapshotFrom(fields);
        }
        break;
    case Type::Error:
        message.error = errorFrom(fields);
        break;
    case Type::Snapshot:
        needListener();
        message.resume = resumeFrom(fields);
        // Unlike a result, a snapshot needs one of the two parts and takes only one: if both keys
        // are present, "document" wins and "documents" is not read.
        if (fields.has(kDocument)) {
            message.document = documentFrom(fields.required(kDocument, DocumentValueKind::Map));
        } else if (fields.has(kDocuments)) {
            message.querySnapshot = querySnapshotFrom(fields);
        } else {
            refuse(QStringLiteral("A snapshot holds no document"));
        }
        break;
    case Type::ListenError:
        needListener();
        message.error = errorFrom(fields);
        break;
    }
    return message;
}

// Serves every failure of decode() except the size limit, which has a code of its own.
Error invalid(const QString& text)
{
    return StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument), text);
}

} // namespace store_message_wire
} // namespace

// Writes what it is given without checking it against the type. The ids and parts the type needs
// must be set and the frame must fit maxMessageBytes, or decode() at the other end refuses it.
QByteArray StoreMessageCodec::encode(const StoreMessage& message)
{
    using namespace store_message_wire;
    using Type = StoreMessage::Type;
    DocumentMap map;
    map.insert(kType, DocumentValue(StoreMessage::typeName(message.type)));
    if (message.requestId) {
        map.insert(kRequest, DocumentValue(*message.requestId));
    }
    if (message.listenerId) {
        map.insert(kListener, DocumentValue(*message.listenerId));
    }
    switch (message.type) {
    case Type::Hello:
        map.insert(kVersion, DocumentValue(message.protocolVersion));
        if (!message.token.isEmpty()) {
            map.insert(kToken, DocumentValue(message.token));
        }
        break;
    case Type::Welcome:
        map.insert(kVersion, DocumentValue(message.protocolVersion));
        break;
    case Type::Token:
        // Written even when empty, since an empty token is a request in its own right here: it
        // signs out. In a hello the key is left out instead, and the reader takes both forms as an
        // empty token.
        map.insert(kToken, DocumentValue(message.token));
        break;
    case Type::Get:
    // The two types share their fields; what sets them apart, the listener id and the resume
    // point, is written outside the switch.
    case Type::ListenDocument:
        map.insert(kCollection, DocumentValue(message.collectionPath));
        map.insert(kId, DocumentValue(message.id));
        break;
    case Type::Query:
    case Type::ListenQuery:
        map.insert(kQuery, queryValue(message.query));
        break;
    case Type::Commit: {
        DocumentList writes;
        for (const WriteOperation& write : message.writes) {
            writes.append(writeValue(write));
        }
        // Written even when there are no writes, because the reader requires the key.
        map.insert(kWrites, DocumentValue(std::move(writes)));
        if (!message.expected.isEmpty()) {
            DocumentList expected;
            for (const ReadVersion& read : message.expected) {
                expected.append(DocumentMap {
                    { kCollection, read.collectionPath }, { kId, read.id }, { kVersion, read.version } });
            }
            map.insert(kExpected, DocumentValue(std::move(expected)));
        }
        if (!message.queryReads.isEmpty()) {
            DocumentList reads;
            for (const QueryRead& read : message.queryReads) {
                reads.append(DocumentMap {
                    { kQuery, queryValue(read.query) }, { kDocuments, documentsValue(read.documents) } });
            }
            map.insert(kReads, DocumentValue(std::move(reads)));
        }
        if (!message.writeId.isEmpty()) {
            map.insert(kWriteId, DocumentValue(message.writeId));
        }
        break;
    }
    case Type::Unlisten:
    case Type::Ping:
    case Type::Pong:
        break;
    case Type::Result:
    case Type::Snapshot:
        if (message.document) {
            map.insert(kDocument, documentValue(*message.document));
            // The version goes out with results only; messageFrom() does not look for it in a
            // snapshot.
            if (message.type == Type::Result) {
                map.insert(kDocumentVersion, DocumentValue(message.documentVersion));
            }
        }
        if (message.querySnapshot) {
            map.insert(kDocuments, documentsValue(message.querySnapshot->documents()));
            if (message.querySnapshot->fromCache()) {
                map.insert(kFromCache, DocumentValue(true));
            }
        }
        break;
    case Type::Error:
    case Type::ListenError:
        if (message.error) {
            putError(map, *message.error);
        } else {
            // errorFrom() requires a code and a message, so a message whose error was not set
            // still gets both: the code for unknown and an empty text.
            putError(map, Error(QString::fromLatin1(StoreErrorCode::unknown), QString()));
        }
        break;
    }
    // Kept to the three types for which messageFrom() reads the key; a resume point set on any
    // other type is dropped.
    if (message.resume
        && (message.type == Type::ListenDocument || message.type == Type::ListenQuery
            || message.type == Type::Snapshot)) {
        map.insert(kResume, DocumentValue(*message.resume));
    }
    return ValueCodec::encodeDocument(map);
}

// A caller that passes requestId gets it cleared first, so an id left from an earlier frame is not
// taken for this one's. It stays empty when the frame is too large or cannot be decoded into a
// map.
Outcome<StoreMessage> StoreMessageCodec::decode(QByteArrayView frame, std::optional<qint64>* requestId)
{
    using namespace store_message_wire;
    if (requestId != nullptr) {
        requestId->reset();
    }
    // Comes before any parsing, so an oversized frame costs no decoding. A frame of 4194304 bytes
    // is still accepted; one byte more gives resource-exhausted, not invalid-argument.
    if (frame.size() > StoreProtocol::maxMessageBytes) {
        return StoreError::make(QString::fromLatin1(StoreErrorCode::resourceExhausted),
            QStringLiteral("A message is at most %1 bytes").arg(StoreProtocol::maxMessageBytes));
    }
    DocumentMap map;
    try {
        map = ValueCodec::decodeDocument(frame);
    } catch (const FormatError&) {
        // The text is fixed; what the FormatError says is not passed on.
        return invalid(QStringLiteral("The message is not in the store's value encoding"));
    }
    try {
        return messageFrom(map, requestId);
    } catch (const Refusal& refusal) {
        return invalid(refusal.text);
    } catch (const ArgumentError& error) {
        // An ArgumentError raised while a part of the message is being built stems from the values
        // in the frame, so it is returned as a fault of the message and does not leave decode() as
        // an exception.
        return invalid(error.message());
    }
}

} // namespace zentavo
