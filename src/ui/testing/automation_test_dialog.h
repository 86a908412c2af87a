#pragma once

#include "foundation/document_value.h"
#include "foundation/outcome.h"
#include "model/automation_test.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class BasicDialogHead;
class InputField;
class JsonStepsEditor;

// The editor of one UI test record: its suite name, name and steps (as JSON). A new record
// starts empty. Save hands the pending values to the caller's write and closes once it has
// succeeded; a failed write says so in a toast and leaves the dialog open with what was typed.
// Cancel writes nothing. Empty names and steps are stored as they are; steps that are not a
// JSON list are refused with a message.
class AutomationTestDialog : public QWidget {
    Q_OBJECT

public:
    struct Pending {
        QString suiteName;
        QString name;
        DocumentList steps;
    };
    using Save = std::function<QCoro::Task<Outcome<void>>(Pending pending)>;

    // `editorSide`: the width and height of the JSON editor's box.
    AutomationTestDialog(
        std::optional<AutomationTest> test, Save onSave, int editorSide, QWidget* parent = nullptr);

    // The dialog's title for the record ("create_popup_tilte", or "edit_popup_title" with the name).
    static QString titleFor(const std::optional<AutomationTest>& test);

    const Pending& pending() const { return pending_; }
    JsonStepsEditor* stepsEditor() const { return steps_; }
    BasicDialogHead* head() const { return head_; }

private:
    QCoro::Task<Outcome<void>> save();

    Save save_;
    Pending pending_;
    JsonStepsEditor* steps_ = nullptr;
    BasicDialogHead* head_ = nullptr;
};

} // namespace zentavo
