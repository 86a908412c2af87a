#pragma once

#include <QString>

// The names the temporary rules are stored under: the rule store writes them, the time bar
// and the device mode tab recognise the rules by them.
namespace zentavo::TemporaryRuleNames {

inline const QString accessPass = QStringLiteral("Temporary Access Pass");
inline const QString userBlocked = QStringLiteral("User Temporarily Blocked");
inline const QString deviceBlocked = QStringLiteral("Blocked in Device Settings");

} // namespace zentavo::TemporaryRuleNames
