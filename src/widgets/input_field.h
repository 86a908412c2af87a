#pragma once

#include "foundation/text_input_formatter.h"
#include "foundation/validators.h"
#include "widgets/kit_animation.h"
#include "widgets/testable.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QFrame;

namespace zentavo {

// The labelled text field of the forms: rounded outline, label, optional help icon, the error
// line under the field, validation with an optional shake, change notification that can be
// limited to valid text, and a read-only mode for picker fields.
class InputField : public QWidget, public Testable {
    Q_OBJECT

public:
    enum class AutovalidateMode { disabled, onUserInteraction, always };

    struct Params {
        std::optional<QString> id {};
        std::optional<QString> label {};
        std::optional<QString> hint {};
        std::optional<QString> tooltip {};
        QString value {};
        std::function<void(const QString&)> onChanged {};
        std::function<void(const QString&)> onFieldSubmitted {};
        std::function<void()> onTap {};
        bool readOnly = false;
        bool obscureText = false;
        Validator validator {};
        Validator readOnlyValidator {};
        std::optional<QString> errorText {};
        bool notifyOnlyValid = false;
        bool shakeOnError = false;
        AutovalidateMode autovalidateMode = AutovalidateMode::disabled;
        std::optional<TextInputFormatter> inputFormatter {};
        int maxLength = 100;
        QWidget* prefixIcon = nullptr;
        QWidget* suffix = nullptr;
        QWidget* trailing = nullptr;
    };

    explicit InputField(Params params, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // Runs the active validator and shows its message; true when there is none.
    bool validate();
    std::optional<QString> currentError() const { return error_; }
    // The owner's error text, shown in place of the validator's message; none gives the
    // validator's message back.
    void setErrorText(const std::optional<QString>& errorText);
    std::optional<QString> shownError() const { return params_.errorText ? params_.errorText : error_; }
    QLineEdit* lineEdit() const { return edit_; }
    QLabel* errorLabel() const { return errorLabel_; }
    void setObscureText(bool obscure);
    // For read-only fields: a new value from the parent, applied on the next turn.
    void setValue(const QString& value);
    double shakeOffset() const { return shakeOffset_; }
    // The shake's offset at progress t of its 320 ms.
    static double shakeOffsetAt(double t);

    std::optional<QString> testValue() const override { return text(); }
    bool setTestValue(const QVariant& value) override;
    std::optional<QString> testError() const override { return error_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showError();
    void textEdited();

    Params params_;
    QFrame* frame_;
    QLineEdit* edit_;
    QLabel* errorLabel_;
    std::optional<QString> error_;
    bool interacted_ = false;
    double shakeOffset_ = 0;
    KitAnimation shake_;
};

} // namespace zentavo
