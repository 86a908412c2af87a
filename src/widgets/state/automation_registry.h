#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

namespace zentavo {

// The elements the automation runner can find, read, set and scroll to, by test id. Entries
// whose widget has gone are skipped.
class AutomationRegistry {
public:
    struct Entry {
        QString id {};
        QPointer<QWidget> widget {};
        std::function<std::optional<QString>()> readValue {};
        std::function<void(const QVariant&)> setValue {};
        std::function<std::optional<QString>()> readError {};
        std::optional<QString> scrollableId {};
    };

    static AutomationRegistry& instance();

    void add(Entry entry);
    // The latest live entry of `id`, or nothing.
    std::optional<Entry> find(const QString& id) const;
    void clear();

private:
    QHash<QString, Entry> entries_;
};

} // namespace zentavo
