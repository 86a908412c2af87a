#include "foundation/cached_preferences.h"

#include "foundation/argument_error.h"
#include "foundation/preference_store.h"
#include "foundation/type_error.h"

#include <utility>

namespace zentavo {

namespace {

[[noreturn]] void wrongKind(const QString& key, const QString& expected, const DocumentValue& found)
{
    throw TypeError(QStringLiteral("The preference \"%1\" holds %2, not %3")
                        .arg(key, DocumentValue::kindName(found.kind()), expected));
}

} // namespace

CachedPreferences::CachedPreferences(PreferenceStore& store, QSet<QString> allowList)
    : store_(store)
    , allowList_(std::move(allowList))
{
}

void CachedPreferences::requireAllowed(const QString& key) const
{
    if (!allowList_.contains(key))
        throw ArgumentError(QStringLiteral("key"),
            QStringLiteral("The preference key \"%1\" is not in the allow-list").arg(key));
}

bool CachedPreferences::containsKey(const QString& key) const
{
    requireAllowed(key);
    return store_.contains(key);
}

std::optional<QString> CachedPreferences::getString(const QString& key) const
{
    requireAllowed(key);
    const DocumentValue* value = store_.find(key);
    if (!value)
        return std::nullopt;
    if (!value->isText())
        wrongKind(key, QStringLiteral("text"), *value);
    return value->toText();
}

std::optional<qint64> CachedPreferences::getInt(const QString& key) const
{
    requireAllowed(key);
    const DocumentValue* value = store_.find(key);
    if (!value)
        return std::nullopt;
    if (!value->isInteger())
        wrongKind(key, QStringLiteral("integer"), *value);
    return value->toInteger();
}

std::optional<bool> CachedPreferences::getBool(const QString& key) const
{
    requireAllowed(key);
    const DocumentValue* value = store_.find(key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        wrongKind(key, QStringLiteral("flag"), *value);
    return value->toBool();
}

std::optional<QStringList> CachedPreferences::getStringList(const QString& key) const
{
    requireAllowed(key);
    const DocumentValue* value = store_.find(key);
    if (!value)
        return std::nullopt;
    if (!value->isList())
        wrongKind(key, QStringLiteral("list"), *value);
    QStringList texts;
    for (const DocumentValue& element : value->toList()) {
        if (!element.isText())
            wrongKind(key, QStringLiteral("list of texts"), *value);
        texts.append(element.toText());
    }
    return texts;
}

void CachedPreferences::setString(const QString& key, const QString& value)
{
    requireAllowed(key);
    store_.set(key, value);
}

void CachedPreferences::setInt(const QString& key, qint64 value)
{
    requireAllowed(key);
    store_.set(key, value);
}

void CachedPreferences::setBool(const QString& key, bool value)
{
    requireAllowed(key);
    store_.set(key, value);
}

void CachedPreferences::setStringList(const QString& key, const QStringList& value)
{
    requireAllowed(key);
    DocumentList list;
    list.reserve(value.size());
    for (const QString& text : value)
        list.append(text);
    store_.set(key, DocumentValue(std::move(list)));
}

void CachedPreferences::remove(const QString& key)
{
    requireAllowed(key);
    store_.remove(key);
}

void CachedPreferences::clear()
{
    for (const QString& key : store_.keys()) {
        if (allowList_.contains(key))
            store_.remove(key);
    }
}

QCoro::Task<bool> CachedPreferences::flushed()
{
    return store_.flushed();
}

} // namespace zentavo
