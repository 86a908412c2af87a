#include "widgets/dialogs/enter_text_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/validators.h"
#include "widgets/input_field.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text_button_t.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {
QString globalText(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
}
} // namespace

EnterTextDialog::EnterTextDialog(
    std::function<void(const QString&)> onSubmit, QString title, std::optional<QString> initialValue)
    : onSubmit_(std::move(onSubmit))
    , title_(std::move(title))
    , initialValue_(std::move(initialValue))
{
}

std::optional<QString> EnterTextDialog::defaultValidator(const std::optional<QString>& text)
{
    return Validators::requiredValidator(text, globalText("error_empty_value"));
}

QCoro::Task<void> EnterTextDialog::show(QWidget* context)
{
    text_ = initialValue_.value_or(QString());
    auto* dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("alert_dialog"));
    dialog->setAttribute(Qt::WA_StyledBackground);
    dialog->setStyleSheet(QStringLiteral("#alert_dialog { background: white; border-radius: 16px; }"));
    dialog->setMinimumWidth(320);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 12);
    auto* title = new QLabel(title_);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    column->addWidget(title);
    field_ = new InputField(InputField::Params {
        .hint = globalText("decoration_please_enter_value"),
        .value = text_,
        .onChanged = [this](const QString& text) { text_ = text; },
        .validator = &EnterTextDialog::defaultValidator,
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
    });
    column->addWidget(field_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(new TextButtonT(
        QStringLiteral("global::cancel"), globalText("cancel"), [dialog] { BlurredPopup::close(dialog); }));
    row->addWidget(new TextButtonT(QStringLiteral("global::ok"), globalText("ok"), [this, dialog] {
        if (defaultValidator(text_))
            return;
        const QString text = text_;
        BlurredPopup::close(dialog);
        if (onSubmit_)
            onSubmit_(text);
    }));
    column->addLayout(row);
    (void)co_await WidgetExtension::showInPopup(context, dialog);
}

} // namespace zentavo
