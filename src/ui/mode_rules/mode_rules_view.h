#pragma once

#include "foundation/outcome.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/profile.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

namespace zentavo {

struct ModeRulesServices;
template <class T> class AdvancedTableWidget;

// The family's mode rules in one table, in the hub's order: name, type, modes, children,
// devices, schedules and an enable switch. The add button and a tap on a row open the rule
// dialog; what it returns is written (a new rule added, an edited one updated in the keys the
// dialog edits). The switch writes only "enabled". Failed writes show an error toast.
class ModeRulesView : public QWidget {
    Q_OBJECT

public:
    explicit ModeRulesView(const ModeRulesServices& services, QWidget* parent = nullptr);
    ~ModeRulesView() override;

    AdvancedTableWidget<ModeRule>* table() const { return table_; }

    // The schedules cell: each calendar's title at the corrected now, joined by ",".
    QString getCalendarsName(const ModeRule& rule) const;
    // The filter values of the modes, children and devices columns: ["ALL"] for a rule over
    // "ALL", else the names of the listed entries the family still has.
    QStringList getModesName(const ModeRule& rule) const;
    QStringList getAvatarsName(const ModeRule& rule) const;
    QStringList getDevicesName(const ModeRule& rule) const;

    // The keys written when an edited rule is saved: every stored key but those the dialog never
    // edits (enabled, priority, ttl, excludeCalendars), so a change made meanwhile stays.
    static DocumentMap editedKeys(const ModeRule& rule);

    // Writes what the rule dialog returned.
    [[nodiscard]] QCoro::Task<Outcome<void>> save(ModeRule rule);
    [[nodiscard]] QCoro::Task<Outcome<void>> setEnabled(ModeRule rule, bool enabled);

private:
    QList<QWidget*> rowCells(const ModeRule& rule, QWidget* parent);
    QWidget* chipsCell(const QString& id, const QStringList& listed, int resolved,
        const std::function<QWidget*()>& chips, QWidget* parent) const;
    QCoro::Task<void> showModeRuleDialog(std::optional<ModeRule> rule);

    const ModeRulesServices& s_;
    QList<Avatar> avatars_;
    QList<Profile> modes_;
    QList<Device> devices_;
    AdvancedTableWidget<ModeRule>* table_ = nullptr;
};

} // namespace zentavo
