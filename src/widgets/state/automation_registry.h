#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

namespace zentavo {

// The elements the automation runner can find, read, set and scroll to, by test id. One id may
// name several elements (a page's two panels, each with its e-mail field), only one of them shown;
// entries whose widget has gone are skipped and dropped.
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
    // Every live entry of `id`, the latest first.
    QList<Entry> findAll(const QString& id) const;
    void clear();

private:
    QHash<QString, QList<Entry>> entries_;
};

} // namespace zentavo
