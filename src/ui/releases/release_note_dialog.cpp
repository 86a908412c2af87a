/*
 * Builds the form for one release note and turns it back into a note. The fields start from note_
 * but write into edited_: the platform as soon as it is picked, the rest only when the form's save
 * handlers run. The frame's save button calls saveClicked, which validates, collects, emits and
 * closes, and a refusal becomes the error from formRefused. Until a save passes validation, note_
 * keeps the values it was opened with.
 */
#include "ui/releases/release_note_dialog.h"

#include "foundation/dialog_title.h"
#include "foundation/error_messages.h"
#include "foundation/field_placeholder.h"
#include "foundation/platforms.h"
#include "foundation/validators.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/fields/form_container.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

QList<int> ReleaseNoteDialog::platformIds()
{
    return { 1, 2, 3, 4, 5 };
}

Error ReleaseNoteDialog::formRefused()
{
    return Error(QStringLiteral("invalid-argument"), QStringLiteral("the form does not validate"));
}

// Only the ends of the whole text are trimmed, so a blank line in the middle stays as an empty
// item: "A\n\nB\n" gives "A", "" and "B". Blank text gives a list of one empty item, not an empty
// list.
QStringList ReleaseNoteDialog::itemsOf(const QString& text)
{
    return text.trimmed().split(QLatin1Char('\n'));
}

ReleaseNoteDialog::ReleaseNoteDialog(ReleaseNote note, QWidget* parent)
    : QWidget(parent)
    , note_(std::move(note))
{
    setObjectName(QStringLiteral("ReleaseNoteDialog"));
    setMinimumWidth(520);
    // Starts as a full copy because the id has no field on the form, and the platform is written
    // only when its dropdown changes. Without the copy both would be lost on a save that leaves
    // them alone.
    edited_ = ReleaseNote::Fields { .id = note_.id(),
        .platformId = note_.platformId(),
        .version = note_.version(),
        .build = note_.build(),
        .preamble = note_.preamble(),
        .items = note_.items(),
        .postscript = note_.postscript() };
    form_ = new FormContainer;
    auto* column = new QVBoxLayout(form_);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(4);
    // Writes at once instead of waiting for the form's save. An empty choice falls back to
    // platform 1.
    column->addWidget(new InputDropdownField<int>(InputDropdownField<int>::Params {
        .id = QStringLiteral("tid_platform"),
        .items = platformIds(),
        .value = note_.platformId(),
        .onChanged = [this](const std::optional<int>& id) { edited_.platformId = id.value_or(1); },
        .itemLabel = [](const int& id) { return Platforms::getNameForId(id); },
    }));
    column->addWidget(new InputField(InputField::Params {
        .id = QStringLiteral("page_super_admin::version"),
        .label = FieldPlaceholder::VERSION(),
        .value = note_.version(),
        .validator = Validators::versionNumber(ErrorMessages::INVALID_VERSION_NUMBER()),
        .maxLength = 40,
        .onSaved = [this](const QString& text) { edited_.version = text; },
    }));
    // toLongLong gives 0 for text that is not a number, so the handler relies on validation having
    // run first. Eighteen digits stay below the signed 64-bit limit of about 9.2 quintillion, so
    // the conversion cannot overflow.
    column->addWidget(new InputField(InputField::Params {
        .id = QStringLiteral("global::build_number"),
        .label = FieldPlaceholder::BUILD_NUMBER(),
        .value = QString::number(note_.build()),
        .keyboardType = InputField::KeyboardType::number,
        .validator = Validators::compose({ Validators::integer(ErrorMessages::INTEGER()),
            Validators::min(0, ErrorMessages::INTEGER_ZERO_OR_GREATER()) }),
        .maxLength = 18,
        .onSaved = [this](const QString& text) { edited_.build = text.trimmed().toLongLong(); },
    }));
    column->addWidget(new InputField(InputField::Params {
        .id = QStringLiteral("app_constants::release_note_preamble"),
        .label = FieldPlaceholder::RELEASE_NOTE_PREAMBLE(),
        .value = note_.preamble(),
        .maxLength = 2000,
        .minLines = 2,
        .maxLines = 2,
        .onSaved = [this](const QString& text) { edited_.preamble = text; },
    }));
    // Joining with line feeds is the inverse of itemsOf: "A" and "B" show as two lines and come
    // back as two items. An item that itself holds a line feed comes back as two.
    column->addWidget(new InputField(InputField::Params {
        .id = QStringLiteral("app_constants::release_note_items"),
        .label = FieldPlaceholder::RELEASE_NOTE_ITEMS(),
        .value = note_.items().join(QLatin1Char('\n')),
        .keyboardType = InputField::KeyboardType::multiline,
        .maxLength = 10000,
        .minLines = 8,
        .maxLines = 8,
        .onSaved = [this](const QString& text) { edited_.items = itemsOf(text); },
    }));
    column->addWidget(new InputField(InputField::Params {
        .id = QStringLiteral("app_constants::release_note_postscript"),
        .label = FieldPlaceholder::RELEASE_NOTE_POSTSCRIPT(),
        .value = note_.postscript(),
        .maxLength = 2000,
        .minLines = 2,
        .maxLines = 2,
        .onSaved = [this](const QString& text) { edited_.postscript = text; },
    }));
    // Each field keeps its lines; the form scrolls within the dialog's height instead.
    for (InputField* field : form_->findChildren<InputField*>())
        field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(form_);
    // Has to follow setWidget, which turns the form's background filling on.
    form_->setAutoFillBackground(false);
    // Read after all fields are added, since the hint depends on them. A form 300 high gets a
    // minimum of 300; one 700 high gets 420 and scrolls.
    scroll->setMinimumHeight(std::min(form_->sizeHint().height(), 420));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .title = note_.id() ? DialogTitle::RELEASE_NOTES_EDIT() : DialogTitle::RELEASE_NOTES_ADD(),
        .child = scroll,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            if (saveClicked())
                co_return Outcome<void>::success();
            co_return formRefused();
        },
        .showCancel = true,
    }));
}

// Validation comes first because the save handlers convert their text without checking it. A
// refused form returns before any handler runs and leaves the dialog open.
bool ReleaseNoteDialog::saveClicked()
{
    if (!form_->validate())
        return false;
    form_->save();
    note_ = ReleaseNote(edited_);
    // Emitted before the close, so directly connected slots have already received the note when
    // the popup starts to go.
    Q_EMIT saved(note_);
    BlurredPopup::close(this, QVariant(true));
    return true;
}

} // namespace zentavo

#include "moc_release_note_dialog.cpp"
