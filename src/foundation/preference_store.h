#pragma once

#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/error.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zentavo {

// The one owner of the preference namespace: every key and value in memory, written whole
// and atomically to "shared_preferences.json" in the data directory (owner-only mode).
// The changes of one event-loop turn go out in one write. The cached and the asynchronous
// preferences both work through it, so neither can drop the other's keys.
class PreferenceStore : public QObject {
    Q_OBJECT
public:
    static QString fileName();

    // Loads the file when there is one. Throws FormatError when it is not a JSON object
    // (the store's document) and StateError when it exists but cannot be read.
    explicit PreferenceStore(const QString& dataDirectory, QObject* parent = nullptr);
    // Writes what is still pending, at once.
    ~PreferenceStore() override;

    QString filePath() const { return filePath_; }

    // A number that changes with every change of any store's values, and with every store
    // made or gone: a reader may keep what it read until the number moves.
    static quint64 revision();

    // nullptr when the key is absent.
    const DocumentValue* find(const QString& key) const { return values_.find(key); }
    bool contains(const QString& key) const { return values_.contains(key); }
    QStringList keys() const { return values_.keys(); }

    // Typed reads: nullopt when the key is absent; a stored value of another kind is a
    // TypeError naming the key.
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<qint64> intValue(const QString& key) const;
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<QStringList> stringListValue(const QString& key) const;

    // Memory changes at once; the file follows after the current turn.
    void set(const QString& key, const DocumentValue& value);
    void setStringList(const QString& key, const QStringList& value);
    void remove(const QString& key);

    // Completes with whether every change made so far has reached the file.
    [[nodiscard]] QCoro::Task<bool> flushed();
    // Writes pending changes now; whether the file holds them.
    bool flushNow();

    // Test hook: while set, every write is abandoned before it replaces the file.
    void setFailWritesForTesting(bool fail) { failWrites_ = fail; }

Q_SIGNALS:
    // A write did not reach the file; the old file is left as it was.
    void writeFailed(const zentavo::Error& error);

private:
    struct FlushAwaiter {
        PreferenceStore* store;
        bool result = false;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        bool await_resume() const noexcept { return result; }
    };

    void markChanged();
    void scheduleFlush();
    bool write(Error* failure);

    QString directory_;
    QString filePath_;
    DocumentMap values_;
    bool dirty_ = false;
    bool flushPosted_ = false;
    bool failWrites_ = false;
    std::vector<std::function<void(bool)>> waiters_;
};

} // namespace zentavo
