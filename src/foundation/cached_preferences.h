#pragma once

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

class PreferenceStore;

// The preferences of an allow-list of keys: reads are immediate, writes change memory at
// once and reach the file in the background. A key off the list is refused with an
// ArgumentError naming it. A stored value of another kind than asked for is a TypeError.
class CachedPreferences {
public:
    CachedPreferences(PreferenceStore& store, QSet<QString> allowList);

    const QSet<QString>& allowList() const { return allowList_; }

    bool containsKey(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setInt(const QString& key, qint64 value);
    void setBool(const QString& key, bool value);
    void setStringList(const QString& key, const QStringList& value);
    void remove(const QString& key);

    // Drops every allow-listed value (keys off the list are not this store's).
    void clear();

    // Completes with whether every write so far has reached the file.
    [[nodiscard]] QCoro::Task<bool> flushed();

private:
    void requireAllowed(const QString& key) const;

    PreferenceStore& store_;
    QSet<QString> allowList_;
};

} // namespace zentavo
