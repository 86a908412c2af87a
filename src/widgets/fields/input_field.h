#pragma once

#include "foundation/text_input_formatter.h"
#include "foundation/validators.h"
#include "widgets/fields/custom_input_border.h"
#include "widgets/fields/form_field_item.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/state/testable.h"
#include "widgets/theme/kit_animation.h"
#include "widgets/theme/kit_text_style.h"

#include <QList>
#include <QMargins>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zentavo {

class FocusNode;

// The labelled text field of the forms: rounded outline, floating label, optional help icon,
// the error line under the field, validation with an optional shake, change notification that
// can be limited to valid text, and a read-only mode for picker fields. More than one line
// (minLines or maxLines above 1) gives a plain-text editor in the same frame.
class InputField : public QWidget, public Testable, public FormFieldItem {
    Q_OBJECT

public:
    enum class AutovalidateMode { disabled, onUserInteraction, always };
    // What kind of text the field takes; handed to the input method as hints.
    enum class KeyboardType { text, number, signedDecimal, emailAddress, name, phone, url, multiline };
    enum class TextCapitalization { none, words, sentences, characters };

    struct Params {
        std::optional<QString> id {};
        std::optional<QString> label {};
        std::optional<QString> hint {};
        std::optional<QString> tooltip {};
        QString value {};
        // The caller's controller: it receives `value` at creation and outlives the field.
        // Without one the field makes and owns its own.
        TextEditingController* controller = nullptr;
        std::function<void(const QString&)> onChanged {};
        std::function<void(const QString&)> onFieldSubmitted {};
        std::function<void()> onTap {};
        FocusNode* focusNode = nullptr;
        KeyboardType keyboardType = KeyboardType::text;
        bool readOnly = false;
        bool obscureText = false;
        bool enableSuggestions = true;
        Validator validator {};
        Validator readOnlyValidator {};
        std::optional<QString> errorText {};
        bool notifyOnlyValid = false;
        bool shakeOnError = false;
        AutovalidateMode autovalidateMode = AutovalidateMode::disabled;
        QList<TextInputFormatter> inputFormatters {};
        int maxLength = 100;
        int minLines = 1;
        // Nothing: the editor grows with its text.
        std::optional<int> maxLines = 1;
        std::optional<KitTextStyle> style {};
        Qt::Alignment textAlign = Qt::AlignLeft;
        TextCapitalization textCapitalization = TextCapitalization::none;
        std::optional<Qt::CursorShape> mouseCursor {};
        QWidget* prefixIcon = nullptr;
        std::optional<int> prefixWidth {};
        QWidget* suffix = nullptr;
        std::optional<int> suffixWidth {};
        QWidget* trailing = nullptr;
        std::optional<QMarginsF> contentPadding {};
        QMargins padding { 0, 4, 0, 12 };
        QColor fillColor = KitPalette::color(KitPalette::white);
        std::optional<QColor> errorColor {};
        // The error line in the bold face: a field on a dark ground, where the light face of a
        // small line is hard to read.
        bool boldError = false;
        // A fixed height of the outlined field, the text centred in it.
        std::optional<int> height {};
        // Given the text when the form saves.
        std::function<void(const QString&)> onSaved {};
    };

    explicit InputField(Params params, QWidget* parent = nullptr);

    // The input-method hints of a keyboard type.
    static Qt::InputMethodHints inputHints(KeyboardType type);
    ~InputField() override;

    QString text() const;
    // Sets the controller's text, which reports it like any other change.
    void setText(const QString& text);
    TextEditingController* controller() const { return controller_; }

    // Runs the active validator and shows its message; true when there is none.
    bool validate() override;
    void save() override;
    std::optional<QString> currentError() const { return error_; }
    // The error the caller shows whatever the validator says; nothing removes it.
    void setErrorText(const std::optional<QString>& errorText);
    // The error shown under the field: the caller's, else the validator's.
    std::optional<QString> shownError() const;

    // The single-line editor, or nullptr for a multi-line field.
    QLineEdit* lineEdit() const { return edit_; }
    // The multi-line editor, or nullptr for a single-line field.
    QPlainTextEdit* plainTextEdit() const { return plainEdit_; }
    // Whichever editor the field has.
    QWidget* editor() const;
    QWidget* frame() const;
    QLabel* labelWidget() const { return label_; }
    QLabel* errorLabel() const { return errorLabel_; }

    void setObscureText(bool obscure);
    // The owner's value on a rebuild: a read-only field shows a value that differs from the
    // one passed before, on the next turn of the event loop; an editable field keeps its text.
    void setValue(const QString& value);

    // Lays the field out again, after its prefix or suffix was shown or hidden.
    void refresh();

    // The padding inside the outline in use.
    QMarginsF contentPadding() const;
    // 12 left and right; 15 top and bottom without a label, 7.5 with one.
    static QMarginsF defaultContentPadding(bool hasLabel);
    bool isLabelFloating() const;
    bool hasEditorFocus() const;
    // The outline for the field's present state.
    CustomInputBorder currentBorder() const;
    KitTextStyle textStyle() const;

    double shakeOffset() const { return shakeOffset_; }
    // The shake's offset at progress t of its 320 ms.
    static double shakeOffsetAt(double t);

    std::optional<QString> testValue() const override { return text(); }
    bool setTestValue(const QVariant& value) override;
    std::optional<QString> testError() const override { return shownError(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Frame;

    void buildEditor();
    void bindController();
    void controllerTextChanged();
    void showError();
    // The line under the field: the error, or the length limit reached while typing.
    void showLine();
    bool atLengthLimit() const;
    // A character was refused because the text is at its length limit.
    bool refusedAtLimit_ = false;
    void refreshLook();
    void userInteracted();

    Params params_;
    QPointer<TextEditingController> controller_;
    bool ownsController_ = false;
    Frame* frame_ = nullptr;
    QWidget* shakeHost_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPlainTextEdit* plainEdit_ = nullptr;
    QLabel* label_ = nullptr;
    QWidget* helpIcon_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    std::optional<QString> error_;
    bool interacted_ = false;
    bool showsLimit_ = false;
    double shakeOffset_ = 0;
    KitAnimation shake_;
};

} // namespace zentavo
