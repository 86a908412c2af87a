#include "widgets/state/automation_registry.h"

namespace zentavo {

AutomationRegistry& AutomationRegistry::instance()
{
    static AutomationRegistry registry;
    return registry;
}

void AutomationRegistry::add(Entry entry)
{
    const QString id = entry.id;
    entries_.insert(id, std::move(entry));
}

std::optional<AutomationRegistry::Entry> AutomationRegistry::find(const QString& id) const
{
    const auto it = entries_.constFind(id);
    if (it == entries_.constEnd() || it->widget.isNull())
        return std::nullopt;
    return *it;
}

void AutomationRegistry::clear()
{
    entries_.clear();
}

} // namespace zentavo
