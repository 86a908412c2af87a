/*
 * Encodes write sentinels as ordinary two-key maps, a name under the reserved key and an operand,
 * so they travel inside document data like other values. kindOf recognises that shape again and
 * operandOf takes the operand out.
 */
#include "cloud/field_value.h"

namespace zentavo {

namespace {

const QString& operandKey()
{
    static const QString key = QStringLiteral("operand");
    return key;
}

// The operand key is stored even for sentinels that need none, because kindOf accepts only maps of
// exactly two entries. The names passed in must match the texts kindOf compares.
DocumentValue sentinel(const char* name, const DocumentValue& operand = {})
{
    DocumentMap map;
    map.insert(FieldValue::sentinelKey(), DocumentValue(name));
    map.insert(operandKey(), operand);
    return DocumentValue(std::move(map));
}

} // namespace

const QString& FieldValue::sentinelKey()
{
    static const QString key = QStringLiteral("__sentinel__");
    return key;
}

bool FieldValue::isReservedName(const QString& name)
{
    // Asked for every field name a write gives: four characters looked at, no comparison call.
    const qsizetype size = name.size();
    const QChar* chars = name.constData();
    const QChar underscore(u'_');
    // The size test comes first, so the indexes stay in range for short names. "____" counts as
    // reserved, "___" does not.
    return size >= 4 && chars[0] == underscore && chars[1] == underscore && chars[size - 2] == underscore
        && chars[size - 1] == underscore;
}

DocumentValue FieldValue::serverTimestamp()
{
    return sentinel("serverTimestamp");
}

DocumentValue FieldValue::deleteField()
{
    return sentinel("delete");
}

DocumentValue FieldValue::increment(const DocumentValue& operand)
{
    return sentinel("increment", operand);
}

DocumentValue FieldValue::arrayUnion(const DocumentList& elements)
{
    return sentinel("arrayUnion", DocumentValue(elements));
}

DocumentValue FieldValue::arrayRemove(const DocumentList& elements)
{
    return sentinel("arrayRemove", DocumentValue(elements));
}

FieldValue::Kind FieldValue::kindOf(const DocumentValue& value)
{
    if (!value.isMap()) {
        return Kind::None;
    }
    const DocumentMap& map = value.toMap();
    // Rejects most ordinary maps before any key lookup.
    if (map.size() != 2) {
        return Kind::None;
    }
    const DocumentValue* name = map.find(sentinelKey());
    if (name == nullptr || !name->isText()) {
        return Kind::None;
    }
    const QString& text = name->toText();
    if (text == QLatin1String("serverTimestamp")) {
        return Kind::ServerTimestamp;
    }
    if (text == QLatin1String("delete")) {
        return Kind::Delete;
    }
    if (text == QLatin1String("increment")) {
        return Kind::Increment;
    }
    if (text == QLatin1String("arrayUnion")) {
        return Kind::ArrayUnion;
    }
    if (text == QLatin1String("arrayRemove")) {
        return Kind::ArrayRemove;
    }
    // An unknown name is reported as None, just like a plain map.
    return Kind::None;
}

DocumentValue FieldValue::operandOf(const DocumentValue& value)
{
    // The kind is not tested here: a serverTimestamp sentinel gives back the default value stored
    // as its operand.
    return value.isMap() ? value.toMap().value(operandKey()) : DocumentValue();
}

} // namespace zentavo
