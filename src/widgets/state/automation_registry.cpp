/*
 * Keeps a list of elements per test id in one shared instance, newest first, so a lookup meets the
 * latest live one first. Adding drops the gone widgets of that id; the lookups are const and
 * merely skip them.
 */
#include "widgets/state/automation_registry.h"

namespace zentavo {

AutomationRegistry& AutomationRegistry::instance()
{
    static AutomationRegistry registry;
    return registry;
}

void AutomationRegistry::add(Entry entry)
{
    QList<Entry>& named = entries_[entry.id];
    // A widget registered again replaces its own entry; gone ones leave.
    named.removeIf(
        [&entry](const Entry& held) { return held.widget.isNull() || held.widget == entry.widget; });
    // The move comes last, since the steps above still read the entry's id and widget.
    named.prepend(std::move(entry));
}

std::optional<AutomationRegistry::Entry> AutomationRegistry::find(const QString& id) const
{
    const auto it = entries_.constFind(id);
    if (it == entries_.constEnd())
        return std::nullopt;
    for (const Entry& entry : *it) {
        if (!entry.widget.isNull())
            return entry;
    }
    return std::nullopt;
}

QList<AutomationRegistry::Entry> AutomationRegistry::findAll(const QString& id) const
{
    QList<Entry> live;
    const auto it = entries_.constFind(id);
    if (it == entries_.constEnd())
        return live;
    for (const Entry& entry : *it) {
        if (!entry.widget.isNull())
            live.append(entry);
    }
    return live;
}

void AutomationRegistry::clear()
{
    entries_.clear();
}

} // namespace zentavo
