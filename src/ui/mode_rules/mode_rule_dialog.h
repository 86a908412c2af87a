#pragma once

#include "model/avatar.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "ui/mode_rules/mode_rule_dialog_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class BasicDialogHeadlessNew;
class InputField;
struct ModeRulesServices;

// Edits one mode rule: its name and type, the modes, children and devices it covers ("ALL"
// offered last in each), its calendars, its limits and multipliers, and concurrency. Save checks
// the rule (ModeRuleDialogController) and reports it through saved() before closing; the delete
// icon removes a stored rule after confirmation. The rule's id, enabled, priority, ttl and
// exclusions are never changed here.
class ModeRuleDialog : public QWidget {
    Q_OBJECT

public:
    ModeRuleDialog(const ModeRulesServices& services, ModeRule rule, QWidget* parent = nullptr);
    ~ModeRuleDialog() override;

    const ModeRule& rule() const { return rule_; }
    const std::optional<QString>& errorText() const { return error_; }
    BasicDialogHeadlessNew* frame() const { return frame_; }

    // Whether the rule may be saved; shows the first failed check.
    bool validation();
    // The calendar list's operations: a returned calendar without id is added with a new id,
    // one with an id replaces every calendar of that id at the end of the list.
    void addCalendar(const Calendar& calendar);
    void editCalendar(const Calendar& calendar);
    void removeCalendar(const QString& calendarId);

    // What the "ALL" entry of a rule's modes, children or devices reads as ("All").
    static QString allEntryName();
    // The fixed labels of the two kinds of rule ("Allowed", "Restricted").
    static QString typeName(ModeRuleType type);
    // The chip texts of an id list: `allEntryName` for "ALL", the name of a listed entry, else
    // "Unknown".
    static QString modeName(const QString& id, const QList<Profile>& modes);
    static QString avatarName(const QString& id, const QList<Avatar>& avatars);
    static QString deviceName(const QString& id, const QList<Device>& devices);
    // A number in its usual text form (1 shows as "1.0").
    static QString numberText(double value);
    // The decimals a multiplier or minutes per token may have: as many as a stored number shows.
    static constexpr int numberDecimals = 15;

Q_SIGNALS:
    void saved(const ModeRule& rule);

private:
    void change(const ModeRule& rule, bool clearError = true);
    void showError();
    void rebuildTags();
    void rebuildCalendars();
    QWidget* calendarCard(const Calendar& calendar);
    QCoro::Task<void> showCalendarDialog(std::optional<Calendar> calendar);
    void confirmDeleteCalendar(const Calendar& calendar);
    void deleteModeRule();
    InputField* numberField(
        const QString& id, const QString& label, double value, std::function<void(double)> apply);

    const ModeRulesServices& s_;
    ModeRuleDialogController controller_;
    ModeRule rule_;
    std::optional<QString> error_;
    QList<Avatar> avatars_;
    QList<Profile> modes_;
    QList<Device> devices_;

    BasicDialogHeadlessNew* frame_ = nullptr;
    InputField* name_ = nullptr;
    // The number fields, checked before the rule is saved.
    QList<QPointer<InputField>> numbers_;
    QWidget* tagsBox_ = nullptr;
    QVBoxLayout* tagsLayout_ = nullptr;
    QVBoxLayout* calendarsLayout_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QWidget* typeRow_ = nullptr;
};

} // namespace zentavo
