#pragma once

#include "foundation/outcome.h"
#include "model/mode_rule.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

class ActionService;
class ModeRuleService;

// Taking a child's block or access pass away, as the child's card and the block and
// access-pass dialogs do it: the log's sentences and the removal that records one only once
// the rule is gone.
class TemporaryRuleRemoval {
public:
    TemporaryRuleRemoval() = delete;

    // "All modes for <child> have been unblocked" without mode names, else "The modes <names>
    // for <child> have been unblocked", the names joined by ", ".
    static QString unblockedText(const QString& childName, const QStringList& modeNames = {});
    // The card's sentence: "Access pass for <child> has been revoked".
    static QString revokedText(const QString& childName);
    // The dialog's sentence, naming the modes: "Access pass for all modes for <child> has been
    // revoked" without names, else "Access pass for modes <names> for <child> has been revoked".
    static QString revokedModesText(const QString& childName, const QStringList& modeNames);

    // Deletes the rule and waits; only then records the sentence for the child's user. A failed
    // delete records nothing and is handed back; a record that did not reach the store is not
    // (the rule is gone either way).
    [[nodiscard]] static QCoro::Task<Outcome<void>> removeAndRecord(ModeRuleService& modeRules,
        ActionService& actions, ModeRule rule, QString sentence, std::optional<QString> targetUserId);
};

} // namespace zentavo
