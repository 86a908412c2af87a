/*
 * Answers a query by narrowing the collection to candidate rows in SQL and then deciding each
 * candidate in memory. Every row that is read goes through one lambda, which decodes the document
 * and applies the whole query, so a plan may offer too many candidates but must not leave out a
 * match. Except after a scan ordered by id alone, the matches are then sorted, and the limit cuts
 * last. Asking StoreTables for an index may build it, so running a query can write to the
 * database.
 */
#include "cloud/store_query_runner.h"

#include "cloud/store_connection.h"
#include "cloud/store_error.h"
#include "cloud/store_tables.h"
#include "cloud/value_codec.h"
#include "cloud/value_order.h"
#include "foundation/exception.h"

#include <QSet>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace zentavo {

namespace {

using Sql = StoreConnection;

bool isListFilter(QueryOperator op)
{
    return op == QueryOperator::In || op == QueryOperator::ArrayContainsAny;
}

bool isRangeFilter(QueryOperator op)
{
    return op == QueryOperator::Less || op == QueryOperator::LessOrEqual || op == QueryOperator::Greater
        || op == QueryOperator::GreaterOrEqual;
}

// True when the index holds what the filter needs: maps are not indexed as values.
bool indexable(const QueryFilter& filter)
{
    if (filter.field.isDocumentId()) {
        return false;
    }
    // StoreTables::indexKeys gives no key for a field whose value is a map, so a look-up by a map
    // operand would find nothing. Array elements get keys even when they are maps, hence the
    // exception for the two array operators. For In, a single map among the operands rules out the
    // index for the whole filter.
    for (const QByteArray& key : filter.keys) {
        if (static_cast<quint8>(key.at(0)) == ValueOrder::MapClass
            && filter.op != QueryOperator::ArrayContains && filter.op != QueryOperator::ArrayContainsAny) {
            return false;
        }
    }
    if (isRangeFilter(filter.op)) {
        const QByteArray& key = filter.keys.first();
        return !(static_cast<quint8>(key.at(0)) == ValueOrder::NumberClass && key.at(1) == 0);
    }
    // Operators other than these and the range operators get no index plan; they are only applied
    // when a candidate is matched.
    return filter.op == QueryOperator::Equal || filter.op == QueryOperator::In
        || filter.op == QueryOperator::ArrayContains || filter.op == QueryOperator::ArrayContainsAny;
}

// The lower rank wins when several filters could use an index. Only operators that passed
// indexable are compared, so the default rank stands for the range filters. With a range filter
// and an Equal filter, ranks 4 and 0, the Equal filter's index is read and the range is checked in
// memory.
int filterRank(QueryOperator op)
{
    switch (op) {
    case QueryOperator::Equal:
        return 0;
    case QueryOperator::ArrayContains:
        return 1;
    case QueryOperator::In:
        return 2;
    case QueryOperator::ArrayContainsAny:
        return 3;
    default:
        return 4;
    }
}

} // namespace

StoreQueryRunner::StoreQueryRunner(StoreConnection& connection, StoreTables& tables)
    : connection_(connection)
    , tables_(tables)
{
}

