#pragma once

#include <QString>

namespace zentavo {

// The program's version and build number as the platform reports them.
struct PackageInfo {
    QString version;
    QString buildNumber;

    bool operator==(const PackageInfo&) const = default;
};

} // namespace zentavo
