#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zentavo {

class ModeRule;

// The one question mode availability asks of the rule engine: which rule, if any, is in
// force now for this child, device and mode, highest priority first. The engine in the
// services layer implements it; tests give a stub.
class ModeRuleLookup {
public:
    virtual ~ModeRuleLookup() = default;
    virtual std::optional<ModeRule> findMatchedRule(const QList<ModeRule>& rules, const QDateTime& time,
        const QString& avatarId, const std::optional<QString>& deviceId, const QString& modeId) const = 0;
};

} // namespace zentavo
