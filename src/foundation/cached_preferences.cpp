/*
 * Gives synchronous access to the store for a fixed set of keys. Each call that names a key checks
 * it against the allow-list before touching the store, so a refused call changes nothing. Setters
 * return without reporting the write's outcome; flushed() is the way to learn it. The store is
 * borrowed and must outlive this object.
 */
#include "foundation/cached_preferences.h"

#include "foundation/argument_error.h"
#include "foundation/preference_store.h"

#include <utility>

namespace zentavo {

CachedPreferences::CachedPreferences(PreferenceStore& store, QSet<QString> allowList)
    : store_(store)
    , allowList_(std::move(allowList))
{
}

// Throws for reads as well, so an unlisted key shows up as an error and is not mistaken for an
// absent value.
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
    return store_.stringValue(key);
}

std::optional<qint64> CachedPreferences::getInt(const QString& key) const
{
    requireAllowed(key);
    return store_.intValue(key);
}

std::optional<bool> CachedPreferences::getBool(const QString& key) const
{
    requireAllowed(key);
    return store_.boolValue(key);
}

std::optional<QStringList> CachedPreferences::getStringList(const QString& key) const
{
    requireAllowed(key);
    return store_.stringListValue(key);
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
    store_.setStringList(key, value);
}

void CachedPreferences::remove(const QString& key)
{
    requireAllowed(key);
    store_.remove(key);
}

// Filters instead of emptying the store, because other entries share it: with "a" listed and "b"
// not, only "a" is removed.
void CachedPreferences::clear()
{
    for (const QString& key : store_.keys()) {
        if (allowList_.contains(key))
            store_.remove(key);
    }
}

// Passes on the store's own task, so it concerns the whole store and not just the listed keys.
QCoro::Task<bool> CachedPreferences::flushed()
{
    return store_.flushed();
}

} // namespace zentavo
