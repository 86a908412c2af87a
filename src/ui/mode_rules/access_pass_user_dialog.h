#pragma once

#include <memory>

#include "model/access_type.h"
#include "ui/mode_rules/temporary_rule_dialog.h"

#include <QTime>

namespace zentavo {

// Gives one child temporary access to some or all modes for 30 or 60 minutes, the rest of the
// day or until a time today, as a free, half-price or normal-price pass; given the child's pass
// in force, replaces it.
class AccessPassUserDialog : public TemporaryRuleDialog {
    Q_OBJECT

public:
    AccessPassUserDialog(const ModeRulesServices& services, Avatar child, std::optional<ModeRule> rule,
        QWidget* parent = nullptr);
    // The dialog as other screens open it by name: "avatarId" and optionally "ruleId".
    static std::unique_ptr<AccessPassUserDialog> makeNamed(
        const ModeRulesServices& services, const QVariantMap& arguments);

    AccessType accessType() const { return accessType_; }
    void setAccessType(AccessType type);
    const QTime& customTime() const { return customTime_; }
    void setCustomTime(const QTime& time);

protected:
    QList<Profile> offeredFrom(const QList<Profile>& all) const override;
    QWidget* customField() override;
    QWidget* extraField() override;
    QDateTime customEnd() const override;
    QCoro::Task<Outcome<QString>> create(QStringList modeIds, Timestamp end) override;
    QString removedText(const QStringList& modeNames) const override;
    QString createdText(bool allModes, const QStringList& modeNames, const QDateTime& end) const override;

private:
    AccessType accessType_ = AccessType::FREE_PASS;
    QTime customTime_;
};

} // namespace zentavo
