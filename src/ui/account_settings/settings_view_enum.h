#pragma once

#include <QString>

namespace zentavo {

// Which part of the account's settings a settings screen shows; the console has one.
enum class SettingsViewEnum { GENERAL };

// The view of a stored or passed name; GENERAL for any other.
inline SettingsViewEnum settingsViewFromName(const QString&)
{
    return SettingsViewEnum::GENERAL;
}

} // namespace zentavo
