#pragma once

#include "widgets/fields/input_field.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/theme/kit_text_style.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace zentavo {

// A bare text field under a test id, bound to the caller's controller and drawn with the
// caller's own decoration; it adds no look and no behaviour of its own, and disposes nothing.
class TextFormFieldT : public QWidget, public Testable {
    Q_OBJECT

public:
    // The caller's decoration, used unchanged: a hint and a style sheet for the editor.
    struct Decoration {
        std::optional<QString> hintText {};
        std::optional<QString> styleSheet {};
    };

    struct Params {
        std::optional<QString> id {};
        TextEditingController* controller = nullptr; // required; the caller's
        // Put into the controller when the field is made.
        std::optional<QString> value {};
        Decoration decoration {};
        InputField::KeyboardType keyboardType = InputField::KeyboardType::text;
        bool readOnly = false;
        std::optional<KitTextStyle> style {};
        Qt::Alignment textAlign = Qt::AlignLeft;
        int maxLines = 1;
    };

    explicit TextFormFieldT(Params params, QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* plainTextEdit() const { return plain_; }

    std::optional<QString> testValue() const override { return text(); }
    bool setTestValue(const QVariant& value) override;

private:
    Params params_;
    QPointer<TextEditingController> controller_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
};

} // namespace zentavo
