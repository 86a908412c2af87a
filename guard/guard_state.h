#pragma once

#include "guard/compiled_web_rules.h"

#include <QMap>
#include <QString>

#include <optional>

namespace zentavo {

// What the guard keeps across restarts (under /var/lib): the enrolled accounts and the rules
// last in force for each, applied again at start.
struct GuardState {
    QMap<uint, std::optional<CompiledWebRules>> accounts;

    // An absent file reads an empty state; an unreadable one none.
    static std::optional<GuardState> load(const QString& path);
    // Written whole and renamed into place.
    bool save(const QString& path) const;
};

} // namespace zentavo
