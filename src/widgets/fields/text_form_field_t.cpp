/*
 * Builds a line edit or a plain-text edit and ties it to the caller's controller through a
 * TextEditBinding parented to the field. The controller holds the text: text() reads it there, and
 * setTestValue writes it there for the binding to show. A starting value goes into the controller
 * before the binding is made, so the editor has it from the binding's first copy.
 */
#include "widgets/fields/text_form_field_t.h"

#include "foundation/argument_error.h"
#include "widgets/fields/text_edit_binding.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/state/testable_wrapper.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zentavo {

TextFormFieldT::TextFormFieldT(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , controller_(params_.controller)
{
    // Checked before any child is made, since the steps below use the pointer directly.
    if (!params_.controller)
        throw ArgumentError(
            QStringLiteral("controller"), QStringLiteral("TextFormFieldT needs a controller"));
    if (params_.value)
        params_.controller->setText(*params_.value);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* editor = nullptr;
    // maxLines only chooses the kind of editor here; 1 or anything below it gives a line edit.
    if (params_.maxLines > 1) {
        plain_ = new QPlainTextEdit(this);
        plain_->setReadOnly(params_.readOnly);
        plain_->setPlaceholderText(params_.decoration.hintText.value_or(QString()));
        QTextOption option = plain_->document()->defaultTextOption();
        option.setAlignment(params_.textAlign);
        plain_->document()->setDefaultTextOption(option);
        // An empty formatter list and a limit of -1 let every text through unfiltered.
        new TextEditBinding(params_.controller, plain_, {}, -1, this);
        editor = plain_;
    } else {
        line_ = new QLineEdit(this);
        line_->setReadOnly(params_.readOnly);
        line_->setPlaceholderText(params_.decoration.hintText.value_or(QString()));
        line_->setAlignment(params_.textAlign | Qt::AlignVCenter);
        new TextEditBinding(params_.controller, line_, this);
        editor = line_;
    }
    if (params_.style)
        params_.style->applyTo(editor);
    if (params_.decoration.styleSheet)
        editor->setStyleSheet(*params_.decoration.styleSheet);
    editor->setInputMethodHints(InputField::inputHints(params_.keyboardType));
    layout->addWidget(editor);
    setFocusProxy(editor);
    TestableWrapper::wrapTestable(this, params_.id);
}

QString TextFormFieldT::text() const
{
    // controller_ is a QPointer, which turns null if the caller deletes the controller first; the
    // text then reads as empty.
    return controller_ ? controller_->text() : QString();
}

bool TextFormFieldT::setTestValue(const QVariant& value)
{
    if (params_.readOnly)
        return false;
    if (!controller_)
        return false;
    controller_->setText(value.toString());
    return true;
}

} // namespace zentavo

#include "moc_text_form_field_t.cpp"
