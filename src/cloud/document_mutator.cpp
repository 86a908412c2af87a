#include "cloud/document_mutator.h"

#include "cloud/field_value.h"
#include "cloud/store_error.h"
#include "cloud/value_order.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace zentavo {

namespace {

struct MutationRefusal {
    QString text;
};

[[noreturn]] void refuseMutation(const QString& text)
{
    throw MutationRefusal { text };
}

void checkName(const QString& key)
{
    if (key.isEmpty()) {
        refuseMutation(QStringLiteral("A field name cannot be empty"));
    }
    if (FieldValue::isReservedName(key)) {
        refuseMutation(QStringLiteral("Field name '%1' is reserved").arg(key));
    }
}

// Plain data: no sentinel, no array directly in an array, valid names.
void checkPlain(const DocumentValue& value, bool insideArray)
{
    if (value.isList()) {
        if (insideArray) {
            refuseMutation(QStringLiteral("An array cannot hold an array directly"));
        }
        for (const DocumentValue& element : value.toList()) {
            checkPlain(element, true);
        }
    } else if (value.isMap()) {
        if (FieldValue::kindOf(value) != FieldValue::Kind::None) {
            refuseMutation(QStringLiteral("A field value sentinel cannot be used inside an array"));
        }
        for (const auto& [key, nested] : value.toMap()) {
            checkName(key);
            checkPlain(nested, false);
        }
    }
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

DocumentValue transformed(const DocumentValue& sentinel, const DocumentValue* base, const Timestamp& now)
{
    const DocumentValue operand = FieldValue::operandOf(sentinel);
    switch (FieldValue::kindOf(sentinel)) {
    case FieldValue::Kind::ServerTimestamp:
        return DocumentValue(now);
    case FieldValue::Kind::Increment:
        if (!operand.isNumber()) {
            refuseMutation(QStringLiteral("An increment takes a number"));
        }
        if (base == nullptr || !base->isNumber()) {
            return operand;
        }
        if (base->isInteger() && operand.isInteger()) {
            return DocumentValue(saturatingAdd(base->toInteger(), operand.toInteger()));
        }
        return DocumentValue(base->toDouble() + operand.toDouble());
    case FieldValue::Kind::ArrayUnion:
    case FieldValue::Kind::ArrayRemove: {
        if (!operand.isList()) {
            refuseMutation(QStringLiteral("An array union or remove takes a list"));
        }
        checkPlain(operand, false);
        DocumentList result = base != nullptr && base->isList() ? base->toList() : DocumentList();
        QSet<QByteArray> operandKeys;
        for (const DocumentValue& element : operand.toList()) {
            operandKeys.insert(ValueOrder::key(element));
        }
        if (FieldValue::kindOf(sentinel) == FieldValue::Kind::ArrayRemove) {
            DocumentList kept;
            for (const DocumentValue& element : result) {
                if (!operandKeys.contains(ValueOrder::key(element))) {
                    kept.append(element);
                }
            }
            return DocumentValue(std::move(kept));
        }
        QSet<QByteArray> present;
        for (const DocumentValue& element : result) {
            present.insert(ValueOrder::key(element));
        }
        for (const DocumentValue& element : operand.toList()) {
            const QByteArray key = ValueOrder::key(element);
            if (!present.contains(key)) {
                present.insert(key);
                result.append(element);
            }
        }
        return DocumentValue(std::move(result));
    }
    case FieldValue::Kind::Delete:
    case FieldValue::Kind::None:
        break;
    }
    refuseMutation(QStringLiteral("Unexpected field value"));
}

// Whether a merge of this map writes anything: a key other than a field deletion, directly
// or in a nested map (an empty map is a value of its own).
bool mergeWritesAValue(const DocumentMap& incoming)
{
    for (const auto& [key, value] : incoming) {
        const FieldValue::Kind kind = FieldValue::kindOf(value);
        if (kind == FieldValue::Kind::Delete) {
            continue;
        }
        if (kind != FieldValue::Kind::None || !value.isMap() || value.toMap().isEmpty()
            || mergeWritesAValue(value.toMap())) {
            return true;
        }
    }
    return false;
}

// Whether a replacement writes the incoming map as it is: no sentinel at any depth. Names and
// plain values are checked on the way.
bool isPlainMap(const DocumentMap& incoming)
{
    for (const auto& [key, value] : incoming) {
        // Asked of every field a write gives: a name that cannot be reserved and a value that
        // holds nothing are passed without a call.
        if (key.isEmpty() || key.front() == u'_') {
            checkName(key);
        }
        if (value.isMap()) {
            if (FieldValue::kindOf(value) != FieldValue::Kind::None || !isPlainMap(value.toMap())) {
                return false;
            }
        } else if (value.isList()) {
            checkPlain(value, false);
        }
    }
    return true;
}

// The map written for incoming: for a replacement base is null; for a merge base is the
// old map and only the incoming keys change (maps merged deeply).
DocumentMap buildMap(const DocumentMap& incoming, const DocumentMap* base, bool merge, const Timestamp& now)
{
    if (!merge && isPlainMap(incoming)) {
        return incoming; // nothing to transform: no copy made key by key
    }
    DocumentMap result = merge && base != nullptr ? *base : DocumentMap();
    for (const auto& [key, value] : incoming) {
        checkName(key);
        const FieldValue::Kind kind = FieldValue::kindOf(value);
        const DocumentValue* old = merge && base != nullptr ? base->find(key) : nullptr;
        if (kind == FieldValue::Kind::Delete) {
            if (!merge) {
                refuseMutation(QStringLiteral("Deleting a field needs a merge or an update"));
            }
            result.remove(key);
        } else if (kind != FieldValue::Kind::None) {
            result.insert(key, transformed(value, old, now));
        } else if (value.isMap()) {
            if (merge && !value.toMap().isEmpty()) {
                const DocumentMap* nestedBase = old != nullptr && old->isMap() ? &old->toMap() : nullptr;
                if (nestedBase == nullptr && !mergeWritesAValue(value.toMap())) {
                    // Deleting below a parent that is absent or not a map changes nothing;
                    // only a value written below it makes the parent a map.
                    buildMap(value.toMap(), nullptr, true, now); // still checks the names
                    continue;
                }
                result.insert(key, buildMap(value.toMap(), nestedBase, true, now));
            } else {
                result.insert(key, buildMap(value.toMap(), nullptr, false, now));
            }
        } else {
            checkPlain(value, false);
            result.insert(key, value);
        }
    }
    return result;
}

// True when a is b or a field inside it, or the other way round.
bool overlaps(const FieldPath& a, const FieldPath& b)
{
    const QStringList& shorter = a.segments().size() <= b.segments().size() ? a.segments() : b.segments();
    const QStringList& longer = a.segments().size() <= b.segments().size() ? b.segments() : a.segments();
    for (qsizetype i = 0; i < shorter.size(); ++i) {
        if (shorter.at(i) != longer.at(i)) {
            return false;
        }
    }
    return true;
}

DocumentMap applyUpdate(DocumentMap document, const QList<FieldUpdate>& fields, const Timestamp& now)
{
    if (fields.isEmpty()) {
        refuseMutation(QStringLiteral("An update needs at least one field"));
    }
    // The cloud database refuses an update that names a field twice, or a field and a field
    // inside it: applied in order, one would silently undo the other.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        for (qsizetype j = i + 1; j < fields.size(); ++j) {
            if (overlaps(fields.at(i).first, fields.at(j).first)) {
                refuseMutation(QStringLiteral("Field '%1' and field '%2' overlap in one update")
                                   .arg(fields.at(i).first.toString(), fields.at(j).first.toString()));
            }
        }
    }
    for (const auto& [path, value] : fields) {
        if (path.isEmpty() || path.isDocumentId()) {
            refuseMutation(QStringLiteral("An update needs field paths"));
        }
        for (const QString& segment : path.segments()) {
            checkName(segment);
        }
        const FieldValue::Kind kind = FieldValue::kindOf(value);
        if (kind == FieldValue::Kind::Delete) {
            document = path.without(document);
        } else if (kind != FieldValue::Kind::None) {
            document = path.withValue(document, transformed(value, path.lookup(document), now));
        } else if (value.isMap()) {
            document = path.withValue(document, buildMap(value.toMap(), nullptr, false, now));
        } else {
            checkPlain(value, false);
            document = path.withValue(document, value);
        }
    }
    return document;
}

} // namespace

