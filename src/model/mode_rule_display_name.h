#pragma once

#include <QList>
#include <QString>

namespace zentavo {

class Activity;
class ModeRule;

// The name a rule is shown under: the localised text of the program's own rules, the typed
// name, or, for an overdue-consequence rule, a text naming its activity while it is open or
// waits for approval. A rule without calendars counts as one without an end date.
QString getDisplayName(const ModeRule& rule, const QList<Activity>& activities);

} // namespace zentavo
