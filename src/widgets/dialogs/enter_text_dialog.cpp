/*
 * Asks for one line of text in a popup and passes it to the submit callback on OK. Each show()
 * starts again from the initial value, and the field's change handler keeps text_ current for the
 * OK handler to read. The handlers hold `this`, so the object has to outlive the popup.
 */
#include "widgets/dialogs/enter_text_dialog.h"

#include "foundation/validators.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/alert_frame.h"
#include "widgets/dialogs/dialog_texts.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

EnterTextDialog::EnterTextDialog(
    std::function<void(const QString&)> onSubmit, QString title, std::optional<QString> initialValue)
    : onSubmit_(std::move(onSubmit))
    , title_(std::move(title))
    , initialValue_(std::move(initialValue))
{
}

std::optional<QString> EnterTextDialog::defaultValidator(const std::optional<QString>& text)
{
    return Validators::requiredValidator(text, DialogTexts::global("error_empty_value"));
}

QCoro::Task<void> EnterTextDialog::show(QWidget* context)
{
    text_ = initialValue_.value_or(QString());
    auto* dialog = new QWidget;
    dialog->setMinimumWidth(320);
    QVBoxLayout* column = AlertFrame::dress(dialog, title_, false);
    field_ = new InputField(InputField::Params {
        .hint = DialogTexts::global("decoration_please_enter_value"),
        .value = text_,
        .onChanged = [this](const QString& text) { text_ = text; },
        .validator = &EnterTextDialog::defaultValidator,
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
    });
    column->addWidget(field_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(new TextButtonT(QStringLiteral("global::cancel"), DialogTexts::global("cancel"),
        [dialog] { BlurredPopup::close(dialog); }));
    row->addWidget(new TextButtonT(QStringLiteral("global::ok"), DialogTexts::global("ok"), [this, dialog] {
        // The validator returns a message on failure, so a set result keeps the dialog open. This
        // also catches an untouched empty field, which the field itself validates only after user
        // interaction.
        if (defaultValidator(text_))
            return;
        // The copy gives the callback the very text that was checked, whatever happens to text_
        // during closing.
        const QString text = text_;
        BlurredPopup::close(dialog);
        if (onSubmit_)
            onSubmit_(text);
    }));
    column->addLayout(row);
    (void)co_await WidgetExtension::showInPopup(context, dialog);
}

} // namespace zentavo
