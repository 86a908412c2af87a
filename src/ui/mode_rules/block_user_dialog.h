#pragma once

#include <memory>

#include "ui/mode_rules/temporary_rule_dialog.h"

namespace zentavo {

// Blocks one child from some or all of the modes linked to it for 30 or 60 minutes, the rest of
// the day or until a chosen date and time; given the child's block in force, replaces it.
class BlockUserDialog : public TemporaryRuleDialog {
    Q_OBJECT

public:
    BlockUserDialog(const ModeRulesServices& services, Avatar child, std::optional<ModeRule> rule,
        QWidget* parent = nullptr);
    // The dialog as other screens open it by name: "avatarId" and optionally "ruleId".
    static std::unique_ptr<BlockUserDialog> makeNamed(
        const ModeRulesServices& services, const QVariantMap& arguments);

    const Timestamp& customEndValue() const { return customEnd_; }
    void setCustomEnd(const Timestamp& end);

protected:
    QList<Profile> offeredFrom(const QList<Profile>& all) const override;
    QWidget* customField() override;
    QDateTime customEnd() const override;
    QCoro::Task<Outcome<QString>> create(QStringList modeIds, Timestamp end) override;
    QString removedText(const QStringList& modeNames) const override;
    QString createdText(bool allModes, const QStringList& modeNames, const QDateTime& end) const override;

private:
    Timestamp customEnd_;
};

} // namespace zentavo
