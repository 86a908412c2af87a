/*
 * Turns filter operands into byte keys once, while a query is built, then judges and sorts
 * documents by comparing those keys with keys made from their fields. Each building step works on
 * a copy of the spec, and a fault does not stop the building: it travels in the copy as its build
 * error. Adding a filter or an order derives the effective order again, and the sort keys follow
 * that order position by position. Matching and comparing look at neither the limit nor the build
 * error, so whoever runs the query has to apply both.
 */
#include "cloud/query_spec.h"

#include "cloud/field_value.h"
#include "cloud/store_error.h"
#include "cloud/value_order.h"

#include <cmath>

namespace zentavo {

namespace {

constexpr int kMaxListValues = 30;

// Operators whose operand is a list, with one key made per element. ArrayContains is not among
// them: it looks for a single value.
bool isListOperator(QueryOperator op)
{
    return op == QueryOperator::In || op == QueryOperator::NotIn || op == QueryOperator::ArrayContainsAny;
}

// Wider than isRange(): != and not-in also count, because their field joins the effective order
// too.
bool isInequality(QueryOperator op)
{
    switch (op) {
    case QueryOperator::NotEqual:
    case QueryOperator::Less:
    case QueryOperator::LessOrEqual:
    case QueryOperator::Greater:
    case QueryOperator::GreaterOrEqual:
    case QueryOperator::NotIn:
        return true;
    default:
        return false;
    }
}

bool isRange(QueryOperator op)
{
    return op == QueryOperator::Less || op == QueryOperator::LessOrEqual || op == QueryOperator::Greater
        || op == QueryOperator::GreaterOrEqual;
}

// Encodes an id as a text value, so that a document's own id and an id operand give keys that can
// be compared byte for byte.
QByteArray idKey(const QString& id)
{
    return ValueOrder::key(DocumentValue(id));
}

// Write sentinels (server time, delete, increment, array union or remove) have no meaning in
// a query, also inside a list or map operand.
bool holdsSentinel(const DocumentValue& value)
{
    if (FieldValue::kindOf(value) != FieldValue::Kind::None) {
        return true;
    }
    if (value.isList()) {
        for (const DocumentValue& element : value.toList()) {
            if (holdsSentinel(element)) {
                return true;
            }
        }
    } else if (value.isMap()) {
        for (const auto& [key, nested] : value.toMap()) {
            if (holdsSentinel(nested)) {
                return true;
            }
        }
    }
    return false;
}

bool isNaN(const DocumentValue& value)
{
    return value.isDouble() && std::isnan(value.toDouble());
}

} // namespace

QuerySpec::QuerySpec(QString collectionPath)
    : collectionPath_(std::move(collectionPath))
{
    computeEffectiveOrder();
}

// "users/abc" and "abc" both give "abc". A value that is not text, or a path that ends in a slash,
// gives an empty string.
QString QuerySpec::idOperand(const DocumentValue& value)
{
    if (!value.isText()) {
        return {};
    }
    const QString& text = value.toText();
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? text : text.mid(slash + 1);
}

QuerySpec QuerySpec::withFilter(const FieldPath& field, QueryOperator op, const DocumentValue& value) const
{
    QuerySpec copy = *this;
    QueryFilter filter { field, op, value, {} };
    // Keeps the first fault and drops later ones. The filter is still appended after a refusal, so
    // the spec stays complete enough to be copied and extended.
    auto refuse = [&copy](const QString& text) {
        if (!copy.buildError_) {
            copy.buildError_ = StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument), text);
        }
    };
    if (holdsSentinel(value)) {
        refuse(QStringLiteral("'%1' is compared with a write sentinel").arg(field.toString()));
    }
    if (isRange(op) && (value.isNull() || isNaN(value))) {
        // Null and NaN have no order: the cloud database takes them only with == and !=.
        refuse(QStringLiteral("'%1' cannot be ordered against %2").arg(field.toString(), value.toString()));
    }
    if (isListOperator(op)) {
        // A refused list leaves the filter without keys, a case filterMatches() has to allow for.
        if (!value.isList() || value.toList().isEmpty() || value.toList().size() > kMaxListValues) {
            refuse(
                QStringLiteral("'%1' filters take 1 to %2 values").arg(field.toString()).arg(kMaxListValues));
        } else {
            for (const DocumentValue& element : value.toList()) {
                filter.keys.append(
                    field.isDocumentId() ? idKey(idOperand(element)) : ValueOrder::key(element));
            }
        }
    } else {
        filter.keys.append(field.isDocumentId() ? idKey(idOperand(value)) : ValueOrder::key(value));
    }
    if (field.isDocumentId()) {
        const bool supported = op == QueryOperator::Equal || op == QueryOperator::In || isRange(op)
            || op == QueryOperator::NotEqual || op == QueryOperator::NotIn;
        bool texts = value.isText();
        if (value.isList()) {
            texts = true;
            for (const DocumentValue& element : value.toList()) {
                texts = texts && element.isText() && !idOperand(element).isEmpty();
            }
        }
        if (!supported || !texts) {
            refuse(QStringLiteral("Document id filters take document ids"));
        }
    }
    // The filter must be in the list before the order is derived, since an inequality may add its
    // field there.
    copy.filters_.append(filter);
    copy.computeEffectiveOrder();
    return copy;
}

