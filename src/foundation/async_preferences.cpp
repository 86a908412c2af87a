#include "foundation/async_preferences.h"

#include "foundation/preference_store.h"
#include "foundation/type_error.h"

namespace zentavo {

namespace {

[[noreturn]] void wrongKind(const QString& key, const QString& expected, const DocumentValue& found)
{
    throw TypeError(QStringLiteral("The preference \"%1\" holds %2, not %3")
                        .arg(key, DocumentValue::kindName(found.kind()), expected));
}

} // namespace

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
    const DocumentValue* value = store_.find(key);
    if (!value)
        co_return std::nullopt;
    if (!value->isText())
        wrongKind(key, QStringLiteral("text"), *value);
    co_return value->toText();
}

QCoro::Task<std::optional<qint64>> AsyncPreferences::getInt(QString key) const
{
    const DocumentValue* value = store_.find(key);
    if (!value)
        co_return std::nullopt;
    if (!value->isInteger())
        wrongKind(key, QStringLiteral("integer"), *value);
    co_return value->toInteger();
}

QCoro::Task<std::optional<bool>> AsyncPreferences::getBool(QString key) const
{
    const DocumentValue* value = store_.find(key);
    if (!value)
        co_return std::nullopt;
    if (!value->isBool())
        wrongKind(key, QStringLiteral("flag"), *value);
    co_return value->toBool();
}

QCoro::Task<std::optional<QStringList>> AsyncPreferences::getStringList(QString key) const
{
    const DocumentValue* value = store_.find(key);
    if (!value)
        co_return std::nullopt;
    if (!value->isList())
        wrongKind(key, QStringLiteral("list"), *value);
    QStringList texts;
    for (const DocumentValue& element : value->toList()) {
        if (!element.isText())
            wrongKind(key, QStringLiteral("list of texts"), *value);
        texts.append(element.toText());
    }
    co_return texts;
}

QCoro::Task<bool> AsyncPreferences::setString(QString key, QString value)
{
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
    DocumentList list;
    list.reserve(value.size());
    for (const QString& text : value)
        list.append(text);
    store_.set(key, DocumentValue(std::move(list)));
    co_return co_await store_.flushed();
}

QCoro::Task<bool> AsyncPreferences::remove(QString key)
{
    store_.remove(key);
    co_return co_await store_.flushed();
}

} // namespace zentavo
