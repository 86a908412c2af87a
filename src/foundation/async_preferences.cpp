/*
 * Offers the store's values as awaitable tasks, with no check on which keys are used. Reads answer
 * straight from the store and do not wait for a pending write. Each write first changes the store,
 * then awaits flushed() and passes on its result. The store is held by reference, so it must
 * outlive this object and its unfinished tasks.
 */
#include "foundation/async_preferences.h"

#include "foundation/preference_store.h"

namespace zentavo {

AsyncPreferences::AsyncPreferences(PreferenceStore& store)
    : store_(store)
{
}

QCoro::Task<QStringList> AsyncPreferences::getKeys() const
{
    co_return store_.keys();
}

QCoro::Task<bool> AsyncPreferences::containsKey(QString key) const
{
    co_return store_.contains(key);
}

QCoro::Task<std::optional<QString>> AsyncPreferences::getString(QString key) const
{
    co_return store_.stringValue(key);
}

QCoro::Task<std::optional<qint64>> AsyncPreferences::getInt(QString key) const
{
    co_return store_.intValue(key);
}

QCoro::Task<std::optional<bool>> AsyncPreferences::getBool(QString key) const
{
    co_return store_.boolValue(key);
}

QCoro::Task<std::optional<QStringList>> AsyncPreferences::getStringList(QString key) const
{
    co_return store_.stringListValue(key);
}

// Key and value are taken by value because the coroutine can outlive the caller's arguments while
// it waits.
QCoro::Task<bool> AsyncPreferences::setString(QString key, QString value)
{
    // The change comes before flushed(), so that the awaited write includes it.
    store_.set(key, value);
    co_return co_await store_.flushed();
}

QCoro::Task<bool> AsyncPreferences::setInt(QString key, qint64 value)
{
    store_.set(key, value);
    co_return co_await store_.flushed();
}

QCoro::Task<bool> AsyncPreferences::setBool(QString key, bool value)
{
    store_.set(key, value);
    co_return co_await store_.flushed();
}

QCoro::Task<bool> AsyncPreferences::setStringList(QString key, QStringList value)
{
    store_.setStringList(key, value);
    co_return co_await store_.flushed();
}

QCoro::Task<bool> AsyncPreferences::remove(QString key)
{
    store_.remove(key);
    co_return co_await store_.flushed();
}

} // namespace zentavo
