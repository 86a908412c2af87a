#include "foundation/preference_store.h"

#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/state_error.h"
#include "foundation/type_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <utility>

namespace zentavo {

namespace {

// Shared by every store, so that a store made in the place of another never repeats a
// number a reader already saw.
std::atomic<quint64> preferenceStoreRevision { 0 };

void preferenceStoreMoved()
{
    preferenceStoreRevision.fetch_add(1, std::memory_order_relaxed);
}

const QString kWriteFailed = QStringLiteral("preferences-write-failed");

[[noreturn]] void preferenceStoreWrongKind(
    const QString& key, const QString& expected, const DocumentValue& found)
{
    throw TypeError(QStringLiteral("The preference \"%1\" holds %2, not %3")
                        .arg(key, DocumentValue::kindName(found.kind()), expected));
}

} // namespace

quint64 PreferenceStore::revision()
{
    return preferenceStoreRevision.load(std::memory_order_relaxed);
}

QString PreferenceStore::fileName()
{
    return QStringLiteral("shared_preferences.json");
}

PreferenceStore::PreferenceStore(const QString& dataDirectory, QObject* parent)
    : QObject(parent)
    , directory_(dataDirectory)
    , filePath_(QDir(dataDirectory).filePath(fileName()))
{
    preferenceStoreMoved();
    QFile file(filePath_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw StateError(QStringLiteral("Cannot read %1: %2").arg(filePath_, file.errorString()));
    const DocumentValue document = JsonCodec::parse(file.readAll());
    if (!document.isMap())
        throw FormatError(QStringLiteral("%1 does not hold a JSON object").arg(filePath_));
    values_ = document.toMap();
    preferenceStoreMoved();
}

PreferenceStore::~PreferenceStore()
{
    preferenceStoreMoved();
    if (dirty_)
        flushNow();
    // Nobody may wait forever on a store that is gone.
    auto waiters = std::exchange(waiters_, {});
    for (auto& waiter : waiters)
        waiter(!dirty_);
}

std::optional<QString> PreferenceStore::stringValue(const QString& key) const
{
    const DocumentValue* value = values_.find(key);
    if (!value)
        return std::nullopt;
    if (!value->isText())
        preferenceStoreWrongKind(key, QStringLiteral("text"), *value);
    return value->toText();
}

std::optional<qint64> PreferenceStore::intValue(const QString& key) const
{
    const DocumentValue* value = values_.find(key);
    if (!value)
        return std::nullopt;
    if (!value->isInteger())
        preferenceStoreWrongKind(key, QStringLiteral("integer"), *value);
    return value->toInteger();
}

std::optional<bool> PreferenceStore::boolValue(const QString& key) const
{
    const DocumentValue* value = values_.find(key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        preferenceStoreWrongKind(key, QStringLiteral("flag"), *value);
    return value->toBool();
}

std::optional<QStringList> PreferenceStore::stringListValue(const QString& key) const
{
    const DocumentValue* value = values_.find(key);
    if (!value)
        return std::nullopt;
    if (!value->isList())
        preferenceStoreWrongKind(key, QStringLiteral("list"), *value);
    QStringList texts;
    for (const DocumentValue& element : value->toList()) {
        if (!element.isText())
            preferenceStoreWrongKind(key, QStringLiteral("list of texts"), *value);
        texts.append(element.toText());
    }
    return texts;
}

void PreferenceStore::setStringList(const QString& key, const QStringList& value)
{
    DocumentList list;
    list.reserve(value.size());
    for (const QString& text : value)
        list.append(text);
    set(key, DocumentValue(std::move(list)));
}

void PreferenceStore::set(const QString& key, const DocumentValue& value)
{
    const DocumentValue* current = values_.find(key);
    if (current && current->kind() == value.kind() && *current == value)
        return;
    values_.insert(key, value);
    markChanged();
}

void PreferenceStore::remove(const QString& key)
{
    if (values_.remove(key))
        markChanged();
}

void PreferenceStore::markChanged()
{
    preferenceStoreMoved();
    dirty_ = true;
    scheduleFlush();
}

void PreferenceStore::scheduleFlush()
{
    if (flushPosted_)
        return;
    flushPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            flushPosted_ = false;
            flushNow();
        },
        Qt::QueuedConnection);
}

QCoro::Task<bool> PreferenceStore::flushed()
{
    if (!dirty_)
        co_return true;
    // A failed write leaves the changes pending; waiting asks for another try.
    scheduleFlush();
    co_return co_await FlushAwaiter { this };
}

void PreferenceStore::FlushAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    store->waiters_.push_back([this, handle](bool ok) {
        result = ok;
        handle.resume();
    });
}

bool PreferenceStore::flushNow()
{
    bool ok = true;
    if (dirty_) {
        Error failure(kWriteFailed, QString());
        ok = write(&failure);
        if (ok)
            dirty_ = false;
        else
            Q_EMIT writeFailed(failure);
    }
    auto waiters = std::exchange(waiters_, {});
    for (auto& waiter : waiters)
        waiter(ok);
    return ok;
}

bool PreferenceStore::write(Error* failure)
{
    QByteArray bytes;
    try {
        bytes = JsonCodec::serialize(DocumentValue(values_), true);
    } catch (const FormatError& error) {
        *failure = Error(
            kWriteFailed, QStringLiteral("The preferences cannot be written as JSON"), error.message());
        return false;
    }
    if (!QDir().mkpath(directory_)) {
        *failure = Error(kWriteFailed, QStringLiteral("Cannot create the data directory"), directory_);
        return false;
    }
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly)) {
        *failure = Error(kWriteFailed, QStringLiteral("Cannot write the preferences"), file.errorString());
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (failWrites_)
        file.cancelWriting();
    if (!file.commit()) {
        *failure = Error(kWriteFailed, QStringLiteral("Cannot write the preferences"), file.errorString());
        return false;
    }
    return true;
}

} // namespace zentavo

#include "moc_preference_store.cpp"