QuerySpec QuerySpec::withOrder(const FieldPath& field, bool descending) const
{
    QuerySpec copy = *this;
    copy.orders_.append(QueryOrder { field, descending });
    copy.computeEffectiveOrder();
    return copy;
}

QuerySpec QuerySpec::withLimit(int limit) const
{
    QuerySpec copy = *this;
    if (limit <= 0) {
        copy.buildError_ = StoreError::make(
            QString::fromLatin1(StoreErrorCode::invalidArgument), QStringLiteral("A limit must be positive"));
    }
    // A limit changes neither matching nor order, so the effective order copied along stays valid.
    copy.limit_ = limit;
    return copy;
}

QuerySpec QuerySpec::withError(const Error& error) const
{
    QuerySpec copy = *this;
    if (!copy.buildError_) {
        copy.buildError_ = error;
    }
    return copy;
}

// Starts from the explicit orders each time, so repeated calls add nothing twice. With a filter
// price > 5 and an order by name descending, the result is name descending, price ascending, id
// descending: the id follows the last explicit order, not the price added after it. Without
// explicit orders the id ascends.
void QuerySpec::computeEffectiveOrder()
{
    QList<QueryOrder> order = orders_;
    // Looks at the list being built, not at orders_, so price >= 1 and price < 9 add price only
    // once.
    auto ordered = [&order](const FieldPath& field) {
        for (const QueryOrder& o : order) {
            if (o.field == field) {
                return true;
            }
        }
        return false;
    };
    for (const QueryFilter& filter : filters_) {
        if (isInequality(filter.op) && !ordered(filter.field)) {
            order.append(QueryOrder { filter.field, false });
        }
    }
    // The id breaks ties between documents whose other ordered fields are equal. It is left out
    // here when an order or an inequality has already placed it.
    if (!ordered(FieldPath::documentId())) {
        const bool descending = orders_.isEmpty() ? false : orders_.last().descending;
        order.append(QueryOrder { FieldPath::documentId(), descending });
    }
    effectiveOrder_ = order;
}

