#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

class PreferenceStore;

// The preferences of any key, for the parts that keep their own entries in the shared
// namespace (the log buffer, the web-block manifest). Every operation completes after the
// change has reached the file; writes give whether it did. A stored value of another kind
// than asked for is a TypeError.
class AsyncPreferences {
public:
    explicit AsyncPreferences(PreferenceStore& store);

    [[nodiscard]] QCoro::Task<QStringList> getKeys() const;
    [[nodiscard]] QCoro::Task<bool> containsKey(QString key) const;
    [[nodiscard]] QCoro::Task<std::optional<QString>> getString(QString key) const;
    [[nodiscard]] QCoro::Task<std::optional<qint64>> getInt(QString key) const;
    [[nodiscard]] QCoro::Task<std::optional<bool>> getBool(QString key) const;
    [[nodiscard]] QCoro::Task<std::optional<QStringList>> getStringList(QString key) const;

    [[nodiscard]] QCoro::Task<bool> setString(QString key, QString value);
    [[nodiscard]] QCoro::Task<bool> setInt(QString key, qint64 value);
    [[nodiscard]] QCoro::Task<bool> setBool(QString key, bool value);
    [[nodiscard]] QCoro::Task<bool> setStringList(QString key, QStringList value);
    [[nodiscard]] QCoro::Task<bool> remove(QString key);

private:
    PreferenceStore& store_;
};

} // namespace zentavo