namespace {

// One id or segment; checked on every write, so without a copy.
bool isValidSegment(QStringView id)
{
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id == QLatin1String(".")
        || id == QLatin1String("..")) {
        return false;
    }
    // UTF-8 takes at most three bytes a UTF-16 unit: converted only when it may be too long.
    return id.size() * 3 <= 1500 || id.toUtf8().size() <= 1500;
}

} // namespace

bool DocumentMutator::isValidId(const QString& id)
{
    return isValidSegment(id);
}

bool DocumentMutator::isValidCollectionPath(const QString& path)
{
    qsizetype segments = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'), start);
        const QStringView segment = QStringView(path).mid(start, slash < 0 ? -1 : slash - start);
        if (!isValidSegment(segment)) {
            return false;
        }
        ++segments;
        if (slash < 0) {
            break;
        }
        start = slash + 1;
    }
    return segments % 2 == 1;
}

Outcome<std::optional<DocumentMap>> DocumentMutator::apply(
    const WriteOperation& operation, const std::optional<DocumentMap>& old, const Timestamp& now)
{
    // The error code is made only for a refusal: the checks run on every write.
    const auto invalid = [] { return QString::fromLatin1(StoreErrorCode::invalidArgument); };
    try {
        std::optional<DocumentMap> result;
        switch (operation.kind) {
        case WriteOperation::Kind::Delete:
            return std::optional<DocumentMap>();
        case WriteOperation::Kind::Create:
            if (old.has_value()) {
                return StoreError::make(QString::fromLatin1(StoreErrorCode::alreadyExists),
                    QStringLiteral("Document already exists"), operation.documentPath());
            }
            result = buildMap(operation.data, nullptr, false, now);
            break;
        case WriteOperation::Kind::Set:
            result = buildMap(operation.data, nullptr, false, now);
            break;
        case WriteOperation::Kind::Merge:
            result = buildMap(operation.data, old.has_value() ? &*old : nullptr, true, now);
            break;
        case WriteOperation::Kind::Update:
            if (!old.has_value()) {
                return StoreError::make(QString::fromLatin1(StoreErrorCode::notFound),
                    QStringLiteral("No document to update"), operation.documentPath());
            }
            result = applyUpdate(*old, operation.fields, now);
            break;
        }
        return result;
    } catch (const MutationRefusal& refusal) {
        return StoreError::make(invalid(), refusal.text, operation.documentPath());
    }
}

} // namespace zentavo