bool QuerySpec::filterMatches(const QueryFilter& filter, const QString& id, const DocumentMap& data) const
{
    QByteArray ownKey;
    ValueOrder::TypeClass ownClass = ValueOrder::NullClass;
    // Stays null for a document id, which makes the array operators below answer false.
    const DocumentValue* value = nullptr;
    if (filter.field.isDocumentId()) {
        ownKey = idKey(id);
        ownClass = ValueOrder::TextClass;
    } else {
        value = filter.field.lookup(data);
        if (value == nullptr) {
            return false; // every operator needs the field, even != and not-in
        }
        ownClass = ValueOrder::typeClass(*value);
        // The array operators compare the keys of the elements, so a key of the whole field would
        // be wasted work.
        if (filter.op != QueryOperator::ArrayContains && filter.op != QueryOperator::ArrayContainsAny) {
            ownKey = ValueOrder::key(*value);
        }
    }
    // Falls back to the document's own key when a refused list left no keys, as first() must not
    // be called on an empty list.
    const QByteArray& operand = filter.keys.isEmpty() ? ownKey : filter.keys.first();
    switch (filter.op) {
    case QueryOperator::Equal:
        return ownKey == operand;
    case QueryOperator::NotEqual:
        // A field holding null never matches !=, whatever the operand; not-in below keeps the same
        // rule.
        return ownClass != ValueOrder::NullClass && ownKey != operand;
    case QueryOperator::Less:
    case QueryOperator::LessOrEqual:
    case QueryOperator::Greater:
    case QueryOperator::GreaterOrEqual: {
        // The first byte of a key is its type class. A range matches only within one class: the
        // text "10" is not less than the number 20, nor greater.
        const auto operandClass = static_cast<ValueOrder::TypeClass>(static_cast<quint8>(operand.at(0)));
        if (ownClass != operandClass) {
            return false;
        }
        if (operandClass == ValueOrder::NumberClass && (operand.at(1) == 0 || ownKey.at(1) == 0)) {
            return false; // NaN takes part in no range
        }
        const int c = ValueOrder::compareKeys(ownKey, operand);
        switch (filter.op) {
        case QueryOperator::Less:
            return c < 0;
        case QueryOperator::LessOrEqual:
            return c <= 0;
        case QueryOperator::Greater:
            return c > 0;
        default:
            return c >= 0;
        }
    }
    case QueryOperator::In:
        return filter.keys.contains(ownKey);
    case QueryOperator::NotIn:
        return ownClass != ValueOrder::NullClass && !filter.keys.contains(ownKey);
    case QueryOperator::ArrayContains:
    case QueryOperator::ArrayContainsAny:
        if (value == nullptr || !value->isList()) {
            return false;
        }
        for (const DocumentValue& element : value->toList()) {
            // One loop serves both operators: array-contains brings one key, array-contains-any
            // one for each listed value.
            if (filter.keys.contains(ValueOrder::key(element))) {
                return true;
            }
        }
        return false;
    }
    return false;
}

// Checks only the explicit orders for missing fields. Fields that an inequality added to the
// effective order need no check here, because filterMatches() already refuses a document without
// them.
bool QuerySpec::matches(const QString& id, const DocumentMap& data) const
{
    for (const QueryOrder& order : orders_) {
        if (!order.field.isDocumentId() && order.field.lookup(data) == nullptr) {
            return false;
        }
    }
    for (const QueryFilter& filter : filters_) {
        if (!filterMatches(filter, id, data)) {
            return false;
        }
    }
    return true;
}

// Builds both key lists on every call. To sort many documents, make each one's orderKeys() once
// and use compareOrderKeys().
int QuerySpec::compare(
    const QString& idA, const DocumentMap& a, const QString& idB, const DocumentMap& b) const
{
    return compareOrderKeys(orderKeys(idA, a), orderKeys(idB, b));
}

QList<QByteArray> QuerySpec::orderKeys(const QString& id, const DocumentMap& data) const
{
    QList<QByteArray> keys;
    keys.reserve(effectiveOrder_.size());
    for (const QueryOrder& order : effectiveOrder_) {
        if (order.field.isDocumentId()) {
            // Plain UTF-8 without a type class, unlike idKey(): in this position ids meet only
            // other ids. The two forms must not be mixed.
            keys.append(id.toUtf8());
        } else {
            const DocumentValue* value = order.field.lookup(data);
            // The empty key holds the place of a missing field, so later keys still line up with
            // their orders.
            keys.append(value == nullptr ? QByteArray() : ValueOrder::key(*value));
        }
    }
    return keys;
}

// Both lists must come from orderKeys() under this same effective order, since direction is taken
// by position. The first difference decides: for a descending name, "b" against "a" compares
// positive, is negated, and "b" comes first.
int QuerySpec::compareOrderKeys(const QList<QByteArray>& a, const QList<QByteArray>& b) const
{
    for (qsizetype i = 0; i < effectiveOrder_.size() && i < a.size() && i < b.size(); ++i) {
        const int c = ValueOrder::compareKeys(a.at(i), b.at(i));
        if (c != 0) {
            return effectiveOrder_.at(i).descending ? -c : c;
        }
    }
    return 0;
}

} // namespace zentavo
