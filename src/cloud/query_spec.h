#pragma once

#include "cloud/field_path.h"
#include "foundation/document_map.h"
#include "foundation/error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

enum class QueryOperator {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    In,
    NotIn,
    ArrayContains,
    ArrayContainsAny,
};

struct QueryFilter {
    FieldPath field;
    QueryOperator op = QueryOperator::Equal;
    DocumentValue value;
    // Order keys of the operand, or of each listed value for in, not-in and array-contains-any.
    QList<QByteArray> keys;
};

struct QueryOrder {
    FieldPath field;
    bool descending = false;
};

// What a query asks of one collection: filters, order and limit, with the matching and
// ordering rules of the cloud database. An immutable value; the public Query wraps it.
class QuerySpec {
public:
    QuerySpec() = default;
    explicit QuerySpec(QString collectionPath);

    const QString& collectionPath() const { return collectionPath_; }
    const QList<QueryFilter>& filters() const { return filters_; }
    const QList<QueryOrder>& explicitOrders() const { return orders_; }
    std::optional<int> limit() const { return limit_; }
    // The first fault found while building (a list operator with 0 or more than 30 values,
    // a document id compared with something other than text, <, <=, > or >= against null or
    // NaN, a write sentinel as an operand), reported when the query runs: invalid-argument.
    const std::optional<Error>& buildError() const { return buildError_; }

    QuerySpec withFilter(const FieldPath& field, QueryOperator op, const DocumentValue& value) const;
    QuerySpec withOrder(const FieldPath& field, bool descending) const;
    QuerySpec withLimit(int limit) const;
    // A copy that fails with this error when run (a fault found while building).
    QuerySpec withError(const Error& error) const;

    // The order results come in: the explicit orders; then each inequality field not yet
    // ordered, ascending; then the document id in the direction of the last order.
    const QList<QueryOrder>& effectiveOrder() const { return effectiveOrder_; }

    // True when a document with this id and data passes every filter and holds every
    // ordered field.
    bool matches(const QString& id, const DocumentMap& data) const;
    // Negative, zero or positive by the effective order.
    int compare(const QString& idA, const DocumentMap& a, const QString& idB, const DocumentMap& b) const;
    // The order keys of a document, one per effective order field (empty when missing), and
    // their comparison: the same order as compare, for sorting many documents.
    QList<QByteArray> orderKeys(const QString& id, const DocumentMap& data) const;
    int compareOrderKeys(const QList<QByteArray>& a, const QList<QByteArray>& b) const;

    // A document id from a filter operand: the id itself, or the last segment of a path.
    static QString idOperand(const DocumentValue& value);

private:
    bool filterMatches(const QueryFilter& filter, const QString& id, const DocumentMap& data) const;
    void computeEffectiveOrder();

    QString collectionPath_;
    QList<QueryFilter> filters_;
    QList<QueryOrder> orders_;
    std::optional<int> limit_;
    std::optional<Error> buildError_;
    QList<QueryOrder> effectiveOrder_;
};

} // namespace zentavo
