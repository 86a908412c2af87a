#include "widgets/cards/temporary_rule_removal.h"

#include "services/action_service.h"
#include "services/mode_rule_service.h"

namespace zentavo {

QString TemporaryRuleRemoval::unblockedText(const QString& childName, const QStringList& modeNames)
{
    if (modeNames.isEmpty())
        return QStringLiteral("All modes for ") + childName + QStringLiteral(" have been unblocked");
    return QStringLiteral("The modes ") + modeNames.join(QStringLiteral(", ")) + QStringLiteral(" for ")
        + childName + QStringLiteral(" have been unblocked");
}

QString TemporaryRuleRemoval::revokedText(const QString& childName)
{
    return QStringLiteral("Access pass for ") + childName + QStringLiteral(" has been revoked");
}

QString TemporaryRuleRemoval::revokedModesText(const QString& childName, const QStringList& modeNames)
{
    if (modeNames.isEmpty())
        return QStringLiteral("Access pass for all modes for ") + childName
            + QStringLiteral(" has been revoked");
    return QStringLiteral("Access pass for modes ") + modeNames.join(QStringLiteral(", "))
        + QStringLiteral(" for ") + childName + QStringLiteral(" has been revoked");
}

QCoro::Task<Outcome<void>> TemporaryRuleRemoval::removeAndRecord(ModeRuleService& modeRules,
    ActionService& actions, ModeRule rule, QString sentence, std::optional<QString> targetUserId)
{
    QCoro::Task<Outcome<void>> removing = modeRules.remove(rule.id());
    const Outcome<void> removed = co_await std::move(removing);
    if (!removed.ok())
        co_return removed;
    QCoro::Task<Outcome<void>> recording = actions.modeRuleAction(sentence, std::nullopt, targetUserId);
    static_cast<void>(co_await std::move(recording));
    co_return removed;
}

} // namespace zentavo
