/*
 * Builds the form for one record and runs its save. The fields and the steps editor write each
 * change into pending_ through callbacks, so save() asks the widgets only whether the steps text
 * is valid. The frame's save action starts save(), which hands pending_ to the caller's write,
 * awaits the outcome and closes the popup with true once it has succeeded. A refusal or a failure
 * leaves the popup open, and cancel closes it with false.
 */
#include "ui/testing/automation_test_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "ui/testing/json_steps_editor.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString automationDialogPage = QStringLiteral("page_super_admin");

QString _loc(const QString& key, const QString& page = automationDialogPage)
{
    return LocKey(page, key).text();
}

// The id joins page and key, as in "page_super_admin::table_label_automation_test_name". It is
// built from the key and not from the label, so it stays the same in every language.
QString fieldId(const QString& key)
{
    return automationDialogPage + QStringLiteral("::") + key;
}

} // namespace

AutomationTestDialog::AutomationTestDialog(
    std::optional<AutomationTest> test, Save onSave, int editorSide, QWidget* parent)
    : QWidget(parent)
    , save_(std::move(onSave))
{
    setObjectName(QStringLiteral("AutomationTestDialog"));
    // A missing record becomes a default one, so creating and editing share the code below. Only
    // titleFor() still tells the two apart.
    const AutomationTest edited = test.value_or(AutomationTest());
    // Filled before the fields are made, because they take their first values from it. A field
    // nobody touches is saved with the value set here.
    pending_ = Pending { edited.suiteName(), edited.name(), edited.steps() };

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(4);
    const QString suiteKey = QStringLiteral("table_label_automation_suite_name");
    column->addWidget(new InputField(InputField::Params {
        .id = fieldId(suiteKey),
        .label = _loc(suiteKey),
        .value = pending_.suiteName,
        .onChanged = [this](const QString& text) { pending_.suiteName = text; },
        .maxLength = 200,
    }));
    const QString nameKey = QStringLiteral("table_label_automation_test_name");
    column->addWidget(new InputField(InputField::Params {
        .id = fieldId(nameKey),
        .label = _loc(nameKey),
        .value = pending_.name,
        .onChanged = [this](const QString& text) { pending_.name = text; },
        .maxLength = 200,
    }));
    auto* caption = new PlainLabel(_loc(QStringLiteral("table_label_automation_steps")), content);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::labelGrey, 0.7)).applyTo(caption);
    column->addWidget(caption);
    steps_ = new JsonStepsEditor(pending_.steps, content);
    steps_->setFixedSize(editorSide, editorSide);
    // The signal comes only for text that is a list. While the text is invalid, pending_.steps
    // keeps the last valid list, which is why save() checks isValid() first.
    connect(steps_, &JsonStepsEditor::stepsChanged, this,
        [this](const DocumentList& steps) { pending_.steps = steps; });
    // Must come after the connect: a signal emitted with no receiver is lost. The editor's
    // constructor reports nothing itself.
    steps_->reportCurrent();
    column->addWidget(steps_, 0, Qt::AlignHCenter);

    // The save lambda is no coroutine; it returns the task of the member function. The running
    // save therefore never depends on the lambda's captures.
    head_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = titleFor(test),
        .child = content,
        .onSave = [this]() { return this->save(); },
        .onCancel = [this] { BlurredPopup::close(this, QVariant(false)); },
        .saveText = _loc(QStringLiteral("save"), QStringLiteral("global")),
        .cancelText = _loc(QStringLiteral("cancel"), QStringLiteral("global")),
    });
    // The runner finds the two actions by these ids.
    TestableWrapper::wrapTestable(head_->saveButton(), QStringLiteral("tid_btn_save"));
    TestableWrapper::wrapTestable(head_->cancelButton(), QStringLiteral("tid_btn_cancel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(head_);
}

// The presence of the record decides, not its content: a record with an empty name still gets the
// edit title.
QString AutomationTestDialog::titleFor(const std::optional<AutomationTest>& test)
{
    if (!test)
        return _loc(QStringLiteral("create_popup_tilte"));
    return StringExtensions::inject(_loc(QStringLiteral("edit_popup_title")), test->name());
}

QCoro::Task<Outcome<void>> AutomationTestDialog::save()
{
    // Text that is not a list of steps is refused: saving the last valid steps instead would
    // store something other than what the editor shows.
    if (!steps_->isValid()) {
        const QString refused = _loc(QStringLiteral("automation_steps_refused"));
        ToastSink::show(refused, ToastType::ERROR);
        // Returned before the caller's write is touched, so nothing is stored and the dialog stays
        // open with its text.
        co_return Error(QStringLiteral("invalid-argument"), refused);
    }
    // The dialog can be deleted while the write is awaited. The pointer then turns null, and no
    // member may be used before it is checked.
    QPointer<AutomationTestDialog> self(this);
    // The write's own copy: it outlives a dialog closed while the write runs.
    const Save write = save_;
    // Pending is passed by value, so typing during the write does not change what is being
    // written.
    QCoro::Task<Outcome<void>> writing = write(pending_);
    const Outcome<void> written = co_await std::move(writing);
    // With the dialog gone there is no toast and no popup to close, but the outcome still goes
    // back to whoever awaits this task.
    if (!self)
        co_return written;
    if (!written.ok()) {
        ToastSink::show(StringExtensions::inject(
                            _loc(QStringLiteral("automation_write_failed")), written.error().message()),
            ToastType::ERROR);
        co_return written;
    }
    // True marks a finished write, against the false of cancel. After this only a local is used,
    // so nothing here needs the dialog to outlive the close.
    BlurredPopup::close(this, QVariant(true));
    co_return written;
}

} // namespace zentavo

#include "moc_automation_test_dialog.cpp"
