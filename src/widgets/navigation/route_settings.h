#pragma once

#include <QString>
#include <QVariant>

namespace zentavo {

// What a named navigation asks for: the route's name (compared whole and case-sensitively)
// and its arguments, any value or none (an invalid variant).
struct RouteSettings {
    QString name;
    QVariant arguments;

    bool operator==(const RouteSettings&) const = default;
};

} // namespace zentavo
