#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zentavo {

class InputField;

// Asks for one line of text that is not blank. The text goes to onSubmit after OK closes the
// dialog; cancel closes it without calling anything. A tap outside does not close it.
class EnterTextDialog {
public:
    EnterTextDialog(std::function<void(const QString&)> onSubmit, QString title,
        std::optional<QString> initialValue = {});

    // Completes when the dialog closes.
    QCoro::Task<void> show(QWidget* context);
    const QString& currentText() const { return text_; }
    // The field of the open dialog, or nullptr.
    InputField* field() const { return field_; }

    // The "error_empty_value" message for a missing, empty or blank text, else nothing.
    static std::optional<QString> defaultValidator(const std::optional<QString>& text);

private:
    std::function<void(const QString&)> onSubmit_ {};
    QString title_;
    std::optional<QString> initialValue_;
    QString text_;
    QPointer<InputField> field_;
};

} // namespace zentavo
