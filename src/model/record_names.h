#pragma once

#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"

#include <QList>
#include <QString>
#include <optional>

namespace zentavo::RecordNames {

// The name a screen shows for the record that `id` names in `records`: a member's or a device's
// name, a mode's display name (its own name, else its localised one). The first record with the
// id answers; `fallback` stands in when there is no id or no record has it, so each screen keeps
// its own stand-in (a dash, "unknown", the id itself).
QString of(const QList<Avatar>& records, const std::optional<QString>& id, const QString& fallback);
QString of(const QList<Device>& records, const std::optional<QString>& id, const QString& fallback);
QString of(const QList<Profile>& records, const std::optional<QString>& id, const QString& fallback);

} // namespace zentavo::RecordNames
