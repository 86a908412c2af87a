#pragma once

#include <QByteArray>
#include <QString>

// Values fixed when the program is built: the settings map and the version.
namespace zentavo::build_config {

// The JSON text of the settings file chosen at configure time.
QByteArray settingsJson();
// The program's version ("1.0.0") and build number ("1").
QString version();
QString buildNumber();

} // namespace zentavo::build_config