Outcome<QList<DocumentSnapshot>> StoreQueryRunner::run(const QuerySpec& query)
{
    QList<DocumentSnapshot> found;
    const QString& path = query.collectionPath();
    try {
        // A query never creates the collection: without a row for its path the id is -1 and the
        // result is an empty list, not an error.
        const qint64 collection = tables_.collectionId(path, false);
        if (collection < 0) {
            return found;
        }
        const QList<QueryFilter>& filters = query.filters();
        const QList<QueryOrder>& orders = query.explicitOrders();
        const std::optional<int> limit = query.limit();
        bool inResultOrder = false;
        // Returns whether the document was kept, which the ordered walk needs in order to notice
        // the match that fills the limit. A blob that cannot be decoded throws, and that ends the
        // whole query with the data-loss error below.
        auto consider = [&](const QString& id, QByteArrayView blob) {
            DocumentMap data = ValueCodec::decodeDocument(blob);
            if (query.matches(id, data)) {
                found.append(DocumentSnapshot(path, id, true, std::move(data)));
                return true;
            }
            return false;
        };

        const QueryFilter* byId = nullptr;
        const QueryFilter* indexed = nullptr;
        for (const QueryFilter& filter : filters) {
            // An id filter of these two kinds outranks every index. If there are several, the last
            // one supplies the ids, and the others still apply when the documents are matched.
            if (filter.field.isDocumentId()
                && (filter.op == QueryOperator::Equal || filter.op == QueryOperator::In)) {
                byId = &filter;
            } else if (indexable(filter)
                && (indexed == nullptr || filterRank(filter.op) < filterRank(indexed->op))) {
                indexed = &filter;
            }
        }

        // The plan: documents by id; else a walk of the first ordered field's index when a
        // limit stops it early; else the index of the most selective filter; else a scan.
        const bool walkOrder = byId == nullptr && limit.has_value() && !orders.isEmpty()
            && !orders.first().field.isDocumentId();
        // The index is built here if the collection does not have it yet. When that cannot be done
        // the answer is -1, and the choice passes on to the filter's index or the scan.
        const qint64 orderField
            = walkOrder ? tables_.indexedField(collection, orders.first().field, false) : -1;
        const bool elements = indexed != nullptr
            && (indexed->op == QueryOperator::ArrayContains
                || indexed->op == QueryOperator::ArrayContainsAny);
        // The array operators look in the index of single elements, the others in the index of
        // whole values. The two are separate indexes even for the same field path.
        const qint64 filterField = byId == nullptr && orderField < 0 && indexed != nullptr
            ? tables_.indexedField(collection, indexed->field, elements)
            : -1;

        if (byId != nullptr) {
            QStringList ids;
            if (byId->op == QueryOperator::Equal) {
                ids.append(QuerySpec::idOperand(byId->value));
            } else {
                for (const DocumentValue& value : byId->value.toList()) {
                    const QString id = QuerySpec::idOperand(value);
                    // A repeated operand must not return its document twice: the ids a, b, a are
                    // read as a, b.
                    if (!ids.contains(id)) {
                        ids.append(id);
                    }
                }
            }
            SqliteStatement& select
                = connection_.statement("SELECT data FROM documents WHERE coll = ?1 AND id = ?2");
            for (const QString& id : ids) {
                // Scoped to one id, because the same statement is bound again for the next one.
                Sql::Use use(select);
                select.bind(1, collection).bindText(2, id);
                if (select.step() == SQLITE_ROW) {
                    consider(id, select.blobView(0));
                }
            }
        } else if (orderField >= 0) {
            // Walk the first ordered field's index in result order and stop once the limit is
            // reached and the next value differs (later orders only sort among equals).
            const QueryOrder& first = orders.first();
            // With no range filter on the field these bounds take in the keys of all type classes,
            // since the first byte of a key is its class.
            QByteArray low(1, '\0');
            QByteArray high(2, static_cast<char>(0xFF));
            for (const QueryFilter& filter : filters) {
                if (filter.field == first.field && isRangeFilter(filter.op) && indexable(filter)) {
                    // A range compares only within the type class of its operand, so the walk
                    // starts at that class's byte and ends where the class ends. A lower limit on
                    // a number therefore does not run on into the classes sorted after numbers.
                    const auto typeClass
                        = static_cast<ValueOrder::TypeClass>(static_cast<quint8>(filter.keys.first().at(0)));
                    low = QByteArray(1, static_cast<char>(typeClass));
                    high = ValueOrder::classEnd(typeClass);
                }
            }
            // The range filters on the walked field bound the walk (their keys sort as the
            // values do); the filters still decide each document.
            for (const QueryFilter& filter : filters) {
                if (filter.field != first.field || !isRangeFilter(filter.op) || !indexable(filter)) {
                    continue;
                }
                const QByteArray& operand = filter.keys.first();
                if (filter.op == QueryOperator::Greater || filter.op == QueryOperator::GreaterOrEqual) {
                    low = std::max(low, operand);
                } else {
                    // The SQL bound is exclusive, and a key with a zero byte added is the very
                    // next key in byte order. For the operand 05 41 the bound is 05 41 00, which
                    // lets in 05 41 and keeps out 05 42. Less is thus read as LessOrEqual, and
                    // matching drops the equal values.
                    high = std::min(high, operand + QByteArray(1, '\0'));
                }
            }
            SqliteStatement& select = connection_.statement(first.descending
                    ? "SELECT f.id, d.data, f.key FROM field_index f JOIN documents d ON d.coll = f.coll AND "
                      "d.id = f.id WHERE f.coll = ?1 AND f.field = ?2 AND f.key >= ?3 AND f.key < ?4 "
                      "ORDER BY f.key DESC, f.id DESC"
                    : "SELECT f.id, d.data, f.key FROM field_index f JOIN documents d ON d.coll = f.coll AND "
                      "d.id = f.id WHERE f.coll = ?1 AND f.field = ?2 AND f.key >= ?3 AND f.key < ?4 "
                      "ORDER BY f.key ASC, f.id ASC");
            Sql::Use use(select);
            select.bind(1, collection).bind(2, orderField).bind(3, low).bind(4, high);
            QByteArray stopKey;
            bool full = false;
            while (select.step() == SQLITE_ROW) {
                const QByteArray key = select.blob(2);
                // Documents that share the last key must all be read, because a later order may
                // put any of them first. With a limit of 2 and matching keys A, B, B, C, the first
                // B fills the limit, the second B is still taken and C ends the walk. The sort
                // then orders three documents and the cut leaves two.
                if (full && key != stopKey) {
                    break;
                }
                if (consider(select.text(0), select.blobView(1)) && !full && found.size() >= *limit) {
                    full = true;
                    stopKey = key;
                }
            }
        } else if (filterField >= 0) {
            QByteArray sql
                = "SELECT f.id, d.data FROM field_index f JOIN documents d ON d.coll = f.coll AND d.id = "
                  "f.id WHERE f.coll = ?1 AND f.field = ?2 AND ";
            QList<QByteArray> keys;
            if (isRangeFilter(indexed->op)) {
                const QByteArray& operand = indexed->keys.first();
                const auto typeClass = static_cast<ValueOrder::TypeClass>(static_cast<quint8>(operand.at(0)));
                if (indexed->op == QueryOperator::Greater || indexed->op == QueryOperator::GreaterOrEqual) {
                    keys = { operand, ValueOrder::classEnd(typeClass) };
                } else {
                    // Starts at the bare class byte, which sorts before the longer keys of that
                    // class, and ends just after the operand, so the operand itself is included.
                    keys = { QByteArray(1, static_cast<char>(typeClass)), operand + QByteArray(1, '\0') };
                }
                sql += "f.key >= ?3 AND f.key < ?4";
            } else {
                keys = indexed->keys;
                sql += "f.key IN (";
                for (qsizetype i = 0; i < keys.size(); ++i) {
                    // Parameters 1 and 2 are the collection and the field, so the keys are
                    // numbered from 3: two keys give IN (?3, ?4).
                    sql += (i == 0 ? "?" : ", ?") + QByteArray::number(i + 3);
                }
                sql += ")";
            }
            SqliteStatement& select = connection_.statement(sql);
            Sql::Use use(select);
            select.bind(1, collection).bind(2, filterField);
            for (qsizetype i = 0; i < keys.size(); ++i) {
                select.bind(static_cast<int>(i + 3), keys.at(i));
            }
            QSet<QString> seen;
            while (select.step() == SQLITE_ROW) {
                QString id = select.text(0);
                // A document whose array holds several of the wanted elements has an index row for
                // each of them, so it comes back more than once and only its first row counts.
                if (isListFilter(indexed->op)) {
                    if (seen.contains(id)) {
                        continue;
                    }
                    seen.insert(id);
                }
                consider(id, select.blobView(1));
            }
        } else {
            // A scan of the whole collection in id order; a query ordered by id alone stops at
            // its limit.
            const QList<QueryOrder>& effective = query.effectiveOrder();
            // Only when the id is the sole order do the rows arrive in final order. Any other
            // order needs the full scan before the limit may cut, as the last row could sort
            // first.
            inResultOrder = effective.size() == 1 && effective.first().field.isDocumentId();
            const bool descending = inResultOrder && effective.first().descending;
            SqliteStatement& select = connection_.statement(descending
                    ? "SELECT id, data FROM documents WHERE coll = ?1 ORDER BY id DESC"
                    : "SELECT id, data FROM documents WHERE coll = ?1 ORDER BY id ASC");
            Sql::Use use(select);
            select.bind(1, collection);
            while (select.step() == SQLITE_ROW) {
                consider(select.text(0), select.blobView(1));
                if (inResultOrder && limit.has_value() && found.size() >= *limit) {
                    break;
                }
            }
        }

        if (!inResultOrder && found.size() > 1) {
            // The sort keys are worked out once per document instead of in each comparison.
            QList<QList<QByteArray>> keys;
            keys.reserve(found.size());
            for (const DocumentSnapshot& document : std::as_const(found)) {
                keys.append(query.orderKeys(document.id(), document.data()));
            }
            std::vector<qsizetype> order(static_cast<size_t>(found.size()));
            std::iota(order.begin(), order.end(), 0);
            // Sorts positions rather than documents, so keys and found keep matching indexes while
            // the comparison runs.
            std::stable_sort(order.begin(), order.end(),
                [&](qsizetype a, qsizetype b) { return query.compareOrderKeys(keys.at(a), keys.at(b)) < 0; });
            QList<DocumentSnapshot> sorted;
            sorted.reserve(found.size());
            for (const qsizetype i : order) {
                sorted.append(std::move(found[i])); // each taken once: no copies, no counts
            }
            found = std::move(sorted);
        }
        // The cut comes after the sort, since the walk may gather more than the limit and the
        // other plans often ignore it.
        if (limit.has_value() && found.size() > *limit) {
            found.resize(*limit);
        }
    } catch (const Sql::Failure&) {
        return connection_.error(QStringLiteral("The query cannot be run"));
    } catch (const Exception&) {
        return StoreError::make(QString::fromLatin1(StoreErrorCode::dataLoss),
            QStringLiteral("A stored document is damaged"), path);
    }
    return found;
}

} // namespace zentavo
