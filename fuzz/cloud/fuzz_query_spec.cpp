// Field paths and queries as a client builds them, over documents of any shape: the input
// is JSON, {"f": [[path, op, value], ...], "o": [[path, descending], ...], "l": limit,
// "d": {id: document, ...}}. Paths are dotted text as a client gives them ("__name__" is the
// document id); ops are the query operators' names ("==", "in", "array-contains", ...).
//
// What must hold: a path is made or refused with an ArgumentError; a value set at a path is
// found there and gone once removed; the query's order is a total order (antisymmetric, its
// order keys sort the same way); and the store, holding the documents, answers the query
// with exactly the documents the query's own rules match, in its order, up to its limit, or
// with invalid-argument when the query was built with a fault.

#include "fuzz/fuzz_target.h"

#include "cloud/principal.h"
#include "cloud/query_snapshot.h"
#include "cloud/query_spec.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/store_error.h"
#include "foundation/argument_error.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"

#include <QTemporaryDir>

#include <algorithm>

using namespace zentavo;

namespace {

const QString collection = QStringLiteral("items");

std::optional<FieldPath> pathFrom(const DocumentValue& value)
{
    if (!value.isText())
        return std::nullopt;
    if (value.toText() == QLatin1String("__name__"))
        return FieldPath::documentId();
    try {
        const FieldPath path = FieldPath::fromDotted(value.toText());
        ZENTAVO_FUZZ_CHECK(!path.isEmpty() && path.toString() == value.toText());
        return path;
    } catch (const ArgumentError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        return std::nullopt;
    }
}

std::optional<QueryOperator> operatorFrom(const DocumentValue& value)
{
    static const QList<std::pair<QString, QueryOperator>> names {
        { QStringLiteral("=="), QueryOperator::Equal },
        { QStringLiteral("!="), QueryOperator::NotEqual },
        { QStringLiteral("<"), QueryOperator::Less },
        { QStringLiteral("<="), QueryOperator::LessOrEqual },
        { QStringLiteral(">"), QueryOperator::Greater },
        { QStringLiteral(">="), QueryOperator::GreaterOrEqual },
        { QStringLiteral("in"), QueryOperator::In },
        { QStringLiteral("not-in"), QueryOperator::NotIn },
        { QStringLiteral("array-contains"), QueryOperator::ArrayContains },
        { QStringLiteral("array-contains-any"), QueryOperator::ArrayContainsAny },
    };
    for (const auto& [name, op] : names) {
        if (value.isText() && value.toText() == name)
            return op;
    }
    return std::nullopt;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

void checkPath(const FieldPath& path, const DocumentMap& document)
{
    if (path.isDocumentId())
        return;
    const DocumentValue marker(QStringLiteral("\x01marker"));
    const DocumentMap with = path.withValue(document, marker);
    const DocumentValue* found = path.lookup(with);
    ZENTAVO_FUZZ_CHECK(found && *found == marker);
    ZENTAVO_FUZZ_CHECK(path.lookup(path.without(with)) == nullptr);
}

} // namespace

ZENTAVO_FUZZ_TARGET(query_spec)
{
    fuzz::ensureApplication();
    DocumentValue input;
    try {
        input = JsonCodec::parse(fuzz::bytes(data, size));
    } catch (const FormatError&) {
        return 0;
    }
    if (!input.isMap())
        return 0;
    const DocumentMap& request = input.toMap();
    const DocumentValue documentsValue = request.value(QStringLiteral("d"));
    const DocumentMap documents = documentsValue.isMap() ? documentsValue.toMap() : DocumentMap();
    if (documents.size() > 32)
        return 0;

    QuerySpec query(collection);
    const DocumentValue filters = request.value(QStringLiteral("f"));
    for (const DocumentValue& filter : filters.isList() ? filters.toList() : DocumentList()) {
        if (!filter.isList() || filter.toList().size() != 3)
            continue;
        const auto path = pathFrom(filter.toList().at(0));
        const auto op = operatorFrom(filter.toList().at(1));
        if (!path || !op)
            continue;
        for (const auto& [id, document] : documents) {
            if (document.isMap())
                checkPath(*path, document.toMap());
        }
        query = query.withFilter(*path, *op, filter.toList().at(2));
    }
    const DocumentValue orders = request.value(QStringLiteral("o"));
    for (const DocumentValue& order : orders.isList() ? orders.toList() : DocumentList()) {
        if (!order.isList() || order.toList().size() != 2 || !order.toList().at(1).isBool())
            continue;
        if (const auto path = pathFrom(order.toList().at(0)))
            query = query.withOrder(*path, order.toList().at(1).toBool());
    }
    const DocumentValue limit = request.value(QStringLiteral("l"));
    if (limit.isInteger() && limit.toInteger() > 0 && limit.toInteger() < 100)
        query = query.withLimit(static_cast<int>(limit.toInteger()));

    // The query's own answer.
    QList<std::pair<QString, DocumentMap>> expected;
    for (const auto& [id, document] : documents) {
        if (!document.isMap() || id.isEmpty() || id.contains(QLatin1Char('/')))
            continue;
        if (!query.buildError() && query.matches(id, document.toMap()))
            expected.append({ id, document.toMap() });
    }
    for (const auto& [idA, a] : expected) {
        const QList<QByteArray> keysA = query.orderKeys(idA, a);
        for (const auto& [idB, b] : expected) {
            const int order = sign(query.compare(idA, a, idB, b));
            ZENTAVO_FUZZ_CHECK(order == -sign(query.compare(idB, b, idA, a)));
            ZENTAVO_FUZZ_CHECK(order == sign(query.compareOrderKeys(keysA, query.orderKeys(idB, b))));
            ZENTAVO_FUZZ_CHECK((order == 0) == (idA == idB));
        }
    }
    std::sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
        return query.compare(a.first, a.second, b.first, b.second) < 0;
    });
    if (query.limit() && expected.size() > *query.limit())
        expected.resize(*query.limit());

    // The store's answer.
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const auto opened = SqliteDocumentStore::open(folder.filePath(QStringLiteral("store.sqlite")));
    ZENTAVO_FUZZ_CHECK(opened.ok());
    const std::shared_ptr<SqliteDocumentStore>& store = opened.value();
    QList<WriteOperation> writes;
    for (const auto& [id, document] : documents) {
        if (document.isMap() && !id.isEmpty() && !id.contains(QLatin1Char('/')))
            writes.append({ WriteOperation::Kind::Set, collection, id, document.toMap(), {} });
    }
    const Outcome<void> committed = store->commit(Principal::admin(), writes);
    if (!committed.ok())
        return 0; // ids or field names the store refuses
    const auto answer = store->runQuery(Principal::admin(), query);
    if (query.buildError()) {
        ZENTAVO_FUZZ_CHECK(
            !answer.ok() && answer.error().code() == QLatin1String(StoreErrorCode::invalidArgument));
        return 0;
    }
    ZENTAVO_FUZZ_CHECK(answer.ok());
    const QList<DocumentSnapshot>& found = answer.value().documents();
    ZENTAVO_FUZZ_CHECK(found.size() == expected.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        ZENTAVO_FUZZ_CHECK(found.at(i).id() == expected.at(i).first);
        ZENTAVO_FUZZ_CHECK(found.at(i).data() == expected.at(i).second);
    }
    return 0;
}
