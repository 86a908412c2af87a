/*
 * Builds one language's list by putting the program's texts and the stored entries into a single
 * hash keyed by entry id, and looks up single program texts by their joined key.
 */
#include "ui/localisation/localisation_entries.h"

#include <QHash>

#include <algorithm>

namespace zentavo {

QList<LocalisationNew> LocalisationEntries::merged(
    const QList<LocalisationNew>& stored, const LocalisationTable& program, LangEnum language)
{
    // By document id: the stored entry of a text replaces the program's, whatever the letter
    // case or the blanks of its keys.
    QHash<QString, LocalisationNew> byId;
    byId.reserve(program.size() + stored.size());
    for (auto it = program.constBegin(); it != program.constEnd(); ++it) {
        const LocalisationNew& text = it.value();
        LocalisationNew entry(text.pageKey(), text.textKey(), text.value(), language);
        byId.insert(entry.id(), std::move(entry));
    }
    // Has to run after the program's texts: insert replaces what the id already holds. Of two
    // stored entries with the same id, the later one stays.
    for (const LocalisationNew& entry : stored)
        byId.insert(entry.id(), entry);
    QList<LocalisationNew> rows;
    rows.reserve(byId.size());
    for (auto it = byId.cbegin(); it != byId.cend(); ++it)
        rows.append(it.value());
    // QHash iterates in no defined order, so this sort alone makes the list repeatable.
    std::sort(rows.begin(), rows.end(), [](const LocalisationNew& a, const LocalisationNew& b) {
        if (const int page = a.pageKey().compare(b.pageKey()); page != 0)
            return page < 0;
        return a.textKey() < b.textKey();
    });
    return rows;
}

std::optional<LocalisationNew> LocalisationEntries::programText(
    const LocalisationTable& program, const QString& pageKey, const QString& textKey)
{
    // Matches the keys exactly as given, joined as in "home::title"; merged goes by id instead.
    const auto found = program.constFind(pageKey + QStringLiteral("::") + textKey);
    if (found == program.constEnd())
        return std::nullopt;
    return found.value();
}

} // namespace zentavo
