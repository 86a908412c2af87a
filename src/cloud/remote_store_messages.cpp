/*
 * Turns the typed parts of the store protocol (queries, writes, read versions, snapshots, errors)
 * into nested document maps and lists, and back. Going out, the "to" functions build those parts
 * for the message map that encode() hands to the value codec; coming in, decode() yields such a
 * map, the typed getters pick entries out of it and the "from" functions rebuild the objects. The
 * "from" functions check shapes as they go and report a bad one by throwing FormatError through
 * malformed(), so a message is never half accepted. Nothing is kept between calls: the two name
 * tables are constant.
 */
#include "cloud/remote_store_messages.h"

#include "cloud/value_codec.h"
#include "foundation/exception.h"
#include "foundation/format_error.h"

#include <array>
#include <limits>
#include <utility>

namespace zentavo {

namespace {

// The protocol's spelling of each filter operator, read by both queryToMap() and queryFromMap().
// An operator without a row here would go out as an empty "op", which the reading side refuses.
// Changing a spelling breaks the exchange with a peer that still uses the old one.
constexpr std::array<std::pair<QueryOperator, const char*>, 10> kOperators { {
    { QueryOperator::Equal, "==" },
    { QueryOperator::NotEqual, "!=" },
    { QueryOperator::Less, "<" },
    { QueryOperator::LessOrEqual, "<=" },
    { QueryOperator::Greater, ">" },
    { QueryOperator::GreaterOrEqual, ">=" },
    { QueryOperator::In, "in" },
    { QueryOperator::NotIn, "not-in" },
    { QueryOperator::ArrayContains, "array-contains" },
    { QueryOperator::ArrayContainsAny, "array-contains-any" },
} };

// The same kind of table for writes, shared by writesToList() and writesFromList(). A kind without
// a row would be sent with no "kind" entry at all, and the reader would refuse the write.
constexpr std::array<std::pair<WriteOperation::Kind, const char*>, 5> kWriteKinds { {
    { WriteOperation::Kind::Set, "set" },
    { WriteOperation::Kind::Merge, "merge" },
    { WriteOperation::Kind::Update, "update" },
    { WriteOperation::Kind::Create, "create" },
    { WriteOperation::Kind::Delete, "delete" },
} };

// Never returns, which the callers rely on: after a null check that ends here they dereference the
// pointer without an else branch.
[[noreturn]] void malformed(const QString& what)
{
    throw FormatError(QStringLiteral("Malformed store message: ") + what);
}

// A field path travels as a list of its segments, not as one joined string, so a segment that
// itself contains a dot stays whole: ["a.b", "c"] is still two segments. The document id is sent
// as the map {documentId: true} instead, which can't be mistaken for an ordinary field called
// "documentId", sent as ["documentId"].
DocumentValue fieldToValue(const FieldPath& field)
{
    if (field.isDocumentId()) {
        return DocumentMap { { QStringLiteral("documentId"), true } };
    }
    DocumentList segments;
    for (const QString& segment : field.segments()) {
        segments.append(segment);
    }
    return segments;
}

// Reverses fieldToValue(), telling the two forms apart by type. A map must hold documentId as a
// true bool; a list must have at least one segment, each of them non-empty text. Anything else is
// malformed.
FieldPath fieldFromValue(const DocumentValue& value)
{
    if (value.isMap()) {
        if (!value.toMap().value(QStringLiteral("documentId"), false).isBool()
            || !value.toMap().value(QStringLiteral("documentId")).toBool()) {
            malformed(QStringLiteral("field"));
        }
        return FieldPath::documentId();
    }
    if (!value.isList() || value.toList().isEmpty()) {
        malformed(QStringLiteral("field"));
    }
    QStringList segments;
    for (const DocumentValue& segment : value.toList()) {
        if (!segment.isText() || segment.toText().isEmpty()) {
            malformed(QStringLiteral("field"));
        }
        segments.append(segment.toText());
    }
    return FieldPath(segments);
}

// Guards the elements of a received list: each must be a map before its keys are looked up.
DocumentMap entryMap(const DocumentValue& value)
{
    if (!value.isMap()) {
        malformed(QStringLiteral("entry"));
    }
    return value.toMap();
}

} // namespace

QByteArray RemoteStoreMessages::encode(const DocumentMap& message)
{
    return ValueCodec::encodeDocument(message);
}

DocumentMap RemoteStoreMessages::decode(const QByteArray& bytes)
{
    // The size is checked before parsing, so an oversized message costs no decoding work. A
    // message of exactly maxMessageBytes still passes.
    if (bytes.size() > maxMessageBytes) {
        malformed(QStringLiteral("too large"));
    }
    return ValueCodec::decodeDocument(bytes);
}

// For required text: a missing key and a value of another type are both refused, with the key
// named in the error.
QString RemoteStoreMessages::text(const DocumentMap& message, const QString& key)
{
    const DocumentValue* value = message.find(key);
    if (value == nullptr || !value->isText()) {
        malformed(key);
    }
    return value->toText();
}

// Only a missing key gives the fallback; a key that is present with another type is an error, so a
// sender's mistake isn't silently replaced by a default.
qint64 RemoteStoreMessages::integer(const DocumentMap& message, const QString& key, qint64 fallback)
{
    const DocumentValue* value = message.find(key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->isInteger()) {
        malformed(key);
    }
    return value->toInteger();
}

// Required, like text(): there is no empty map for a missing key.
DocumentMap RemoteStoreMessages::map(const DocumentMap& message, const QString& key)
{
    const DocumentValue* value = message.find(key);
    if (value == nullptr || !value->isMap()) {
        malformed(key);
    }
    return value->toMap();
}

// A missing list reads as empty, so a sender may leave out "filters" or "orders" when it has none.
// A present value that isn't a list is still refused.
DocumentList RemoteStoreMessages::list(const DocumentMap& message, const QString& key)
{
    const DocumentValue* value = message.find(key);
    if (value == nullptr) {
        return {};
    }
    if (!value->isList()) {
        malformed(key);
    }
    return value->toList();
}

// The limit and the build error are added only when the query has them; queryFromMap() takes their
// absence to mean there is none.
DocumentMap RemoteStoreMessages::queryToMap(const QuerySpec& query)
{
    DocumentMap map;
    map.insert(QStringLiteral("collection"), query.collectionPath());
    DocumentList filters;
    for (const QueryFilter& filter : query.filters()) {
        QString op;
        for (const auto& [kind, name] : kOperators) {
            if (kind == filter.op) {
                op = QString::fromLatin1(name);
            }
        }
        filters.append(DocumentMap { { QStringLiteral("field"), fieldToValue(filter.field) },
            { QStringLiteral("op"), op }, { QStringLiteral("value"), filter.value } });
    }
    map.insert(QStringLiteral("filters"), filters);
    DocumentList orders;
    for (const QueryOrder& order : query.explicitOrders()) {
        orders.append(DocumentMap { { QStringLiteral("field"), fieldToValue(order.field) },
            { QStringLiteral("descending"), order.descending } });
    }
    map.insert(QStringLiteral("orders"), orders);
    if (query.limit().has_value()) {
        map.insert(QStringLiteral("limit"), *query.limit());
    }
    if (query.buildError().has_value()) {
        map.insert(QStringLiteral("error"), errorToMap(*query.buildError()));
    }
    return map;
}

// Rebuilds the query step by step with the QuerySpec builders, in the order the entries were sent.
// Each builder returns the extended query, so its result has to be assigned back.
QuerySpec RemoteStoreMessages::queryFromMap(const DocumentMap& map)
{
    QuerySpec query(text(map, QStringLiteral("collection")));
    try {
        for (const DocumentValue& entry : list(map, QStringLiteral("filters"))) {
            const DocumentMap filter = entryMap(entry);
            const QString op = text(filter, QStringLiteral("op"));
            // find() is used because it tells a missing value from one that is present, whatever
            // its type.
            const DocumentValue* value = filter.find(QStringLiteral("value"));
            if (value == nullptr) {
                malformed(QStringLiteral("value"));
            }
            bool known = false;
            for (const auto& [kind, name] : kOperators) {
                if (op == QLatin1String(name)) {
                    query = query.withFilter(
                        fieldFromValue(filter.value(QStringLiteral("field"))), kind, *value);
                    known = true;
                }
            }
            if (!known) {
                malformed(QStringLiteral("op"));
            }
        }
        for (const DocumentValue& entry : list(map, QStringLiteral("orders"))) {
            const DocumentMap order = entryMap(entry);
            // A missing "descending" means ascending; a non-bool one is refused.
            const DocumentValue descending = order.value(QStringLiteral("descending"), false);
            if (!descending.isBool()) {
                malformed(QStringLiteral("descending"));
            }
            query
                = query.withOrder(fieldFromValue(order.value(QStringLiteral("field"))), descending.toBool());
        }
        // The limit is clamped while still 64 bits wide, because a bare cast to int could wrap: -5
        // becomes 0 and 3000000000 becomes 2147483647, where 4294967297 cast directly would turn
        // into 1. The contains() test keeps integer()'s fallback from becoming a limit the sender
        // never set.
        if (map.contains(QStringLiteral("limit"))) {
            query = query.withLimit(static_cast<int>(qBound(
                qint64(0), integer(map, QStringLiteral("limit")), qint64(std::numeric_limits<int>::max()))));
        }
    } catch (const FormatError&) {
        // Errors raised by malformed() already carry their prefix and go on unchanged.
        throw;
    } catch (const Exception& error) {
        // What the builders throw for content they reject becomes a FormatError too, so the caller
        // sees one kind of failure for bad input.
        malformed(error.message());
    }
    // The class name is needed here because the parameter called map hides the function of that
    // name.
    if (map.contains(QStringLiteral("error"))) {
        query = query.withError(errorFromMap(RemoteStoreMessages::map(map, QStringLiteral("error"))));
    }
    return query;
}

// What a write carries depends on its kind: an update has "fields", a list of field and value
// pairs in their original order; a delete has only its collection and id; the others have "data".
DocumentList RemoteStoreMessages::writesToList(const QList<WriteOperation>& writes)
{
    DocumentList list;
    for (const WriteOperation& write : writes) {
        DocumentMap map;
        for (const auto& [kind, name] : kWriteKinds) {
            if (kind == write.kind) {
                map.insert(QStringLiteral("kind"), QString::fromLatin1(name));
            }
        }
        map.insert(QStringLiteral("collection"), write.collectionPath);
        map.insert(QStringLiteral("id"), write.id);
        if (write.kind == WriteOperation::Kind::Update) {
            DocumentList fields;
            for (const auto& [field, value] : write.fields) {
                fields.append(DocumentMap {
                    { QStringLiteral("field"), fieldToValue(field) }, { QStringLiteral("value"), value } });
            }
            map.insert(QStringLiteral("fields"), fields);
        } else if (write.kind != WriteOperation::Kind::Delete) {
            map.insert(QStringLiteral("data"), write.data);
        }
        list.append(map);
    }
    return list;
}

// One bad entry fails the whole list, so the caller never gets part of a batch.
QList<WriteOperation> RemoteStoreMessages::writesFromList(const DocumentList& list)
{
    QList<WriteOperation> writes;
    try {
        for (const DocumentValue& entry : list) {
            const DocumentMap map = entryMap(entry);
            WriteOperation write;
            const QString kind = text(map, QStringLiteral("kind"));
            bool known = false;
            for (const auto& [value, name] : kWriteKinds) {
                if (kind == QLatin1String(name)) {
                    write.kind = value;
                    known = true;
                }
            }
            if (!known) {
                malformed(QStringLiteral("kind"));
            }
            write.collectionPath = text(map, QStringLiteral("collection"));
            write.id = text(map, QStringLiteral("id"));
            if (write.kind == WriteOperation::Kind::Update) {
                // An update sent without "fields" reads as one with no field changes, while the
                // "data" of a set, merge or create is required below.
                for (const DocumentValue& field : RemoteStoreMessages::list(map, QStringLiteral("fields"))) {
                    const DocumentMap update = entryMap(field);
                    const DocumentValue* value = update.find(QStringLiteral("value"));
                    if (value == nullptr) {
                        malformed(QStringLiteral("value"));
                    }
                    write.fields.append({ fieldFromValue(update.value(QStringLiteral("field"))), *value });
                }
            } else if (write.kind != WriteOperation::Kind::Delete) {
                write.data = RemoteStoreMessages::map(map, QStringLiteral("data"));
            }
            writes.append(std::move(write));
        }
    } catch (const FormatError&) {
        throw;
    } catch (const Exception& error) {
        malformed(error.message());
    }
    return writes;
}

DocumentList RemoteStoreMessages::versionsToList(const QList<ReadVersion>& versions)
{
    DocumentList list;
    for (const ReadVersion& version : versions) {
        list.append(DocumentMap { { QStringLiteral("collection"), version.collectionPath },
            { QStringLiteral("id"), version.id }, { QStringLiteral("version"), version.version } });
    }
    return list;
}

// Collection and id are required, but a missing version takes integer()'s default instead of being
// refused.
QList<ReadVersion> RemoteStoreMessages::versionsFromList(const DocumentList& list)
{
    QList<ReadVersion> versions;
    for (const DocumentValue& entry : list) {
        const DocumentMap map = entryMap(entry);
        versions.append(ReadVersion { text(map, QStringLiteral("collection")),
            text(map, QStringLiteral("id")), integer(map, QStringLiteral("version")) });
    }
    return versions;
}

// Each read pairs the query with the documents it returned, encoded by the same functions that
// serve them elsewhere, so a change to either format reaches here as well.
DocumentList RemoteStoreMessages::queryReadsToList(const QList<QueryRead>& reads)
{
    DocumentList list;
    for (const QueryRead& read : reads) {
        list.append(DocumentMap { { QStringLiteral("query"), queryToMap(read.query) },
            { QStringLiteral("documents"), documentsToList(read.documents) } });
    }
    return list;
}

QList<QueryRead> RemoteStoreMessages::queryReadsFromList(const DocumentList& list)
{
    QList<QueryRead> reads;
    for (const DocumentValue& entry : list) {
        const DocumentMap map = entryMap(entry);
        reads.append(QueryRead { queryFromMap(RemoteStoreMessages::map(map, QStringLiteral("query"))),
            documentsFromList(RemoteStoreMessages::list(map, QStringLiteral("documents"))) });
    }
    return reads;
}

// A document that doesn't exist is still sent, with exists false and no "data", so the receiver
// learns of its absence.
DocumentMap RemoteStoreMessages::documentToMap(const DocumentSnapshot& document)
{
    DocumentMap map { { QStringLiteral("collection"), document.collectionPath() },
        { QStringLiteral("id"), document.id() }, { QStringLiteral("exists"), document.exists() } };
    if (document.exists()) {
        map.insert(QStringLiteral("data"), document.data());
    }
    return map;
}

DocumentSnapshot RemoteStoreMessages::documentFromMap(const DocumentMap& map)
{
    const DocumentValue exists = map.value(QStringLiteral("exists"));
    if (!exists.isBool()) {
        malformed(QStringLiteral("exists"));
    }
    // "data" is looked up only when the document exists: it is required then, and ignored if sent
    // with a missing document.
    return DocumentSnapshot(text(map, QStringLiteral("collection")), text(map, QStringLiteral("id")),
        exists.toBool(),
        exists.toBool() ? RemoteStoreMessages::map(map, QStringLiteral("data")) : DocumentMap());
}

DocumentList RemoteStoreMessages::documentsToList(const QList<DocumentSnapshot>& documents)
{
    DocumentList list;
    list.reserve(documents.size());
    for (const DocumentSnapshot& document : documents) {
        list.append(documentToMap(document));
    }
    return list;
}

QList<DocumentSnapshot> RemoteStoreMessages::documentsFromList(const DocumentList& list)
{
    QList<DocumentSnapshot> documents;
    documents.reserve(list.size());
    for (const DocumentValue& entry : list) {
        documents.append(documentFromMap(entryMap(entry)));
    }
    return documents;
}

DocumentMap RemoteStoreMessages::errorToMap(const Error& error)
{
    return DocumentMap { { QStringLiteral("code"), error.code() },
        { QStringLiteral("message"), error.message() }, { QStringLiteral("detail"), error.detail() } };
}

// Code and message are required. The detail is optional and read leniently: if it is missing or
// not text it becomes empty, so an error report isn't lost over its least important part.
Error RemoteStoreMessages::errorFromMap(const DocumentMap& map)
{
    const DocumentValue detail = map.value(QStringLiteral("detail"), QString());
    return Error(text(map, QStringLiteral("code")), text(map, QStringLiteral("message")),
        detail.isText() ? detail.toText() : QString());
}

} // namespace zentavo
