#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace zentavo {

// One row of the checklist editor while it is edited: a stable row key, the entry's text
// and whether it is ticked. The editor screen holds the line edit itself. No value equality.
class Check {
public:
    // A new row with a fresh key (a version-1 UUID with a random node id, never the
    // machine's address).
    Check(QString name, std::optional<bool> value);

    const QString& rowKey() const { return rowKey_; }
    const QString& name() const { return name_; }
    const std::optional<bool>& value() const { return value_; }

    // A producer of the new value, so a copy can clear it; key and text stay.
    Check copyWith(const std::function<std::optional<bool>()>& value) const;

    QString toString() const;

private:
    QString rowKey_;
    QString name_;
    std::optional<bool> value_;
};

} // namespace zentavo
